#pragma once
// A device whose reads never end: a lead-in, then one pattern over and over, as a pipe whose
// writer never stops or /dev/zero (an empty pattern gives zero bytes). Readers that must end on
// their own limits are fed from it.
#include <algorithm>
#include <cstdint>
#include <string>

#include "host/DosFileSystem.h"

namespace sheetrun::files::testing {

class RepeatingFile : public host::DosFile {
 public:
  RepeatingFile(std::string lead, std::string pattern)
      : lead_(std::move(lead)),
        pattern_(pattern.empty() ? std::string(1, '\0') : std::move(pattern)) {}

  host::IoResult Read(std::span<uint8_t> buffer) override {
    for (uint8_t& byte : buffer) {
      const uint64_t at = position_++;
      byte = static_cast<uint8_t>(
          at < lead_.size() ? lead_[at] : pattern_[(at - lead_.size()) % pattern_.size()]);
    }
    return {static_cast<int64_t>(buffer.size()), host::DosError::kNone};
  }
  host::IoResult Write(std::span<const uint8_t>) override {
    return {0, host::DosError::kAccessDenied};
  }
  host::DosError Seek(int64_t) override { return host::DosError::kInvalidFunction; }
  int64_t Tell() const override { return static_cast<int64_t>(position_); }
  int64_t Size() const override { return 0; }
  host::DosError Truncate() override { return host::DosError::kAccessDenied; }
  host::DosError Sync() override { return host::DosError::kNone; }
  host::DosError Lock(int64_t, int64_t) override { return host::DosError::kInvalidFunction; }
  host::DosError Unlock(int64_t, int64_t) override { return host::DosError::kInvalidFunction; }
  bool IsDevice() const override { return true; }

  // Bytes handed out so far: how far a reader went before it stopped.
  uint64_t BytesRead() const { return position_; }

 private:
  std::string lead_;
  std::string pattern_;
  uint64_t position_ = 0;
};

}  // namespace sheetrun::files::testing
