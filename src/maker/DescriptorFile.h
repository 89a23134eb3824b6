#pragma once
// A file open on a descriptor as the codec writes it: sheetmk writes a program straight into the
// new file beside its target (host::NewFileBeside) rather than building it in memory first, so
// that making a large program does not hold the whole of it as well.
#include "host/DosFileSystem.h"

namespace sheetrun::maker {

class DescriptorFile : public host::DosFile {
 public:
  explicit DescriptorFile(int fd) : fd_(fd) {}

  host::IoResult Read(std::span<uint8_t> buffer) override;
  host::IoResult Write(std::span<const uint8_t> bytes) override;
  host::DosError Seek(int64_t offset) override;
  int64_t Tell() const override { return position_; }
  int64_t Size() const override;
  host::DosError Truncate() override;
  host::DosError Sync() override;
  host::DosError Lock(int64_t, int64_t) override { return host::DosError::kNone; }
  host::DosError Unlock(int64_t, int64_t) override { return host::DosError::kNone; }

 private:
  int fd_;
  int64_t position_ = 0;
};

}  // namespace sheetrun::maker
