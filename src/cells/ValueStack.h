#pragma once
// The one stack of typed values and temporary strings. The formula evaluator keeps its operands
// here and every text under construction is a Text level whose characters lie in the shared
// TextArea. Texts are packed in level order: a new Text starts where the nearest Text below it
// ends, so pushing costs no allocation and popping frees the room at once.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sheetrun::cells {

enum class ValueType : uint16_t {
  kInteger = 0,
  kLong = 2,
  kText = 4,
  kReal = 6,
  kRealInRegister = 8,  // a Real that lived in the coprocessor's registers: same as kReal here
  kNA = 10,
  kERR = 12,
  kRange = 14,
};

// One level of the stack. The words keep their meaning per type; for the other types they hold
// whatever was there before (a stale start word in particular), which is why the room for a new
// Text is found from Text levels only.
struct ValueLevel {
  ValueType type = ValueType::kInteger;
  int16_t word = 0;    // an Integer's value, or a Text's length in bytes
  uint16_t start = 0;  // where a Text's characters start in the TextArea
  int32_t long_value = 0;
  // A Real (IEEE double) or a Range (first column, first row, last column, last row).
  std::array<uint8_t, 8> slot{};

  bool IsText() const { return type == ValueType::kText; }
  bool IsReal() const { return type == ValueType::kReal || type == ValueType::kRealInRegister; }
  int Length() const { return static_cast<uint16_t>(word); }
  int16_t Integer() const { return word; }

  double Real() const;
  void SetReal(double value);
  std::array<int16_t, 4> RangeWords() const;
  void SetRangeWords(const std::array<int16_t, 4>& words);
};

class ValueStack {
 public:
  static constexpr int kMaxLevel = 50;
  static constexpr int kTextAreaSize = 8192;
  static constexpr const char* kSource = "TEXTBLD";

  // The current top level; 0 when the stack is empty.
  int Top() const { return top_; }
  // Resets the top (the main loop's stack-level check puts a positive level back to 0).
  void SetTop(int level);

  // Levels 0..kMaxLevel; anything else is an internal error.
  ValueLevel& Level(int level) {
    if (level < 0 || level > kMaxLevel) Fail("Level");
    return levels_[static_cast<size_t>(level)];
  }
  const ValueLevel& Level(int level) const {
    if (level < 0 || level > kMaxLevel) Fail("Level");
    return levels_[static_cast<size_t>(level)];
  }
  ValueLevel& TopLevel() { return Level(top_); }
  const ValueLevel& TopLevel() const { return Level(top_); }

  // Pushes one level (its record as left behind by earlier use) and returns it; past level 50
  // it is an internal error.
  ValueLevel& Push() {
    if (top_ >= kMaxLevel) Fail("Push");
    ++top_;
    return levels_[static_cast<size_t>(top_)];
  }
  // Pops one level; below level 0 it is an internal error, which ends the program as the
  // stack-level check would for a negative level.
  void Pop() {
    if (top_ <= 0) Fail("Pop");
    --top_;
  }

  // Where a new Text at `level` starts: the end of the nearest Text below it, or 0.
  int RoomFor(int level) const;
  // The end of the top Text's characters: everything from here to the end of the area is free.
  int FreeStart() const { return RoomFor(top_ + 1); }

  // The characters of a Text level (an internal error when the level is not a Text or lies
  // outside the area).
  std::string_view Text(int level) const;
  std::string_view TopText() const { return Text(top_); }
  std::span<char> TextBytes(int level);

  // The whole shared area, for the few callers that build directly in the free space above
  // the top Text (screen save areas, flow lists).
  std::span<char, kTextAreaSize> Area() { return area_; }
  std::span<const char, kTextAreaSize> Area() const { return area_; }

  // Throws the internal error of this stack, naming the routine.
  [[noreturn]] static void Fail(std::string_view where);

 private:
  void CheckText(int level, std::string_view where) const;

  int top_ = 0;
  std::array<ValueLevel, kMaxLevel + 1> levels_{};
  std::array<char, kTextAreaSize> area_{};
};

}  // namespace sheetrun::cells
