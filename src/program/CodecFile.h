#pragma once
// A binary file with a 2048-byte buffer and a sticky error state, the way the codec and the
// section readers see an open file: reads and writes never report failure themselves; the caller
// looks at Failed() / AtEnd() after a stream or a group of fields, as with a C stream's ferror.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "host/DosFileSystem.h"

namespace sheetrun::program {

class CodecFile {
 public:
  static constexpr size_t kBufferSize = 2048;

  explicit CodecFile(std::unique_ptr<host::DosFile> file) : file_(std::move(file)) {
    buffer_.resize(kBufferSize);
    position_ = file_ ? file_->Tell() : 0;
  }
  ~CodecFile() { Flush(); }
  CodecFile(const CodecFile&) = delete;
  CodecFile& operator=(const CodecFile&) = delete;

  // Bytes read; fewer than asked at the end of the file (AtEnd) or on an error (Failed).
  size_t Read(void* destination, size_t count) {
    if (mode_ == Mode::kRead && count <= fill_ - next_) {
      std::memcpy(destination, &buffer_[next_], count);
      next_ += count;
      position_ += static_cast<int64_t>(count);
      return count;
    }
    return ReadSlow(static_cast<uint8_t*>(destination), count);
  }
  void Write(const void* source, size_t count) {
    if (mode_ == Mode::kWrite && count <= kBufferSize - fill_) {
      std::memcpy(&buffer_[fill_], source, count);
      fill_ += count;
      position_ += static_cast<int64_t>(count);
      return;
    }
    WriteSlow(static_cast<const uint8_t*>(source), count);
  }
  void Write(std::span<const uint8_t> bytes) { Write(bytes.data(), bytes.size()); }

  // Seeking to a position below 0 fails (and sets the error state); so does a host refusal.
  bool Seek(int64_t position);
  int64_t Tell() const { return position_; }
  int64_t Size();
  bool Flush();
  // Data on the disk (flushes first).
  bool Sync();
  // The file ends at the current position.
  bool Truncate();

  bool Failed() const { return error_ != host::DosError::kNone; }
  bool AtEnd() const { return at_end_; }
  host::DosError LastError() const { return error_; }
  void ClearError() {
    error_ = host::DosError::kNone;
    at_end_ = false;
  }
  host::DosFile* Raw() { return file_.get(); }

 private:
  enum class Mode { kIdle, kRead, kWrite };
  size_t ReadSlow(uint8_t* destination, size_t count);
  void WriteSlow(const uint8_t* source, size_t count);
  // Drops read-ahead bytes so that the host file stands at position_ again.
  bool Settle();
  void SetError(host::DosError error) {
    if (error_ == host::DosError::kNone) error_ = error;
  }

  std::unique_ptr<host::DosFile> file_;
  std::vector<uint8_t> buffer_;
  Mode mode_ = Mode::kIdle;
  size_t fill_ = 0;  // read mode: bytes in the buffer; write mode: bytes waiting
  size_t next_ = 0;  // read mode: next byte to hand out
  int64_t position_ = 0;
  host::DosError error_ = host::DosError::kNone;
  bool at_end_ = false;
};

}  // namespace sheetrun::program
