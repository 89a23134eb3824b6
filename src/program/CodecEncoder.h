#pragma once
// The packing side of the LZW codec: codes of 9 to 12 bits, most significant bit first, clear code
// 256 at the start and whenever the 3276-entry dictionary is full, end code 257 only for the
// finished worksheet files. Output leaves in whole 8-byte groups; a closed stream's last group is
// padded with 55h bytes and a final FFh, so the next stream of the file starts right behind it.
#include <array>
#include <cstdint>
#include <span>

#include "program/CodecFile.h"

namespace sheetrun::program {

class Encoder {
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
  // The dictionary is an open-addressed hash table keyed by (prefix, byte); it finds exactly the
  // entry a walk of the prefix's children would find, so the codes written are the same. The byte
  // loop's time goes into its chain of lookups, each waiting for the one before, and into the
  // mispredicted branch where a string ends; the layout serves both:
  // - A slot is one word: the 20-bit key (the prefix's id, the byte) above the entry's 12-bit id,
  //   0 when empty. An id is the code scrambled by an odd multiplier (ids of neighbouring codes lie
  //   far apart); no code in use has id 0, so no key is 0.
  // - While a string grows, the prefix is carried as its slot word itself, whose low bits (the id)
  //   pick the next slot after one exclusive-or with the byte's part: nothing else waits for a
  //   lookup's result. A byte that starts a string is carried as its id.
  // - 16384 slots for at most 3018 entries: a probe seldom meets another key.
  static constexpr int kHashBits = 14;
  static constexpr uint32_t kSlots = 1u << kHashBits;
  static constexpr int kIdBits = 12;
  static constexpr uint32_t kIdMask = (1u << kIdBits) - 1;
  static constexpr uint32_t kIdFactor = 2531;  // odd, so a bijection of the 12-bit codes
  static constexpr uint32_t kIdInverse = 971;  // kIdFactor * kIdInverse = 1 (mod 4096)
  static constexpr uint32_t kIdOffset = 1312;  // puts id 0 on code 4000, which is never used
  // Packed bytes gather here and go to the file in whole groups, a few hundred bytes at a time.
  static constexpr size_t kOutputSize = 512;

  static constexpr uint32_t IdOf(uint32_t code) { return (code * kIdFactor + kIdOffset) & kIdMask; }
  static constexpr uint32_t CodeOf(uint32_t id) {
    return ((id - kIdOffset) * kIdInverse) & kIdMask;
  }
  // Every code in use has an id of its own, no id 0, and CodeOf undoes IdOf.
  static constexpr bool IdsAreSound() {
    for (uint32_t code = 0; code <= kIdMask; ++code) {
      if (CodeOf(IdOf(code)) != code || (code < kDictionarySize && IdOf(code) == 0)) return false;
    }
    return true;
  }
  static constexpr uint32_t Slot(uint32_t prefix, uint32_t b) {
    return (prefix ^ (b * 0x9E5u)) & (kSlots - 1);
  }
  void Reset();
  void Close(bool end_code);
  void Emit(uint32_t code);
  void FlushOutput();

  CodecFile* file_ = nullptr;
  // Codes enter the low end of bits_; whole 32-bit words leave from above the bit_count_ bits
  // that wait for the next code.
  uint64_t bits_ = 0;
  uint32_t bit_count_ = 0;  // 0..31
  uint32_t width_ = 9;
  uint32_t limit_ = 512;
  uint32_t next_code_ = kFirstFreeCode;
  uint32_t prefix_ = IdOf(0);  // the current prefix, carried as described above
  bool first_byte_ = true;
  size_t output_fill_ = 0;  // a multiple of 4; flushed at kOutputSize, a multiple of 8
  std::array<uint8_t, kOutputSize + 8> output_{};
  std::array<uint32_t, kSlots> slots_{};
};

}  // namespace sheetrun::program
