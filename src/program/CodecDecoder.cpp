#include "program/CodecDecoder.h"

#include <algorithm>
#include <cstring>

#include "program/ByteIo.h"
#include "program/CodecEncoder.h"

namespace sheetrun::program {

namespace {

// Every byte value at its own index, with room for a 16-byte step behind the last.
constexpr std::array<uint8_t, 256 + 16> kBytes = [] {
  std::array<uint8_t, 256 + 16> bytes{};
  for (size_t i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}();

// Copies a string of `length` bytes (1 or more) from earlier in the history to its end, 16 bytes
// at a step. The source ends at or before the destination, so every byte of the string is read
// before it could be overwritten; what the steps write beyond `length` is rewritten later.
inline void CopyString(uint8_t* destination, const uint8_t* source, size_t length) {
  for (;;) {
    uint8_t step[16];
    std::memcpy(step, source, 16);
    std::memcpy(destination, step, 16);
    if (length <= 16) return;
    length -= 16;
    source += 16;
    destination += 16;
  }
}

}  // namespace

void Decoder::DecoderStart(CodecFile& file) {
  file_ = &file;
  group_ = 0;
  group_bits_ = 0;
  any_group_ = false;
  width_ = 9;
  limit_ = 512;
  next_code_ = 258;
  have_previous_ = false;
  failed_ = false;
  dictionary_start_ = end_ = waiting_ = 0;
  previous_at_ = previous_length_ = 0;
  if (history_.size() < 4 * kSlack) history_.resize(4 * kSlack);
}

void Decoder::DecoderEnd() {
  if (file_ && !any_group_ && !failed_) LoadGroup();
  file_ = nullptr;
}

bool Decoder::LoadGroup() {
  uint8_t bytes[8];
  if (file_->Read(bytes, 8) != 8) return Fail();
  any_group_ = true;
  group_ = LoadU64Be(bytes);
  group_bits_ = 64;
  return true;
}

void Decoder::MakeRoom() {
  if (end_ + kSlack <= history_.size()) return;
  const size_t keep = std::min(waiting_, dictionary_start_);
  if (keep > 0) {
    std::memmove(history_.data(), history_.data() + keep, end_ - keep);
    dictionary_start_ -= keep;
    waiting_ -= keep;
    end_ -= keep;
  }
  if (end_ + kSlack > history_.size())
    history_.resize(std::max(2 * history_.size(), end_ + kSlack));
}

void Decoder::DecodeCodes(size_t wanted) {
  wanted = std::min(wanted, kDeliverAt);
  // The loop's state lives in registers and goes back to the members whenever it leaves them:
  // before a group is read from the file, before the history moves, and at the end.
  uint64_t group = group_;
  uint32_t group_bits = group_bits_;
  uint32_t width = width_;
  uint32_t limit = limit_;
  uint32_t next_code = next_code_;
  size_t end = end_;
  uint32_t previous_at = previous_at_;
  uint32_t previous_length = previous_length_;
  auto save = [&] {
    group_ = group;
    group_bits_ = group_bits;
    width_ = width;
    limit_ = limit;
    next_code_ = next_code;
    end_ = end;
    previous_at_ = previous_at;
    previous_length_ = previous_length;
  };
  auto read_code = [&](uint32_t bits, uint32_t& code) {
    if (group_bits >= bits) [[likely]] {
      group_bits -= bits;
      code = static_cast<uint32_t>(group >> group_bits) & ((1u << bits) - 1);
      return true;
    }
    // The code runs into the next group: its high bits are the rest of this one.
    const uint32_t high = group_bits ? static_cast<uint32_t>(group) & ((1u << group_bits) - 1) : 0;
    const uint32_t need = bits - group_bits;
    group_bits_ = group_bits;
    if (!LoadGroup()) return false;
    group = group_;
    group_bits = 64 - need;
    code = (high << need) | static_cast<uint32_t>(group >> group_bits);
    return true;
  };
  while (end - waiting_ < wanted) {
    if (end + kSlack > history_.size()) [[unlikely]] {
      save();
      MakeRoom();
      end = end_;
    }
    uint8_t* const at = history_.data() + end;
    uint32_t c;
    if (!read_code(width, c)) break;
    if (c == Encoder::kClearCode) [[unlikely]] {
      width = 9;
      limit = 512;
      next_code = 258;
      if (!read_code(9, c)) break;
      if (c > 255) {
        Fail();
        break;
      }
      dictionary_start_ = end;
      *at = static_cast<uint8_t>(c);
      previous_at = 0;
      previous_length = 1;
      ++end;
      have_previous_ = true;
      continue;
    }
    if (!have_previous_ || c == Encoder::kEndCode || next_code >= kTableSize || c > next_code)
        [[unlikely]] {
      Fail();
      break;
    }
    const uint8_t* const dictionary = history_.data() + dictionary_start_;
    uint32_t length;
    if (c < next_code) [[likely]] {
      // A byte is a string of one, copied from the table of all bytes.
      const uint8_t* source = dictionary + entry_at_[c];
      length = entry_length_[c];
      if (c < 256) {
        source = kBytes.data() + c;
        length = 1;
      }
      CopyString(at, source, length);
    } else {
      // The code being defined now: the previous string followed by its own first byte.
      const uint8_t* previous = dictionary + previous_at;
      CopyString(at, previous, previous_length);
      at[previous_length] = previous[0];
      length = previous_length + 1;
    }
    // The new entry is the previous string and this one's first byte, which follows it.
    entry_at_[next_code] = previous_at;
    entry_length_[next_code] = static_cast<uint16_t>(previous_length + 1);
    ++next_code;
    if (next_code == limit && width < 12) [[unlikely]] {
      ++width;
      limit = std::min<uint32_t>(limit * 2, Encoder::kDictionarySize);
    }
    previous_at = static_cast<uint32_t>(end - dictionary_start_);
    previous_length = length;
    end += length;
  }
  save();
}

bool Decoder::DecoderRead(int64_t count, uint8_t* destination) {
  if (count <= 0) return !failed_;
  const size_t want = static_cast<size_t>(count);
  size_t done = 0;
  if (!failed_ && file_) {
    for (;;) {
      const size_t n = std::min(want - done, end_ - waiting_);
      std::memcpy(destination + done, history_.data() + waiting_, n);
      waiting_ += n;
      done += n;
      if (done == want || failed_) break;
      DecodeCodes(want - done);
      if (end_ == waiting_) break;  // nothing decoded: the stream ended or failed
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
