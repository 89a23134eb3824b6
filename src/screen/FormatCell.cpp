/*
 * Turns one cell into the characters and colour slot of its column field. DecodeAttributes first
 * merges the cell's flags, its table entry and the window's global format; FormatCell then settles
 * hidden, ERR, NA and blank cells itself and hands the rest to FormatLabel or FormatValue.
 * FormatValue tries zero suppression, date and time, Yes/No and the bar in that order before it
 * makes decimal digits for the NumberFormatter. The caller owns the CellField, and the settings
 * are read but not changed.
 */
#include "screen/FormatCell.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cells/LabelPrefix.h"
#include "screen/FormatDateTime.h"
#include "screen/FormatWords.h"

namespace sheetrun::screen {
namespace {

// Colour slots of the cell fields.
constexpr uint8_t kSlotNormal = 0;
constexpr uint8_t kSlotUnprotected = 1;
constexpr uint8_t kSlotOverridden = 14;
constexpr uint8_t kSlotTypeOver = 15;
constexpr uint8_t kSlotMarked = 16;

constexpr int kKindNumber = 0;
constexpr int kKindLong = 1;
constexpr int kKindText = 2;
constexpr int kKindInline = 3;
constexpr int kStateBlank = 1;
constexpr int kStateErr = 2;
constexpr int kStateNa = 3;

constexpr int kPrefixRight = 1;
constexpr int kPrefixCentre = 2;
constexpr int kPrefixRepeat = 3;

// Inline attribute bits of a cell without a table entry.
constexpr uint16_t kInlineHidden = 0x0080;
constexpr uint16_t kInlineTabStop = 0x0004;
constexpr uint16_t kInlineFirst = 0x0001;

void Fill(CellField& out, char c, int width) {
  std::memset(out.text, c, static_cast<size_t>(width));
  out.length = width;
}

// A short text right-aligned in width - 1 positions and the gap; "*" across the field when it
// needs more than width - 1.
void RightWithGap(CellField& out, const char* text, int length, int width) {
  // In a field of 9, @ERR lands at positions 4 to 7 and position 8 stays blank; in a field of 4 it
  // becomes ****.
  if (length > width - 1) {
    Fill(out, '*', width);
    return;
  }
  Fill(out, ' ', width);
  std::memcpy(out.text + (width - 1 - length), text, static_cast<size_t>(length));
}

}  // namespace

int DecodedAttributes::Kind() const {
  return (cell_flags & cell_flags::kKindMask) >> cell_flags::kKindShift;
}

int DecodedAttributes::State() const {
  return (cell_flags & cell_flags::kStateMask) >> cell_flags::kStateShift;
}

int DecodedAttributes::PrefixCode() const {
  // Inline attributes keep the prefix in the cell's own flags, at the same bit positions as in a
  // table entry, so one mask serves both.
  const uint16_t source = Kind() == kKindInline ? cell_flags : attribute_flags;
  const int code = (source & attribute_flags::kPrefixMask) >> attribute_flags::kPrefixShift;
  return code <= 4 ? code : 0;
}

DecodedAttributes DecodeAttributes(uint16_t cell_flags, const AttributeWords& entry,
                                   const AttributeWords& window_global) {
  DecodedAttributes cell;
  cell.cell_flags = cell_flags;
  const int kind = cell.Kind();
  if (kind == kKindInline) {
    // No table entry: the words stay 0 and the cell never counts as unprotected.
    if (cell_flags & kInlineHidden) cell.attribute_flags |= attribute_flags::kHiddenInline;
    if (cell_flags & kInlineTabStop) cell.attribute_flags |= attribute_flags::kTabStop;
  } else {
    cell.attribute_flags = entry.flags;
    cell.format_a = entry.format_a;
    cell.format_b = entry.format_b;
    cell.unprotected = (cell_flags & cell_flags::kProtected) == 0;
    // A text cell takes the window's hidden bits in any case. A value cell takes them together
    // with the global format words, so a value with its own format stays visible in such a window
    // unless its own entry hides it.
    const uint16_t global_hidden = window_global.flags & attribute_flags::kHiddenMask;
    if (kind == kKindText) {
      cell.attribute_flags |= global_hidden;
    } else if (entry.format_a & format_a::kUseGlobal) {
      cell.format_a = window_global.format_a;
      cell.format_b = window_global.format_b;
      cell.attribute_flags |= global_hidden;
    }
  }
  cell.hidden = (cell.attribute_flags & attribute_flags::kHiddenMask) != 0;
  return cell;
}

void CellFormatter::FormatLabel(int prefix_code, std::string_view text, int width,
                                CellField& out) const {
  const int length = static_cast<int>(std::min<size_t>(text.size(), CellField::kCapacity));
  if (length >= width) {
    // Whatever its prefix, a label as long as the field is written whole from the field's start.
    std::memcpy(out.text, text.data(), static_cast<size_t>(length));
    out.length = length;
    return;
  }
  Fill(out, ' ', width);
  if (prefix_code == kPrefixRepeat) {
    if (length == 0) return;
    // The text ab in a field of 5 gives ababa. The empty text has to leave before this loop, where
    // the modulus would divide by zero.
    for (int i = 0; i < width; ++i) out.text[i] = text[static_cast<size_t>(i % length)];
    return;
  }
  int lead = 0;
  if (prefix_code == kPrefixRight) {
    lead = std::max(0, width - 1 - length);
  } else if (prefix_code == kPrefixCentre) {
    // An odd spare position goes to the right: 4 characters in a field of 9 start at position 2.
    lead = (width - length) / 2;
  }
  if (length > 0) std::memcpy(out.text + lead, text.data(), static_cast<size_t>(length));
}

void CellFormatter::FormatValue(const NumericValue& value, uint16_t format_a, uint16_t format_b,
                                int width, CellField& out) const {
  out.length = 0;
  width = std::min(width, CellField::kCapacity);
  if (width <= 0) return;
  const double real = value.is_long ? static_cast<double>(value.integer) : value.real;

  // The stored value is tested, not the rounded display, so 0.001 shown without decimals is not
  // suppressed.
  const bool zero = value.is_long ? value.integer == 0 : value.real == 0.0;
  const bool own_suppress = (format_b & format_b::kZeroSuppress) != 0;
  if (zero && (settings_.global_zero_suppress != 0 || own_suppress)) {
    const std::string_view zero_text = settings_.zero_text;
    // The cell's own zero suppression wins over the settings' zero text and leaves the field
    // blank.
    if (own_suppress || zero_text.empty()) {
      Fill(out, ' ', width);
      return;
    }
    // The zero text is a label: its first character is its prefix when it is one.
    const int code = cells::PrefixCode(zero_text.front());
    if (code >= 0) {
      FormatLabel(code, zero_text.substr(1), width, out);
    } else {
      FormatLabel(0, zero_text, width, out);
    }
    return;
  }

  // This test has to come before the number formats, because the decimals bits hold the date or
  // time format number here, not a count of decimals.
  if (format_b & format_b::kDateTime) {
    char text[kMaxDateTimeText];
    const int length = DateTimeText(real, format_b & format_b::kDecimalsMask, settings_, text);
    if (length < 0) {
      Fill(out, '*', width);
    } else {
      RightWithGap(out, text, length, width);
    }
    return;
  }

  if (format_a & format_a::kYesNo) {
    const char answer = zero ? 'N' : 'Y';
    RightWithGap(out, &answer, 1, width);
    return;
  }

  if (format_a & format_a::kBar) {
    // The fraction is cut, not rounded: 3.9 gives +++ and -2.5 gives --, while 0.4 shows the
    // decimal point character. A bar may fill the field without leaving a gap.
    const double whole = std::trunc(real);
    const double count = std::fabs(whole);
    if (!(count <= width)) {  // also catches a NaN
      Fill(out, '*', width);
      return;
    }
    Fill(out, ' ', width);
    if (count == 0) {
      out.text[0] = settings_.decimal_point_char;
    } else {
      std::memset(out.text, whole > 0 ? '+' : '-', static_cast<size_t>(count));
    }
    return;
  }

  DecimalText number;
  const bool parentheses_honoured = settings_.negative_parentheses != 0;
  if (format_b & format_b::kPercent) {
    if (value.is_long) {
      // The product is made in 64 bits because 2147483647 * 100 does not fit in 32.
      DecimalFromLong(int64_t{value.integer} * 100, number);
    } else {
      DecimalFromDouble(value.real * 100, number);
    }
  } else if (value.is_long) {
    DecimalFromLong(value.integer, number);
  } else if ((format_b & format_b::kWholeNumber) != 0 &&
             !((format_b & format_b::kParentheses) != 0 && parentheses_honoured) &&
             std::fabs(value.real) < 2147483648.0) {
    // Whole-number display rounds halves away from zero, as a long integer would be.
    const double rounded = std::round(value.real);
    // Rounding can leave the range just tested: 2147483647.5 becomes 2147483648, which goes on as
    // a double instead.
    if (std::fabs(rounded) < 2147483648.0) {
      DecimalFromLong(static_cast<int64_t>(rounded), number);
    } else {
      DecimalFromDouble(value.real, number);
    }
  } else {
    DecimalFromDouble(value.real, number);
  }
  // The whole width is reported as written and out.text is not cleared on this path, so
  // FormatNumber has to fill every position.
  numbers_.FormatNumber(number, format_a, format_b, width, out.text);
  out.length = width;
}

void CellFormatter::FormatCell(const DecodedAttributes& cell, const CellContent& content, int width,
                               CellField& out) const {
  // Both are reset first so that a reused field carries nothing over from the last cell, even when
  // the width is 0 or less and nothing is written.
  out.length = 0;
  out.colour_slot = kSlotNormal;
  width = std::min(width, CellField::kCapacity);
  if (width <= 0) return;
  if (!content.exists || cell.hidden) {
    Fill(out, ' ', width);
    return;
  }

  // The first match wins, so an overridden cell keeps its slot even when it is also marked or
  // unprotected. The slot is set before the content is looked at, which gives ERR, NA and blank
  // fields their colour too.
  if (cell.cell_flags & cell_flags::kOverride) {
    out.colour_slot = kSlotOverridden;
  } else if (cell.attribute_flags & attribute_flags::kTypeOver) {
    out.colour_slot = kSlotTypeOver;
  } else if (cell.cell_flags & cell_flags::kMark) {
    out.colour_slot = kSlotMarked;
  } else if (cell.unprotected) {
    out.colour_slot = kSlotUnprotected;
  }

  const int state = cell.State();
  if (state == kStateErr || state == kStateNa) {
    const char* text = state == kStateErr ? "@ERR" : "@NA";
    const int length = state == kStateErr ? 4 : 3;
    RightWithGap(out, text, length, width);
    return;
  }

  const int kind = cell.Kind();
  if (state == kStateBlank) {
    if (cell.unprotected) {
      // An empty input field: its fill character, then the gap.
      char fill = ' ';
      switch (cell.attribute_flags & attribute_flags::kFillMask) {
        case attribute_flags::kFillUnderline:
          fill = '_';
          break;
        case attribute_flags::kFillDot:
          fill = '.';
          break;
        default:
          break;
      }
      Fill(out, ' ', width);
      // A field of 9 gets 8 fill characters and the gap; a field of 1 gets just the gap.
      std::memset(out.text, fill, static_cast<size_t>(width - 1));
      return;
    }
    // A blank cell reads as empty whatever its kind; a value cell must not show the 0 that its
    // record keeps.
    Fill(out, ' ', width);
    return;
  }

  if (kind == kKindText || kind == kKindInline) {
    // DecodeAttributes does not count inline cells as unprotected, so their own bit gives them
    // that colour here, and it yields to a slot chosen above.
    if (kind == kKindInline && (cell.cell_flags & kInlineFirst) != 0 &&
        out.colour_slot == kSlotNormal) {
      out.colour_slot = kSlotUnprotected;
    }
    FormatLabel(cell.PrefixCode(), content.text, width, out);
    return;
  }

  NumericValue value;
  value.is_long = kind == kKindLong;
  value.real = content.number;
  value.integer = content.long_value;
  FormatValue(value, cell.format_a, cell.format_b, width, out);
}

}  // namespace sheetrun::screen

namespace sheetrun::screen {

uint8_t CellFormatter::FormatCell(const DecodedAttributes& cell, const CellContent& content,
                                  int width, cells::TextBuilder& text) const {
  CellField field;
  FormatCell(cell, content, width, field);
  text.AppendBytes(field.View());
  return field.colour_slot;
}

}  // namespace sheetrun::screen
