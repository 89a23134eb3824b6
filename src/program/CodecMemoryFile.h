/*
 * Gives a byte vector the DosFile interface, with one position that Read, Write and Seek move. The
 * vector is shared, so a caller that keeps the pointer sees each write at once, while the position
 * belongs to this object alone.
 */
#pragma once
// A file that is only a byte vector: the maker builds program sections in it, and the tests and
// benchmarks run the codec over it without a file system.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "host/DosFileSystem.h"

namespace sheetrun::program {

class CodecMemoryFile : public host::DosFile {
 public:
  explicit CodecMemoryFile(std::shared_ptr<std::vector<uint8_t>> bytes)
      : bytes_(std::move(bytes)) {}
  CodecMemoryFile() : bytes_(std::make_shared<std::vector<uint8_t>>()) {}

  std::shared_ptr<std::vector<uint8_t>> Bytes() const { return bytes_; }

  host::IoResult Read(std::span<uint8_t> buffer) override {
    int64_t size = static_cast<int64_t>(bytes_->size());
    // Bytes left, held between 0 and the buffer size: with 10 bytes, position 7 and room for 8, 3
    // are read. Past the end the difference is negative and becomes 0, a short read without an
    // error.
    int64_t n = std::clamp<int64_t>(size - position_, 0, static_cast<int64_t>(buffer.size()));
    if (n > 0) std::memcpy(buffer.data(), bytes_->data() + position_, static_cast<size_t>(n));
    position_ += n;
    return {n, host::DosError::kNone};
  }
  host::IoResult Write(std::span<const uint8_t> bytes) override {
    size_t end = static_cast<size_t>(position_) + bytes.size();
    // The vector only grows here; after a seek past the end, resize fills the gap with zeros.
    if (end > bytes_->size()) bytes_->resize(end);
    if (!bytes.empty()) std::memcpy(bytes_->data() + position_, bytes.data(), bytes.size());
    position_ = static_cast<int64_t>(end);
    return {static_cast<int64_t>(bytes.size()), host::DosError::kNone};
  }
  host::DosError Seek(int64_t offset) override {
    if (offset < 0) return host::DosError::kInvalidFunction;
    position_ = offset;
    return host::DosError::kNone;
  }
  int64_t Tell() const override { return position_; }
  int64_t Size() const override { return static_cast<int64_t>(bytes_->size()); }
  // Cuts at the position, or extends with zeros when the position lies past the end.
  host::DosError Truncate() override {
    bytes_->resize(static_cast<size_t>(position_));
    return host::DosError::kNone;
  }
  host::DosError Sync() override { return host::DosError::kNone; }
  host::DosError Lock(int64_t, int64_t) override { return host::DosError::kNone; }
  host::DosError Unlock(int64_t, int64_t) override { return host::DosError::kNone; }

 private:
  std::shared_ptr<std::vector<uint8_t>> bytes_;
  int64_t position_ = 0;
};

}  // namespace sheetrun::program
