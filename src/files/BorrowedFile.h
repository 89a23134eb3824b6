#pragma once
// A DosFile that forwards to one owned elsewhere: a retrieve reads the file through its own
// buffer while the open stream itself stays behind as the reservation.
#include "host/DosFileSystem.h"

namespace sheetrun::files {

class BorrowedFile : public host::DosFile {
 public:
  explicit BorrowedFile(host::DosFile& file) : file_(file) {}
  host::IoResult Read(std::span<uint8_t> buffer) override { return file_.Read(buffer); }
  host::IoResult Write(std::span<const uint8_t> bytes) override { return file_.Write(bytes); }
  host::DosError Seek(int64_t offset) override { return file_.Seek(offset); }
  int64_t Tell() const override { return file_.Tell(); }
  int64_t Size() const override { return file_.Size(); }
  host::DosError Truncate() override { return file_.Truncate(); }
  host::DosError Sync() override { return file_.Sync(); }
  host::DosError Lock(int64_t offset, int64_t length) override {
    return file_.Lock(offset, length);
  }
  host::DosError Unlock(int64_t offset, int64_t length) override {
    return file_.Unlock(offset, length);
  }
  bool IsDevice() const override { return file_.IsDevice(); }
  host::DosError Commit() override { return file_.Commit(); }

 private:
  host::DosFile& file_;
};

}  // namespace sheetrun::files
