#pragma once
// A file opened in text mode, as the C library's "t" streams read and write: CR LF pairs read as
// LF, a Ctrl+Z ends the text, and each LF written goes out as CR LF. Positions are those of the
// bytes in the file.
#include <memory>

#include "host/DosFileSystem.h"

namespace sheetrun::start {

class TextModeFile : public host::DosFile {
 public:
  static constexpr uint8_t kEndOfText = 0x1A;

  explicit TextModeFile(std::unique_ptr<host::DosFile> file) : file_(std::move(file)) {}

  host::IoResult Read(std::span<uint8_t> buffer) override;
  host::IoResult Write(std::span<const uint8_t> bytes) override;
  host::DosError Seek(int64_t offset) override { return file_->Seek(offset); }
  int64_t Tell() const override { return file_->Tell(); }
  int64_t Size() const override { return file_->Size(); }
  host::DosError Truncate() override { return file_->Truncate(); }
  host::DosError Sync() override { return file_->Sync(); }
  host::DosError Lock(int64_t offset, int64_t length) override {
    return file_->Lock(offset, length);
  }
  host::DosError Unlock(int64_t offset, int64_t length) override {
    return file_->Unlock(offset, length);
  }
  bool IsDevice() const override { return file_->IsDevice(); }
  host::DosError Commit() override { return file_->Commit(); }

 private:
  std::unique_ptr<host::DosFile> file_;
};

}  // namespace sheetrun::start
