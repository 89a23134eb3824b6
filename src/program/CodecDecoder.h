#pragma once
// The unpacking side of the LZW codec. DecoderRead hands out exactly the bytes asked for, however
// the codes fall; what a code produced beyond that waits for the next request. Input comes in
// 8-byte groups and the reader never takes a group it does not need, so a following stream of the
// same file starts where this one's last group ends.
//
// Streams come from outside, so the reader trusts none of them: a code above the next free code
// (other than the one being defined), a literal after a clear that is no byte, a first code that
// is not a clear, the end code, a dictionary that fills without a clear, or a short group stops
// the stream. Failed() then stays set, the bytes not delivered read as 0, and the caller reports
// its bad-file message. Nothing is ever written past the dictionary or the history.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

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
  // Entry n's string is at most n - 256 bytes long.
  static constexpr size_t kLongestString = kTableSize - 256;
  // Room behind the decoded bytes for one more string and the 16-byte steps that copy it.
  static constexpr size_t kSlack = kLongestString + 32;
  // Decoded bytes are handed out at the latest when this many wait, so that one large request
  // does not make the history as large as itself.
  static constexpr size_t kDeliverAt = 64 * 1024;

  bool LoadGroup();
  bool Fail() {
    failed_ = true;
    return false;
  }
  // Decodes codes until `wanted` bytes wait (or kDeliverAt), or the stream fails.
  void DecodeCodes(size_t wanted);
  // Makes room for one more string behind the decoded bytes, dropping what is neither waiting to
  // be handed out nor part of the current dictionary's strings.
  void MakeRoom();

  CodecFile* file_ = nullptr;
  uint64_t group_ = 0;       // the current 8-byte group as one big-endian number
  uint32_t group_bits_ = 0;  // bits of it not yet consumed
  bool any_group_ = false;
  uint32_t width_ = 9;
  uint32_t limit_ = 512;
  uint32_t next_code_ = 258;
  bool have_previous_ = false;
  bool failed_ = false;

  // Every byte decoded since the dictionary was last cleared stays in the history: each entry's
  // string is a run of those bytes (the previous code's string and the first byte after it), so a
  // code is unpacked by copying its run rather than by walking its chain. Offsets of the current
  // dictionary count from dictionary_start_.
  std::vector<uint8_t> history_;
  size_t dictionary_start_ = 0;
  size_t end_ = 0;      // bytes decoded
  size_t waiting_ = 0;  // history_[waiting_..end_) are decoded but not yet handed out
  uint32_t previous_at_ = 0;
  uint32_t previous_length_ = 0;
  std::array<uint32_t, kTableSize> entry_at_{};
  std::array<uint16_t, kTableSize> entry_length_{};
};

}  // namespace sheetrun::program
