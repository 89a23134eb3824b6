#include "program/CodecEncoder.h"

#include <algorithm>

namespace sheetrun::program {

void Encoder::Reset() {
  width_ = 9;
  limit_ = 512;
  next_code_ = kFirstFreeCode;
  if (++generation_ == 0) {
    slot_generation_.fill(0);
    generation_ = 1;
  }
}

void Encoder::EncoderStart(CodecFile& file) {
  file_ = &file;
  pending_value_ = 0;
  pending_count_ = 0;
  group_fill_ = 0;
  prefix_ = 0;
  first_byte_ = true;
  Reset();
  Emit(kClearCode);
}

void Encoder::Emit(uint32_t code) {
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

void Encoder::EncoderWrite(size_t count, const uint8_t* bytes) {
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

void Encoder::Close(bool end_code) {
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

}  // namespace sheetrun::program
