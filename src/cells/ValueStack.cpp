/*
 * Converts a level's eight-byte slot to and from its typed value, and guards access to the shared
 * text area. Text and TextBytes go through CheckText first, and a failed check throws through
 * Fail. The views they return point into the area itself, so later writes there show through them.
 */
#include "cells/ValueStack.h"

#include <bit>
#include <cstring>

#include "program/InternalError.h"

namespace sheetrun::cells {

double ValueLevel::Real() const {
  return std::bit_cast<double>(slot);
}

void ValueLevel::SetReal(double value) {
  slot = std::bit_cast<std::array<uint8_t, 8>>(value);
}

std::array<int16_t, 4> ValueLevel::RangeWords() const {
  std::array<int16_t, 4> words{};
  for (size_t i = 0; i < words.size(); ++i) {
    // Low byte first on any host: bytes 0xFE, 0xFF combine to 0xFFFE, which the cast turns into
    // -2.
    words[i] = static_cast<int16_t>(slot[2 * i] | (slot[2 * i + 1] << 8));
  }
  return words;
}

void ValueLevel::SetRangeWords(const std::array<int16_t, 4>& words) {
  for (size_t i = 0; i < words.size(); ++i) {
    const auto w = static_cast<uint16_t>(words[i]);
    slot[2 * i] = static_cast<uint8_t>(w & 0xFF);
    slot[2 * i + 1] = static_cast<uint8_t>(w >> 8);
  }
}

void ValueStack::Fail(std::string_view where) {
  throw program::InternalError(kSource, where);
}

void ValueStack::SetTop(int level) {
  if (level < 0 || level > kMaxLevel) Fail("SetTop");
  top_ = level;
}

int ValueStack::RoomFor(int level) const {
  // With a Text at level 2 starting at 10 with length 5 and a Real at level 3, level 4 gets 15.
  for (int i = level - 1; i >= 1; --i) {
    const ValueLevel& l = levels_[static_cast<size_t>(i)];
    if (l.IsText()) return l.start + l.Length();
  }
  return 0;
}

void ValueStack::CheckText(int level, std::string_view where) const {
  if (level < 1 || level > top_) Fail(where);
  const ValueLevel& l = levels_[static_cast<size_t>(level)];
  // The sum is an int, so large start and length values cannot wrap past the limit.
  if (!l.IsText() || l.start + l.Length() > kTextAreaSize) Fail(where);
}

std::string_view ValueStack::Text(int level) const {
  CheckText(level, "Text");
  const ValueLevel& l = levels_[static_cast<size_t>(level)];
  return std::string_view(area_.data() + l.start, static_cast<size_t>(l.Length()));
}

std::span<char> ValueStack::TextBytes(int level) {
  CheckText(level, "TextBytes");
  const ValueLevel& l = levels_[static_cast<size_t>(level)];
  return std::span<char>(area_.data() + l.start, static_cast<size_t>(l.Length()));
}

}  // namespace sheetrun::cells
