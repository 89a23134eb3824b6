/*
 * Carries settings and worksheet state between the stored images and the words that formatting and
 * the display work with. StoreColumnState and StoreWindowState write the fields that
 * ApplyWindowState reads, so their layouts must change together. ApplyWindowState first sets up
 * one plain window, then replaces it with stored windows that pass ReadStoredWindow. Titles,
 * widths and the split survive a round trip, whereas the scroll position and the pointer are set
 * afresh from the titles. FormatSettingsOf stands apart and falls back to defaults for values out
 * of range.
 */
#include "screen/ProgramSettings.h"

#include <algorithm>

#include "cells/CellTypes.h"
#include "screen/ColourTable.h"
#include "screen/FormatWords.h"

namespace sheetrun::screen {

namespace so = program::settings_offset;
namespace st = program::state_offset;

namespace {

// Used when the stored global width is not between 1 and kMaxWidth.
constexpr int kDefaultWidth = 9;

// A word outside 1..255, zero included, cannot be a character here and gives the fallback.
char CharOf(const program::SettingsBlock& settings, int offset, char fallback) {
  const int16_t c = settings.Word(offset);
  return c > 0 && c < 256 ? static_cast<char>(c) : fallback;
}

}  // namespace

// Splits the byte into kind and number: 22h is kind 2 with 2 decimals, which becomes 2 with the
// parentheses, currency, thousands and always-point bits. Bit 7 is ignored.
AttributeWords GlobalFormatWords(uint16_t format) {
  namespace fa = format_a;
  namespace fb = format_b;
  const uint16_t kind = (format >> 4) & 7, n = format & 15;
  // With no decimals the number is marked whole; otherwise the point is always shown. The
  // scientific format below does not use this.
  const uint16_t point = n == 0 ? fb::kWholeNumber : fb::kAlwaysPoint;
  AttributeWords w;
  switch (kind) {
    case 0:
      w.format_b = static_cast<uint16_t>(n | point);
      return w;
    case 1:
      w.format_b = static_cast<uint16_t>(n | fb::kScientific);
      return w;
    case 2:
      w.format_b =
          static_cast<uint16_t>(n | fb::kParentheses | fb::kCurrency | fb::kThousands | point);
      return w;
    case 3:
      w.format_b = static_cast<uint16_t>(n | fb::kPercent | point);
      return w;
    case 4:
      w.format_b = static_cast<uint16_t>(n | fb::kParentheses | fb::kThousands | point);
      return w;
    default:
      break;
  }
  // The special formats by their number; dates and times by the order of the format menus.
  static constexpr int kDateOf[13] = {0, 0, 1, 2, 3, 0, 0, 6, 7, 4, 5, 8, 9};
  // Whatever has no case of its own ends as general: kinds 5 and 6, and the special numbers 1, 5
  // and 13 to 15. So 71h is general, since entry 1 of the table is 0. The n < 13 test must stand
  // before the lookup, which would otherwise read past the table.
  if (kind == 7 && n == 0) {
    w.format_a = fa::kBar;
  } else if (kind == 7 && n == 6) {
    w.flags = 0x0080;
  } else if (kind == 7 && n < 13 && kDateOf[n] != 0) {
    // The table reorders the numbers: 79h has n = 9 and becomes date-time format 4, while n = 7
    // becomes 6.
    w.format_b = static_cast<uint16_t>(kDateOf[n] | fb::kDateTime);
  } else {
    w.format_a = fa::kGeneral;
    w.format_b = fb::kDropZeros;
  }
  return w;
}

FormatSettings FormatSettingsOf(const program::SettingsBlock& settings,
                                const program::StateImage& state,
                                const program::StringSlots& strings) {
  FormatSettings f;
  f.decimal_point_char = CharOf(settings, so::kDecimalPointChar, '.');
  f.thousands_char = CharOf(settings, so::kThousandsChar, ',');
  f.currency_symbol = CharOf(settings, so::kCurrencySymbol, '$');
  f.currency_prefix = settings.Word(so::kCurrencyPrefix);
  f.negative_parentheses = settings.Word(so::kNegativeParentheses);
  const int16_t order = settings.Word(so::kDateOrder), style = settings.Word(so::kTimeStyle);
  // A date order or time style outside 1..4 becomes 1.
  f.date_order = order >= 1 && order <= 4 ? order : 1;
  f.time_style = style >= 1 && style <= 4 ? style : 1;
  // Worksheet Global Zero: 0 No, 1 Yes (blank), 2 Label.
  const int16_t zero = state.Word(st::kZeroDisplay);
  // Either source turns suppression on. A label (2) sets it as well and also fills zero_text; Yes
  // (1) leaves that text empty.
  f.global_zero_suppress =
      static_cast<int16_t>(settings.Flag(so::kGlobalZeroSuppress) || zero != 0 ? -1 : 0);
  f.zero_text = zero == 2 ? strings.Slot(program::StringSlots::kZeroLabel) : std::string();
  f.global_protection = state.Word(st::kGlobalProtection) != 0 ? 1 : 0;
  return f;
}

namespace {

// A column's byte holds the hidden bit and the low seven bits of the width. The eighth width bit
// lives in a separate bitmap, one bit per column: a width of 130 is 2 in the byte plus a set bit
// worth 128.
constexpr uint8_t kHiddenBit = 0x80;
constexpr uint8_t kWidthBits = 0x7F;
constexpr int kHighWidth = 128;

// Columns count from 1 and bits from the lowest: column 10 has i = 9, which is bit 1 of the second
// byte.
bool HighWidthBit(const program::StateImage& state, int column) {
  const int i = column - 1;
  return (state.Byte(st::kColumnWidthHighBits + i / 8) >> (i % 8) & 1) != 0;
}

// `window` counts from 1 and `field` is a byte offset inside that window's record.
int WindowWord(const program::StateImage& state, int window, int field) {
  return state.Word(st::kWindows + (window - 1) * st::kWindowSize + field);
}

void SetWindowWord(program::StateImage& state, int window, int field, int value) {
  state.SetWord(st::kWindows + (window - 1) * st::kWindowSize + field, static_cast<int16_t>(value));
}

bool InRows(int row) {
  return row >= 1 && row <= cells::kMaxWorksheetRow;
}
bool InColumns(int column) {
  return column >= 1 && column <= WorksheetColumns::kColumns;
}

// A stored window's words, when they hold together: titles before the scrolling part, positions
// inside the worksheet, a width the prompts allow.
bool ReadStoredWindow(const program::StateImage& state, int n, WorksheetWindow& w) {
  // StoreWindowState writes this 1; any other value means that no window is stored. `w` is not
  // touched until the checks below have passed, so a false result leaves it as it was.
  if (WindowWord(state, n, st::kWindowStored) != 1) return false;
  const int title_first_row = WindowWord(state, n, st::kWindowTitleFirstRow);
  const int title_last_row = WindowWord(state, n, st::kWindowTitleLastRow);
  const int title_first_column = WindowWord(state, n, st::kWindowTitleFirstColumn);
  const int title_last_column = WindowWord(state, n, st::kWindowTitleLastColumn);
  const int first_row = WindowWord(state, n, st::kWindowFirstRow);
  const int first_column = WindowWord(state, n, st::kWindowFirstColumn);
  const int width = WindowWord(state, n, st::kWindowDefaultWidth);
  const int pointer_column = WindowWord(state, n, st::kWindowPointerColumn);
  const int pointer_row = WindowWord(state, n, st::kWindowPointerRow);
  if (!InRows(first_row) || !InColumns(first_column) || !InRows(pointer_row) ||
      !InColumns(pointer_column) || width < 1 || width > WorksheetColumns::kMaxWidth) {
    return false;
  }
  // A last title row of 0 means no title rows, and their first row is then not checked. Otherwise
  // the titles must end above the scrolling part: titles in rows 1 to 2 need a first row of 3 or
  // more. The columns follow the same rule.
  if (title_last_row != 0 && (!InRows(title_first_row) || title_first_row > title_last_row ||
                              title_last_row >= first_row)) {
    return false;
  }
  if (title_last_column != 0 &&
      (!InColumns(title_first_column) || title_first_column > title_last_column ||
       title_last_column >= first_column)) {
    return false;
  }
  // Without titles the first row is forced to 0 too, whatever was stored there.
  w.title_first_row = static_cast<int16_t>(title_last_row != 0 ? title_first_row : 0);
  w.title_last_row = static_cast<int16_t>(title_last_row);
  w.title_first_column = static_cast<int16_t>(title_last_column != 0 ? title_first_column : 0);
  w.title_last_column = static_cast<int16_t>(title_last_column);
  w.first_row = static_cast<int16_t>(first_row);
  w.first_column = static_cast<int16_t>(first_column);
  w.default_column_width = static_cast<int16_t>(width);
  w.saved_pointer = {static_cast<int16_t>(pointer_column), static_cast<int16_t>(pointer_row)};
  return true;
}

}  // namespace

void StoreColumnState(const WorksheetColumns& columns, program::StateImage& state) {
  for (int c = 1; c <= WorksheetColumns::kColumns; ++c) {
    // Clamped first, so that a width out of range cannot spill into the hidden bit or the high
    // bit.
    const int width = std::clamp<int>(columns.column_width[static_cast<size_t>(c - 1)], 0,
                                      WorksheetColumns::kMaxWidth);
    const auto b =
        static_cast<uint8_t>((width & kWidthBits) | (columns.HiddenBit(c) ? kHiddenBit : 0));
    // Both windows' tables get the same byte; ApplyWindowState reads the first table.
    for (int window = 0; window < 2; ++window) {
      state.SetByte(st::kColumnWidths + window * st::kColumnWidthsSize + c - 1, b);
    }
    const int at = st::kColumnWidthHighBits + (c - 1) / 8;
    const auto bit = static_cast<uint8_t>(1u << ((c - 1) % 8));
    // The bit is cleared as well as set, or a column narrowed below 128 would come back 128 too
    // wide.
    state.SetByte(at, static_cast<uint8_t>(width >= kHighWidth ? state.Byte(at) | bit
                                                               : state.Byte(at) & ~bit));
  }
}

void StoreWindowState(const WindowSet& windows, program::StateImage& state) {
  for (int n = 1; n <= 2; ++n) {
    const WorksheetWindow& w = windows.windows[static_cast<size_t>(n - 1)];
    // The current window's live pointer is in the window set; its own saved_pointer may be out of
    // date.
    const CellPosition pointer = n == windows.current_window ? windows.pointer : w.saved_pointer;
    // Both windows are marked as stored even when one is open; the window count below tells
    // whether the second is in use.
    SetWindowWord(state, n, st::kWindowStored, 1);
    SetWindowWord(state, n, st::kWindowTitleFirstRow, w.title_first_row);
    SetWindowWord(state, n, st::kWindowTitleLastRow, w.title_last_row);
    SetWindowWord(state, n, st::kWindowTitleFirstColumn, w.title_first_column);
    SetWindowWord(state, n, st::kWindowTitleLastColumn, w.title_last_column);
    SetWindowWord(state, n, st::kWindowFirstRow, w.first_row);
    SetWindowWord(state, n, st::kWindowFirstColumn, w.first_column);
    SetWindowWord(state, n, st::kWindowDefaultWidth, w.default_column_width);
    SetWindowWord(state, n, st::kWindowPointerColumn, pointer.column);
    SetWindowWord(state, n, st::kWindowPointerRow, pointer.row);
  }
  // The order is part of the stored layout: ApplyWindowState finds the count at offset 0, the
  // direction at 2, scrolling at 4, the split at 6 and the current window at 8. They sit in the
  // record of window 1 but belong to the whole set.
  const int words[5] = {windows.window_count, windows.split_direction, windows.sync_scrolling,
                        windows.split_at, windows.current_window};
  for (int i = 0; i < 5; ++i) SetWindowWord(state, 1, st::kWindowSetWords + 2 * i, words[i]);
  state.SetWord(st::kGlobalColumnWidth, windows.windows[0].default_column_width);
}

void ApplyWindowState(const program::StateImage& state, int last_column,
                      WorksheetDisplay& display) {
  WorksheetColumns& columns = display.columns;
  columns.column_width.fill(0);
  columns.hidden_columns.fill(0);
  for (int c = 1; c <= WorksheetColumns::kColumns; ++c) {
    const uint8_t b = state.Byte(st::kColumnWidths + c - 1);
    // Puts back together what StoreColumnState split: low bits 2 with the high bit set give 130,
    // before the limit to kMaxWidth.
    const int width = (b & kWidthBits) + (HighWidthBit(state, c) ? kHighWidth : 0);
    columns.column_width[static_cast<size_t>(c - 1)] =
        static_cast<int16_t>(std::min(width, WorksheetColumns::kMaxWidth));
    if ((b & kHiddenBit) != 0) columns.SetHidden(c, true);
  }
  columns.last_column = static_cast<int16_t>(last_column);
  const int width = state.Word(st::kGlobalColumnWidth);
  const AttributeWords global =
      GlobalFormatWords(static_cast<uint16_t>(state.Word(st::kGlobalFormat)));
  WindowSet& windows = display.windows;
  // Both windows get complete defaults first, because the return further down leaves them as the
  // final state when window 1 cannot be used.
  for (WorksheetWindow& w : windows.windows) {
    w.default_column_width = static_cast<int16_t>(
        width >= 1 && width <= WorksheetColumns::kMaxWidth ? width : kDefaultWidth);
    w.global_flags = global.flags;
    w.global_format_a = global.format_a;
    w.global_format_b = global.format_b;
    w.first_row = 1;
    w.first_column = 1;
    w.title_first_row = w.title_last_row = 0;
    w.title_first_column = w.title_last_column = 0;
    w.saved_pointer = {};
  }
  windows.window_count = 1;
  windows.current_window = 1;
  windows.split_direction = 0;
  windows.sync_scrolling = 0;
  windows.split_at = 0;
  windows.pointer = {};

  // Copied after the defaults, so the global format words, which ReadStoredWindow does not set,
  // are already in them.
  WorksheetWindow one = windows.windows[0], two = windows.windows[1];
  if (!ReadStoredWindow(state, 1, one)) return;
  windows.windows[0] = one;
  const int count = WindowWord(state, 1, st::kWindowSetWords);
  const int direction = WindowWord(state, 1, st::kWindowSetWords + 2);
  const int split_at = WindowWord(state, 1, st::kWindowSetWords + 6);
  const int current = WindowWord(state, 1, st::kWindowSetWords + 8);
  // If one of these tests fails, window 1 keeps its stored titles and width and is shown alone.
  if (count == 2 && (direction == 0 || direction == -1) && split_at > 1 &&
      (current == 1 || current == 2) && ReadStoredWindow(state, 2, two)) {
    // The layout drops a split that does not fit the screen it meets.
    windows.windows[1] = two;
    windows.window_count = 2;
    windows.split_direction = static_cast<int16_t>(direction);
    windows.sync_scrolling = static_cast<int16_t>(WindowWord(state, 1, st::kWindowSetWords + 4));
    windows.split_at = static_cast<int16_t>(split_at);
  }
  // Each window starts scrolled to its titles, the pointer on the first cell of window 1 that
  // is not a title.
  for (WorksheetWindow& w : windows.windows) {
    // Replaces the stored scroll position, which has served just to check the record. With title
    // rows 1 to 2 the window starts at row 3; without titles it starts at row 1.
    w.first_row = static_cast<int16_t>(w.title_last_row > 0 ? w.title_last_row + 1 : 1);
    w.first_column = static_cast<int16_t>(w.title_last_column > 0 ? w.title_last_column + 1 : 1);
    w.saved_pointer = {w.first_column, w.first_row};
  }
  // current_window is still 1 from the defaults, so the pointer has to come from the first window,
  // even if the stored current window was 2.
  windows.pointer = windows.windows[0].saved_pointer;
}

}  // namespace sheetrun::screen
