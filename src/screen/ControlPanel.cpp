#include "screen/ControlPanel.h"

#include <algorithm>

#include "cells/CellProtection.h"
#include "cells/LabelPrefix.h"
#include "screen/FormatWords.h"
#include "screen/ScreenWrite.h"
#include "screen/WorksheetFrame.h"

namespace sheetrun::screen {

namespace {

constexpr int kFixedLabelTag = 277;
constexpr int kOverriddenLabelTag = 139;
constexpr int kLabelTag = 140;
constexpr int kOverriddenValueTag = 141;
constexpr int kValueTag = 142;

}  // namespace

void ControlPanel::BuildCellLine() {
  const CellPosition pointer = windows_.pointer;
  text_.PushEmptyText();
  // The cell's address is left out only when both switches are set; either one alone keeps it.
  if (!(switches_.no_border != 0 && switches_.borderless_panel != 0)) {
    char letters[2];
    text_.AppendBytes(letters, ColumnLetters(pointer.column, letters));
    text_.AppendInteger(pointer.row);
    text_.AppendColonBlank();
  }
  DisplayCell cell;
  const bool exists = cells_.ReadCell(pointer.column, pointer.row, cell);
  const WorksheetWindow& window = windows_.Current();
  const DecodedAttributes decoded =
      DecodeAttributes(cell.flags, {cell.entry_flags, cell.entry_format_a, cell.entry_format_b},
                       {window.global_flags, window.global_format_a, window.global_format_b});
  // The same rule as cell entry's: a missing cell, or a constant one whatever its flag, counts
  // as protected, so the line never shows "U" on a cell that refuses what is typed.
  cells::EntryCell protection;
  if (exists) protection = {true, cell.flags, cell.entry_flags};
  switch (cells::CellLineProtectionOf(protection, settings_.global_protection)) {
    case cells::CellLineProtection::kUnprotected:
      text_.AppendChar('U');
      break;
    case cells::CellLineProtection::kProtected:
      text_.AppendCString("PR");
      break;
    case cells::CellLineProtection::kNone:
      break;
  }
  text_.AppendBlank();
  // A hidden cell keeps its address and protection mark, but shows neither tags nor content.
  if (exists && !decoded.hidden) {
    const bool overridden = (cell.flags & cell_flags::kOverride) != 0;
    const int kind = decoded.Kind();
    const int state = decoded.State();
    if (cell.flags & cell_flags::kFormula) text_.AppendCString("F ");
    if (kind >= 2) {
      // Kind 3 is tested first, so such a label gets the fixed tag even when its override flag is
      // set.
      text_.AppendMessage(kind == 3    ? kFixedLabelTag
                          : overridden ? kOverriddenLabelTag
                                       : kLabelTag);
    } else {
      text_.AppendMessage(overridden ? kOverriddenValueTag : kValueTag);
    }
    // The tag is already in place, so an error value reads as its tag followed by "@ERR". State
    // comes before kind here, which keeps the stored number or text of such a cell from showing.
    if (state == 2) {
      text_.AppendCString("@ERR");
    } else if (state == 3) {
      text_.AppendCString("@NA");
    } else if (state == 1) {
      // A blank cell shows no content.
    } else if (kind >= 2) {
      text_.AppendChar(cells::PrefixChar(decoded.PrefixCode()));
      text_.AppendBytes(cell.text);
    } else {
      // General format with trailing zeros dropped; the decimals of the number decide.
      char number[kNumberWidth];
      if (kind == 1) {
        // An integer cell goes to the formatter as decimal digits, and any other number as its
        // real value; both use the same general format.
        DecimalText digits;
        DecimalFromLong(cell.long_value, digits);
        formatter_.Numbers().FormatNumber(digits, format_a::kGeneral, format_b::kDropZeros,
                                          kNumberWidth, number);
      } else {
        formatter_.Numbers().FormatNumber(cell.number, format_a::kGeneral, format_b::kDropZeros,
                                          kNumberWidth, number);
      }
      std::string_view shown(number, kNumberWidth);
      // Trims the fixed-width field to its number: in "   12.5 " first is 3 and last is 6, so four
      // characters are appended. An all-blank field finds no position and appends nothing, as
      // substr would throw on npos.
      const size_t first = shown.find_first_not_of(' ');
      const size_t last = shown.find_last_not_of(' ');
      if (first != std::string_view::npos) text_.AppendBytes(shown.substr(first, last - first + 1));
    }
  }
  // Bounds what is copied into cell_line_ below.
  text_.CutTo(kCellLineWidth);
  const std::string_view built = text_.TopText();
  cell_line_length_ = static_cast<int>(built.size());
  // The copy must come before Pop, because built only views the builder's top text.
  std::copy(built.begin(), built.end(), cell_line_.begin());
  text_.Pop();
}

void ControlPanel::WriteLineOne() {
  const int width = std::min<int>(layout_.panel_right, kCellLineWidth);
  const uint8_t attribute = video_.colours[kTitleLine];
  if (!texts_.line[0].empty()) {
    layout_texts_.Lay(texts_.line[0], layout_.panel_right);
    video_.state.row = 1;
    video_.state.column = 1;
    video_.state.attribute = attribute;
    video_.PutText();
  } else {
    text_.PushText(CellLine());
    text_.CutTo(width);
    // Blanks up to the full width wipe the rest of a longer earlier line: at width 80, a
    // 12-character text gets 68 blanks.
    text_.AppendBlanks(width - static_cast<int>(text_.TopText().size()));
    video_.state.row = 1;
    video_.state.column = 1;
    video_.state.attribute = attribute;
    video_.PutText();
  }
  // Drawn last, since the text just written spans the line and would cover the mode word.
  if (switches_.mode_on_top != 0) status_.DrawModeIndicator(status_.mode_no);
}

void ControlPanel::DrawCellLine() {
  // Built even when nothing will be drawn, so the kept line is current when the panel next shows
  // it.
  BuildCellLine();
  // An application text on line 1 stays; the kept cell line shows again once it is cleared.
  if (Suppressed() || !texts_.line[0].empty()) return;
  WriteLineOne();
}

void ControlPanel::DrawControlPanel() {
  if (Suppressed()) return;
  WriteLineOne();
  // The boxed layout shows prompts and menus in boxes, and the line editor owns lines 2 and 3.
  if (switches_.boxed != 0 || status_.mode_no == kEditMode) return;
  for (int line = 2; line <= 3; ++line) {
    const std::string& own = texts_.line[static_cast<size_t>(line - 1)];
    if (own.empty() || (line == 2 && status_.mode_no == kMenuMode)) {
      WriteBlanks(video_, text_, line, 1, video_.colours[kNormalText], layout_.panel_right);
    } else {
      layout_texts_.Lay(own, layout_.panel_right);
      video_.state.row = static_cast<int16_t>(line);
      video_.state.column = 1;
      video_.state.attribute = video_.colours[kTitleLine];
      video_.PutText();
    }
  }
}

}  // namespace sheetrun::screen
