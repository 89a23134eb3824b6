#pragma once
// An open POSIX file as a DOS handle. Its sharing bytes and byte-range locks live on lock_fd (the
// same descriptor when it can read; a read-only reopen of it when it was opened write-only).
#include <utility>
#include <vector>

#include "host/DosFileSystem.h"
#include "host/DosSharing.h"

namespace sheetrun::host {

class LinuxFileSystem;

class LinuxFile : public DosFile {
 public:
  LinuxFile(LinuxFileSystem& system, int fd, int lock_fd, OpenMode mode, bool device);
  ~LinuxFile() override;
  LinuxFile(const LinuxFile&) = delete;
  LinuxFile& operator=(const LinuxFile&) = delete;

  IoResult Read(std::span<uint8_t> buffer) override;
  IoResult Write(std::span<const uint8_t> bytes) override;
  DosError Seek(int64_t offset) override;
  int64_t Tell() const override { return position_; }
  int64_t Size() const override;
  DosError Truncate() override;
  DosError Sync() override;
  DosError Lock(int64_t offset, int64_t length) override;
  DosError Unlock(int64_t offset, int64_t length) override;
  bool IsDevice() const override { return device_; }

 protected:
  // A failed call's errno as the DOS program sees it (device failures through the handler).
  DosError Fail(int error_number);

 private:
  int LockFd() const { return lock_fd_ >= 0 ? lock_fd_ : fd_; }

  LinuxFileSystem& system_;
  int fd_;
  int lock_fd_;  // -1: the locks live on fd_
  OpenMode mode_;
  bool device_;  // a character device or a pipe
  int64_t position_ = 0;
  std::vector<std::pair<int64_t, int64_t>> locks_;  // this handle's own ranges
};

}  // namespace sheetrun::host
