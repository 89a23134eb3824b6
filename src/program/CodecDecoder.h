#pragma once
// The unpacking side of the LZW codec. DecoderRead hands out exactly the bytes asked for, however
// the codes fall; what a code produced beyond that waits on the pending-output stack for the next
// request. Input comes in 8-byte groups and the reader never takes a group it does not need, so a
// following stream of the same file starts where this one's last group ends.
//
// Streams come from outside, so the reader trusts none of them: a code above the next free code
// (other than the one being defined), a literal after a clear that is no byte, a first code that
// is not a clear, the end code, a dictionary that fills without a clear, or a short group stops
// the stream. Failed() then stays set, the bytes not delivered read as 0, and the caller reports
// its bad-file message. Nothing is ever written past the dictionary or the stack.
#include <array>
#include <cstdint>
#include <span>

#include "program/CodecFile.h"

namespace sheetrun::program {

class Decoder {
 public:
  void DecoderStart(CodecFile& file);
  // Delivers count bytes (a count of 0 or below does nothing); false once the stream has failed.
  bool DecoderRead(int64_t count, uint8_t* destination);
  bool DecoderRead(std::span<uint8_t> destination) {
    return DecoderRead(static_cast<int64_t>(destination.size()), destination.data());
  }
  // Ends the stream. A stream from which nothing was asked still occupies its one group, which is
  // passed over so that the next stream is found where it begins.
  void DecoderEnd();

  bool Failed() const { return failed_; }

 private:
  // Entries 258..3275 come from the stream; one more (3276) is defined by the code written just
  // before the writer's clear, so the table has room for it.
  static constexpr uint32_t kTableSize = 3277;
  static constexpr size_t kStackSize = 4096;

  bool ReadCode(int width, uint32_t& code);
  bool LoadGroup();
  void Reset() {
    width_ = 9;
    limit_ = 512;
    next_code_ = 258;
  }
  bool Fail() {
    failed_ = true;
    return false;
  }
  // Pushes the bytes of code's chain onto the stack; returns the string's first byte.
  bool Unwind(uint32_t code, uint8_t& first);

  CodecFile* file_ = nullptr;
  uint64_t group_ = 0;  // the current 8-byte group as one big-endian number
  int group_bits_ = 0;  // bits of it not yet consumed
  bool any_group_ = false;
  int width_ = 9;
  uint32_t limit_ = 512;
  uint32_t next_code_ = 258;
  uint32_t previous_code_ = 0;
  uint8_t previous_first_ = 0;
  bool have_previous_ = false;
  bool failed_ = false;
  std::array<uint16_t, kTableSize> entry_previous_{};
  std::array<uint8_t, kTableSize> entry_byte_{};
  std::array<uint8_t, kStackSize> stack_{};
  size_t stack_top_ = kStackSize;  // stack_[stack_top_..] are waiting, first byte first
};

}  // namespace sheetrun::program
