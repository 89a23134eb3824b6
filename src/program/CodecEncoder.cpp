#include "program/CodecEncoder.h"

#include <algorithm>

#include "program/ByteIo.h"

namespace sheetrun::program {

namespace {

// Appends a code of `width` bits; a completed 32-bit word goes out big-endian. The word is stored
// whether or not it is complete (the buffer has room behind its end) and the output only moves on
// when it is, so that no branch depends on where the codes' bits fall.
inline void PutCode(uint32_t code, uint32_t width, uint64_t& bits, uint32_t& count, uint8_t*& out) {
  bits = (bits << width) | code;
  count += width;
  const uint32_t full = count >= 32 ? 1 : 0;
  count -= full << 5;
  StoreU32Be(out, static_cast<uint32_t>(bits >> count));
  out += full << 2;
}

}  // namespace

void Encoder::Reset() {
  static_assert(IdsAreSound());
  width_ = 9;
  limit_ = 512;
  next_code_ = kFirstFreeCode;
  slots_.fill(0);
}

void Encoder::EncoderStart(CodecFile& file) {
  file_ = &file;
  bits_ = 0;
  bit_count_ = 0;
  output_fill_ = 0;
  prefix_ = IdOf(0);
  first_byte_ = true;
  Reset();
  Emit(kClearCode);
}

void Encoder::FlushOutput() {
  file_->Write(output_.data(), output_fill_);
  output_fill_ = 0;
}

void Encoder::Emit(uint32_t code) {
  uint8_t* out = output_.data() + output_fill_;
  PutCode(code, width_, bits_, bit_count_, out);
  output_fill_ = static_cast<size_t>(out - output_.data());
  if (output_fill_ >= kOutputSize) FlushOutput();
}

void Encoder::EncoderWrite(size_t count, const uint8_t* bytes) {
  const uint8_t* next = bytes;
  const uint8_t* const end = bytes + count;
  if (next != end && first_byte_) {
    prefix_ = IdOf(*next++);
    first_byte_ = false;
  }
  // The loop's state lives in registers; only a full dictionary goes through the members.
  uint32_t prefix = prefix_;
  uint32_t next_code = next_code_;
  uint32_t next_id = IdOf(next_code);
  uint32_t width = width_;
  uint32_t limit = limit_;
  uint64_t bits = bits_;
  uint32_t bit_count = bit_count_;
  uint8_t* out = output_.data() + output_fill_;
  uint8_t* const out_full = output_.data() + kOutputSize;
  uint32_t* const slots = slots_.data();
  while (next != end) {
    const uint32_t b = *next++;
    const uint32_t key = ((prefix & kIdMask) << 8) | b;
    uint32_t slot = Slot(prefix, b);
    uint32_t entry = slots[slot];
    if (entry >> kIdBits == key) [[likely]] {
      prefix = entry;
      continue;
    }
    if (entry != 0) [[unlikely]] {
      while (entry != 0 && entry >> kIdBits != key) {
        slot = (slot + 1) & (kSlots - 1);
        entry = slots[slot];
      }
      if (entry != 0) {
        prefix = entry;
        continue;
      }
    }
    const uint32_t code = CodeOf(prefix & kIdMask);
    if (next_code < kDictionarySize) [[likely]] {
      slots[slot] = (key << kIdBits) | next_id;
      ++next_code;
      next_id = (next_id + kIdFactor) & kIdMask;
      PutCode(code, width, bits, bit_count, out);
      if (next_code > limit && width < 12) {
        ++width;
        limit = std::min<uint32_t>(limit * 2, kDictionarySize);
      }
      if (out >= out_full) [[unlikely]] {
        output_fill_ = static_cast<size_t>(out - output_.data());
        FlushOutput();
        out = output_.data();
      }
    } else {
      bits_ = bits;
      bit_count_ = bit_count;
      width_ = width;
      output_fill_ = static_cast<size_t>(out - output_.data());
      Emit(code);
      Emit(kClearCode);
      Reset();
      next_code = next_code_;
      next_id = IdOf(next_code);
      width = width_;
      limit = limit_;
      bits = bits_;
      bit_count = bit_count_;
      out = output_.data() + output_fill_;
    }
    prefix = IdOf(b);
  }
  prefix_ = prefix;
  next_code_ = next_code;
  width_ = width;
  limit_ = limit;
  bits_ = bits;
  bit_count_ = bit_count;
  output_fill_ = static_cast<size_t>(out - output_.data());
}

void Encoder::Close(bool end_code) {
  if (!file_) return;
  Emit(CodeOf(prefix_ & kIdMask));
  if (end_code) Emit(kEndCode);
  // The last codes' bits left-aligned in whole bytes, zero-filled; a group they do not fill is
  // padded with 55h and closed with FFh. Everything flushed before is whole groups.
  uint8_t* out = output_.data() + output_fill_;
  if (bit_count_ > 0) {
    StoreU32Be(out, static_cast<uint32_t>(bits_ << (32 - bit_count_)));
    out += (bit_count_ + 7) / 8;
  }
  size_t fill = static_cast<size_t>(out - output_.data());
  if (fill % 8 != 0) {
    while (fill % 8 != 7) output_[fill++] = 0x55;
    output_[fill++] = 0xFF;
  }
  output_fill_ = fill;
  FlushOutput();
  bits_ = 0;
  bit_count_ = 0;
  file_ = nullptr;
}

}  // namespace sheetrun::program
