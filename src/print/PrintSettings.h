#pragma once
// The print settings of an application: 23 words in one group of the state image and nine texts
// among the string slots beside it, so that they are saved with the parameters and never with a
// worksheet data file. This class reads and writes them in place.
#include <cstdint>
#include <string>

#include "cells/CellTypes.h"
#include "program/StateImage.h"

namespace sheetrun::print {

// Byte offsets of the words in the state image.
namespace print_word {
inline constexpr int kBorderFirstColumn = 5884;  // 0: no border columns
inline constexpr int kBorderFirstRow = 5886;     // 0: no border rows
inline constexpr int kBorderLastColumn = 5888;
inline constexpr int kBorderLastRow = 5890;
inline constexpr int kDefaultBottomMargin = 5892;
inline constexpr int kBottomMargin = 5894;
inline constexpr int kPageLength = 5896;
inline constexpr int kLeftMargin = 5898;
inline constexpr int kRightMargin = 5900;  // the last character position of a line
inline constexpr int kTopMargin = 5902;
inline constexpr int kWaitForPaper = 5904;
inline constexpr int kDoubleSpace = 5906;
inline constexpr int kDefaultPageLength = 5908;
inline constexpr int kAutoLineFeed = 5910;
inline constexpr int kDefaultLeftMargin = 5912;
inline constexpr int kRangeFirstColumn = 5914;
inline constexpr int kRangeFirstRow = 5916;
inline constexpr int kRangeLastColumn = 5918;
inline constexpr int kRangeLastRow = 5920;
inline constexpr int kDefaultRightMargin = 5922;
inline constexpr int kExtraSpaces = 5924;
inline constexpr int kDefaultTopMargin = 5926;
inline constexpr int kUnformatted = 5928;  // -1: no headers, footers or page breaks
}  // namespace print_word

class PrintSettings {
 public:
  static constexpr int kMaxMargin = 240;
  static constexpr int kMaxTopBottom = 32;
  static constexpr int kMaxPageLength = 100;

  PrintSettings(program::StateImage& state, program::StringSlots& strings)
      : state_(state), strings_(strings) {}

  int16_t Word(int offset) const { return state_.Word(offset); }
  void SetWord(int offset, int16_t value) { state_.SetWord(offset, value); }
  bool Flag(int offset) const { return Word(offset) != 0; }
  void SetFlag(int offset, bool on) { SetWord(offset, static_cast<int16_t>(on ? -1 : 0)); }

  // A string slot of the print texts (StringSlots::kBoldOnSetup .. kBodySetup).
  const std::string& Text(int slot) const { return strings_.Slot(slot); }
  void SetText(int slot, std::string text) { strings_.SetSlot(slot, std::move(text)); }

  int LeftMargin() const { return Word(print_word::kLeftMargin); }
  int RightMargin() const { return Word(print_word::kRightMargin); }
  int TopMargin() const { return Word(print_word::kTopMargin); }
  int BottomMargin() const { return Word(print_word::kBottomMargin); }
  int PageLength() const { return Word(print_word::kPageLength); }
  int ExtraSpaces() const { return Word(print_word::kExtraSpaces); }
  bool Formatted() const { return Word(print_word::kUnformatted) == 0; }
  bool DoubleSpace() const { return Flag(print_word::kDoubleSpace); }
  bool AutoLineFeed() const { return Flag(print_word::kAutoLineFeed); }
  bool WaitForPaper() const { return Flag(print_word::kWaitForPaper); }

  // The range is not set while its first column or first row is below 1.
  bool RangeSet() const;
  cells::CellRange Range() const;
  void SetRange(const cells::CellRange& range);
  void UnsetRange() { SetWord(print_word::kRangeFirstColumn, 0); }

  cells::CellRange Borders() const;
  void SetBorders(const cells::CellRange& borders);
  bool HasBorderRows() const { return Word(print_word::kBorderFirstRow) != 0; }
  bool HasBorderColumns() const { return Word(print_word::kBorderFirstColumn) != 0; }
  bool HasBorderRowsOrColumns() const { return HasBorderRows() || HasBorderColumns(); }

 private:
  cells::CellRange RangeAt(int offset) const;
  void SetRangeAt(int offset, const cells::CellRange& range);

  program::StateImage& state_;
  program::StringSlots& strings_;
};

}  // namespace sheetrun::print
