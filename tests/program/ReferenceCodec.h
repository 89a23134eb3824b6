#pragma once
// The codec as it was before its packing and unpacking were made fast, kept unchanged as the
// reference the fast one must match byte for byte: what it packs, what it unpacks, and where a
// damaged stream makes it stop.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "program/CodecFile.h"

namespace sheetrun::program::reference {

class ReferenceEncoder {
 public:
  static constexpr uint16_t kClearCode = 256;
  static constexpr uint16_t kEndCode = 257;
  static constexpr uint16_t kFirstFreeCode = 258;
  static constexpr uint16_t kDictionarySize = 3276;

  // The writer has no state worth keeping between streams; one object serves stream after stream.
  void EncoderStart(CodecFile& file);
  void EncoderWrite(size_t count, const uint8_t* bytes);
  void EncoderWrite(std::span<const uint8_t> bytes) { EncoderWrite(bytes.size(), bytes.data()); }
  // Closes the stream without an end code (the program-file streams).
  void EncoderFlush() { Close(false); }
  // Closes the stream with the end code (packed worksheet files).
  void EncoderFinish() { Close(true); }

 private:
  // The dictionary is looked up by (prefix code, byte) in a hash table whose entries are only
  // valid for the current generation, so a reset is one increment; this finds exactly the entry a
  // walk of the prefix's children would find, and the codes written are the same.
  static constexpr int kHashBits = 13;
  static constexpr uint32_t kHashMask = (1u << kHashBits) - 1;

  void Reset();
  void Emit(uint32_t code);
  void Close(bool end_code);
  void PutByte(uint8_t b) {
    group_[group_fill_++] = b;
    if (group_fill_ == 8) {
      file_->Write(group_.data(), 8);
      group_fill_ = 0;
    }
  }
  static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> (32 - kHashBits); }

  CodecFile* file_ = nullptr;
  uint32_t pending_value_ = 0;  // the low pending_count_ bits wait for the next code
  int pending_count_ = 0;
  int width_ = 9;
  uint32_t limit_ = 512;
  uint32_t next_code_ = kFirstFreeCode;
  uint32_t prefix_ = 0;
  bool first_byte_ = true;
  std::array<uint8_t, 8> group_{};
  int group_fill_ = 0;

  uint32_t generation_ = 1;
  std::array<uint32_t, 1u << kHashBits> slot_generation_{};
  std::array<uint32_t, 1u << kHashBits> slot_key_{};
  std::array<uint16_t, 1u << kHashBits> slot_code_{};
};

class ReferenceDecoder {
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

inline void ReferenceEncoder::Reset() {
  width_ = 9;
  limit_ = 512;
  next_code_ = kFirstFreeCode;
  if (++generation_ == 0) {
    slot_generation_.fill(0);
    generation_ = 1;
  }
}

inline void ReferenceEncoder::EncoderStart(CodecFile& file) {
  file_ = &file;
  pending_value_ = 0;
  pending_count_ = 0;
  group_fill_ = 0;
  prefix_ = 0;
  first_byte_ = true;
  Reset();
  Emit(kClearCode);
}

inline void ReferenceEncoder::Emit(uint32_t code) {
  // At most 7 pending bits plus 12 code bits: the sum fits easily.
  uint32_t value = (pending_value_ << width_) | code;
  int count = pending_count_ + width_;
  while (count >= 8) {
    count -= 8;
    PutByte(static_cast<uint8_t>(value >> count));
  }
  pending_value_ = value & ((1u << count) - 1);
  pending_count_ = count;
}

inline void ReferenceEncoder::EncoderWrite(size_t count, const uint8_t* bytes) {
  size_t i = 0;
  if (count > 0 && first_byte_) {
    prefix_ = bytes[0];
    first_byte_ = false;
    i = 1;
  }
  for (; i < count; ++i) {
    uint8_t b = bytes[i];
    uint32_t key = (prefix_ << 8) | b;
    uint32_t slot = Hash(key);
    bool found = false;
    while (slot_generation_[slot] == generation_) {
      if (slot_key_[slot] == key) {
        found = true;
        break;
      }
      slot = (slot + 1) & kHashMask;
    }
    if (found) {
      prefix_ = slot_code_[slot];
      continue;
    }
    if (next_code_ < kDictionarySize) {
      slot_generation_[slot] = generation_;
      slot_key_[slot] = key;
      slot_code_[slot] = static_cast<uint16_t>(next_code_);
      ++next_code_;
      Emit(prefix_);
      if (next_code_ > limit_ && width_ < 12) {
        ++width_;
        limit_ = std::min<uint32_t>(limit_ * 2, kDictionarySize);
      }
    } else {
      Emit(prefix_);
      Emit(kClearCode);
      Reset();
    }
    prefix_ = b;
  }
}

inline void ReferenceEncoder::Close(bool end_code) {
  if (!file_) return;
  Emit(prefix_);
  if (end_code) Emit(kEndCode);
  if (pending_count_ > 0) {
    PutByte(static_cast<uint8_t>(pending_value_ << (8 - pending_count_)));
    pending_count_ = 0;
    pending_value_ = 0;
  }
  if (group_fill_ > 0) {
    while (group_fill_ < 7) PutByte(0x55);
    PutByte(0xFF);
  }
  file_ = nullptr;
}

inline void ReferenceDecoder::DecoderStart(CodecFile& file) {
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

inline void ReferenceDecoder::DecoderEnd() {
  if (file_ && !any_group_ && !failed_) LoadGroup();
  file_ = nullptr;
}

inline bool ReferenceDecoder::LoadGroup() {
  uint8_t bytes[8];
  if (file_->Read(bytes, 8) != 8) return Fail();
  any_group_ = true;
  uint64_t g = 0;
  for (uint8_t b : bytes) g = (g << 8) | b;
  group_ = g;
  group_bits_ = 64;
  return true;
}

inline bool ReferenceDecoder::ReadCode(int width, uint32_t& code) {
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

inline bool ReferenceDecoder::Unwind(uint32_t code, uint8_t& first) {
  while (code >= 256) {
    // Every entry's previous code is below its own, so the chain ends; the stack bound is a guard.
    if (stack_top_ == 0) return Fail();
    stack_[--stack_top_] = entry_byte_[code];
    code = entry_previous_[code];
  }
  first = static_cast<uint8_t>(code);
  return true;
}

inline bool ReferenceDecoder::DecoderRead(int64_t count, uint8_t* destination) {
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
      if (c == ReferenceEncoder::kClearCode) {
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
      if (!have_previous_ || c == ReferenceEncoder::kEndCode || next_code_ >= kTableSize ||
          c > next_code_) {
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
        limit_ = std::min<uint32_t>(limit_ * 2, ReferenceEncoder::kDictionarySize);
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

}  // namespace sheetrun::program::reference
