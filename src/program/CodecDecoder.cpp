#include "program/CodecDecoder.h"

#include <algorithm>
#include <cstring>

#include "program/CodecEncoder.h"

namespace sheetrun::program {

void Decoder::DecoderStart(CodecFile& file) {
  file_ = &file;
  group_ = 0;
  group_bits_ = 0;
  any_group_ = false;
  Reset();
  previous_code_ = 0;
  previous_first_ = 0;
  have_previous_ = false;
  failed_ = false;
  stack_top_ = kStackSize;
}

void Decoder::DecoderEnd() {
  if (file_ && !any_group_ && !failed_) LoadGroup();
  file_ = nullptr;
}

bool Decoder::LoadGroup() {
  uint8_t bytes[8];
  if (file_->Read(bytes, 8) != 8) return Fail();
  any_group_ = true;
  uint64_t g = 0;
  for (uint8_t b : bytes) g = (g << 8) | b;
  group_ = g;
  group_bits_ = 64;
  return true;
}

bool Decoder::ReadCode(int width, uint32_t& code) {
  if (group_bits_ >= width) {
    group_bits_ -= width;
    code = static_cast<uint32_t>(group_ >> group_bits_) & ((1u << width) - 1);
    return true;
  }
  // The code runs into the next group: its high bits are the rest of this one.
  int have = group_bits_;
  uint32_t high = have ? static_cast<uint32_t>(group_) & ((1u << have) - 1) : 0;
  if (!LoadGroup()) return false;
  int need = width - have;
  group_bits_ = 64 - need;
  code = (high << need) | static_cast<uint32_t>(group_ >> group_bits_);
  return true;
}

bool Decoder::Unwind(uint32_t code, uint8_t& first) {
  while (code >= 256) {
    // Every entry's previous code is below its own, so the chain ends; the stack bound is a guard.
    if (stack_top_ == 0) return Fail();
    stack_[--stack_top_] = entry_byte_[code];
    code = entry_previous_[code];
  }
  first = static_cast<uint8_t>(code);
  return true;
}

bool Decoder::DecoderRead(int64_t count, uint8_t* destination) {
  if (count <= 0) return !failed_;
  size_t want = static_cast<size_t>(count);
  size_t done = 0;
  auto give_stack = [&] {
    size_t n = std::min(want - done, kStackSize - stack_top_);
    std::memcpy(destination + done, &stack_[stack_top_], n);
    stack_top_ += n;
    done += n;
  };
  if (!failed_ && file_) {
    give_stack();
    while (done < want) {
      uint32_t c;
      if (!ReadCode(width_, c)) break;
      if (c == Encoder::kClearCode) {
        Reset();
        if (!ReadCode(9, c)) break;
        if (c > 255) {
          Fail();
          break;
        }
        destination[done++] = static_cast<uint8_t>(c);
        previous_code_ = c;
        previous_first_ = static_cast<uint8_t>(c);
        have_previous_ = true;
        continue;
      }
      if (!have_previous_ || c == Encoder::kEndCode || next_code_ >= kTableSize || c > next_code_) {
        Fail();
        break;
      }
      uint8_t first;
      if (c < next_code_) {
        if (!Unwind(c, first)) break;
      } else {
        // The code being defined now: the previous string followed by its own first byte.
        if (stack_top_ == 0) {
          Fail();
          break;
        }
        stack_[--stack_top_] = previous_first_;
        if (!Unwind(previous_code_, first)) break;
      }
      destination[done++] = first;
      entry_previous_[next_code_] = static_cast<uint16_t>(previous_code_);
      entry_byte_[next_code_] = first;
      ++next_code_;
      if (next_code_ == limit_ && width_ < 12) {
        ++width_;
        limit_ = std::min<uint32_t>(limit_ * 2, Encoder::kDictionarySize);
      }
      previous_code_ = c;
      previous_first_ = first;
      give_stack();
    }
  } else {
    failed_ = true;
  }
  if (done < want) {
    failed_ = true;
    std::memset(destination + done, 0, want - done);
  }
  return !failed_;
}

}  // namespace sheetrun::program
