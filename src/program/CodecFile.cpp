/*
 * Serves reads and writes through one buffer, which holds either read-ahead or pending output
 * depending on mode_. In read mode the host file stands ahead of position_ and in write mode
 * behind it, so a change of direction first passes through Settle. The first error sticks, and a
 * later Flush returns false because of it even if its own write succeeds.
 */
#include "program/CodecFile.h"

#include <algorithm>

namespace sheetrun::program {

using host::DosError;

// After 10 bytes are read from the start of a long file, the host may stand at 2048 while
// position_ is 10; seeking back to 10 lets a following write or truncation land there.
bool CodecFile::Settle() {
  if (mode_ == Mode::kWrite) return Flush();
  if (mode_ == Mode::kRead) {
    mode_ = Mode::kIdle;
    fill_ = next_ = 0;
    DosError e = file_->Seek(position_);
    if (e != DosError::kNone) {
      SetError(e);
      return false;
    }
  }
  return true;
}

size_t CodecFile::ReadSlow(uint8_t* destination, size_t count) {
  if (!file_) {
    SetError(DosError::kInvalidHandle);
    return 0;
  }
  if (mode_ != Mode::kRead) {
    if (!Settle()) return 0;
    mode_ = Mode::kRead;
    fill_ = next_ = 0;
  }
  size_t done = 0;
  while (done < count) {
    // Buffered bytes go first: with 100 left and 5000 wanted, 100 are copied and the other 4900
    // are asked of the host directly.
    if (next_ == fill_) {
      // Large requests go straight to the host; small ones refill the buffer.
      if (count - done >= kBufferSize) {
        host::IoResult r = file_->Read(std::span<uint8_t>(destination + done, count - done));
        int64_t got = std::max<int64_t>(r.count, 0);
        done += static_cast<size_t>(got);
        position_ += got;
        if (r.error != DosError::kNone) {
          SetError(r.error);
          break;
        }
        if (got == 0) {
          at_end_ = true;
          break;
        }
        continue;
      }
      host::IoResult r = file_->Read(std::span<uint8_t>(buffer_.data(), kBufferSize));
      next_ = 0;
      fill_ = static_cast<size_t>(std::max<int64_t>(r.count, 0));
      // Bytes that arrive along with an error are still handed out.
      if (r.error != DosError::kNone) SetError(r.error);
      if (fill_ == 0) {
        if (r.error == DosError::kNone) at_end_ = true;
        break;
      }
    }
    size_t n = std::min(count - done, fill_ - next_);
    std::memcpy(destination + done, &buffer_[next_], n);
    next_ += n;
    done += n;
    position_ += static_cast<int64_t>(n);
  }
  return done;
}

void CodecFile::WriteSlow(const uint8_t* source, size_t count) {
  if (!file_) {
    SetError(DosError::kInvalidHandle);
    return;
  }
  if (mode_ != Mode::kWrite) {
    if (!Settle()) return;
    mode_ = Mode::kWrite;
    fill_ = 0;
  }
  while (count > 0) {
    // A full buffer is written only when more bytes follow: 3000 bytes into an empty one flush
    // 2048 and leave 952 waiting.
    if (fill_ == kBufferSize && !Flush()) return;
    mode_ = Mode::kWrite;
    size_t n = std::min(count, kBufferSize - fill_);
    std::memcpy(&buffer_[fill_], source, n);
    fill_ += n;
    source += n;
    count -= n;
    position_ += static_cast<int64_t>(n);
  }
}

bool CodecFile::Flush() {
  if (mode_ != Mode::kWrite || !file_) return !Failed();
  size_t waiting = fill_;
  // Emptied before the write, so bytes the host refuses are dropped, not retried.
  fill_ = 0;
  if (waiting > 0) {
    host::IoResult r = file_->Write(std::span<const uint8_t>(buffer_.data(), waiting));
    if (r.error != DosError::kNone) {
      SetError(r.error);
    } else if (static_cast<size_t>(r.count) < waiting) {
      SetError(DosError::kDiskFull);
    }
  }
  return !Failed();
}

bool CodecFile::Seek(int64_t position) {
  if (!file_) {
    SetError(DosError::kInvalidHandle);
    return false;
  }
  if (position < 0) {
    SetError(DosError::kInvalidFunction);
    return false;
  }
  // Pending bytes belong at the old host position, so they must leave before it moves.
  if (mode_ == Mode::kWrite && !Flush()) return false;
  mode_ = Mode::kIdle;
  fill_ = next_ = 0;
  at_end_ = false;
  DosError e = file_->Seek(position);
  if (e != DosError::kNone) {
    SetError(e);
    return false;
  }
  position_ = position;
  return true;
}

int64_t CodecFile::Size() {
  if (!file_) return 0;
  // Otherwise the host's size would miss the bytes still waiting.
  if (mode_ == Mode::kWrite) Flush();
  return file_->Size();
}

bool CodecFile::Sync() {
  if (!file_ || !Flush()) return false;
  DosError e = file_->Sync();
  if (e != DosError::kNone) SetError(e);
  return !Failed();
}

bool CodecFile::Truncate() {
  if (!file_ || !Settle()) return false;
  DosError e = file_->Truncate();
  if (e != DosError::kNone) SetError(e);
  return !Failed();
}

}  // namespace sheetrun::program
