/*
 * Keeps a file position of its own and reads and writes there with pread and pwrite, so the
 * descriptor's own offset is neither used nor moved. Seek sets that position, Read and Write
 * advance it, and Truncate cuts at it.
 */
#include "maker/DescriptorFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/linux/ErrnoMapping.h"

namespace sheetrun::maker {

host::IoResult DescriptorFile::Read(std::span<uint8_t> buffer) {
  for (;;) {
    const ssize_t n = pread(fd_, buffer.data(), buffer.size(), position_);
    if (n >= 0) {
      position_ += n;
      return {n, host::DosError::kNone};
    }
    // An interrupted call is repeated; only other errors reach the caller.
    if (errno != EINTR) return {0, host::DosErrorOfErrno(errno)};
  }
}

host::IoResult DescriptorFile::Write(std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done,
                             position_ + static_cast<int64_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes written before the failure still count and move the position.
      position_ += static_cast<int64_t>(done);
      // A full disk is a short count, as DOS reports it.
      if (errno == ENOSPC) return {static_cast<int64_t>(done), host::DosError::kNone};
      return {static_cast<int64_t>(done), host::DosErrorOfErrno(errno)};
    }
    // Without progress the loop would not end.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  position_ += static_cast<int64_t>(done);
  return {static_cast<int64_t>(done), host::DosError::kNone};
}

host::DosError DescriptorFile::Seek(int64_t offset) {
  // The end is no limit: writing beyond it leaves a gap of zeros.
  if (offset < 0) return host::DosError::kInvalidFunction;
  position_ = offset;
  return host::DosError::kNone;
}

int64_t DescriptorFile::Size() const {
  struct stat status {};
  if (fstat(fd_, &status) != 0) return 0;
  return static_cast<int64_t>(status.st_size);
}

host::DosError DescriptorFile::Truncate() {
  return ftruncate(fd_, position_) == 0 ? host::DosError::kNone : host::DosErrorOfErrno(errno);
}

host::DosError DescriptorFile::Sync() {
  return fsync(fd_) == 0 ? host::DosError::kNone : host::DosErrorOfErrno(errno);
}

}  // namespace sheetrun::maker
