#include "screen/ProgramSettings.h"

#include "screen/ColourTable.h"
#include "screen/FormatWords.h"

namespace sheetrun::screen {

namespace so = program::settings_offset;
namespace st = program::state_offset;

namespace {

constexpr int kDefaultWidth = 9;

char CharOf(const program::SettingsBlock& settings, int offset, char fallback) {
  const int16_t c = settings.Word(offset);
  return c > 0 && c < 256 ? static_cast<char>(c) : fallback;
}

}  // namespace

AttributeWords GlobalFormatWords(uint16_t format) {
  namespace fa = format_a;
  namespace fb = format_b;
  const uint16_t kind = (format >> 4) & 7, n = format & 15;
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
  if (kind == 7 && n == 0) {
    w.format_a = fa::kBar;
  } else if (kind == 7 && n == 6) {
    w.flags = 0x0080;
  } else if (kind == 7 && n < 13 && kDateOf[n] != 0) {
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
  f.date_order = order >= 1 && order <= 4 ? order : 1;
  f.time_style = style >= 1 && style <= 4 ? style : 1;
  // Worksheet Global Zero: 0 No, 1 Yes (blank), 2 Label.
  const int16_t zero = state.Word(st::kZeroDisplay);
  f.global_zero_suppress =
      static_cast<int16_t>(settings.Flag(so::kGlobalZeroSuppress) || zero != 0 ? -1 : 0);
  f.zero_text = zero == 2 ? strings.Slot(program::StringSlots::kZeroLabel) : std::string();
  f.global_protection = state.Word(st::kGlobalProtection) != 0 ? 1 : 0;
  return f;
}

void ApplyWindowState(const program::StateImage& state, int last_column,
                      WorksheetDisplay& display) {
  WorksheetColumns& columns = display.columns;
  columns.column_width.fill(0);
  columns.hidden_columns.fill(0);
  for (int c = 1; c <= WorksheetColumns::kColumns; ++c) {
    const uint8_t b = state.Byte(st::kColumnWidths + c - 1);
    columns.column_width[static_cast<size_t>(c - 1)] = static_cast<int16_t>(b & 0x7F);
    if ((b & 0x80) != 0) columns.SetHidden(c, true);
  }
  columns.last_column = static_cast<int16_t>(last_column);
  const int width = state.Word(st::kGlobalColumnWidth);
  const AttributeWords global =
      GlobalFormatWords(static_cast<uint16_t>(state.Word(st::kGlobalFormat)));
  WindowSet& windows = display.windows;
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
  windows.pointer = {};
}

}  // namespace sheetrun::screen
