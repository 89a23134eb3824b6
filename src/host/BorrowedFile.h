#pragma once
// A DosFile that forwards to one owned elsewhere, for the readers and writers that want to own
// their file (the codec's CodecFile) while the open stream stays with its holder (a reservation,
// a colour file's caller).
#include "host/DosFileSystem.h"

namespace sheetrun::host {

class BorrowedFile : public DosFile {
 public:
  explicit BorrowedFile(DosFile& file) : file_(file) {}
  IoResult Read(std::span<uint8_t> buffer) override { return file_.Read(buffer); }
  IoResult Write(std::span<const uint8_t> bytes) override { return file_.Write(bytes); }
  DosError Seek(int64_t offset) override { return file_.Seek(offset); }
  int64_t Tell() const override { return file_.Tell(); }
  int64_t Size() const override { return file_.Size(); }
  DosError Truncate() override { return file_.Truncate(); }
  DosError Sync() override { return file_.Sync(); }
  DosError Lock(int64_t offset, int64_t length) override { return file_.Lock(offset, length); }
  DosError Unlock(int64_t offset, int64_t length) override { return file_.Unlock(offset, length); }
  bool IsDevice() const override { return file_.IsDevice(); }
  DosError Commit() override { return file_.Commit(); }

 private:
  DosFile& file_;
};

}  // namespace sheetrun::host
