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

}  // namespace sheetrun::program
