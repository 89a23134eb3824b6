/*
 * Translates the stored settings block and worksheet state into the words that the video, number
 * formatting and worksheet windows work with, and draws the two loading screens. Stored values
 * outside their range are mostly replaced by a default or the nearest limit instead of being
 * refused. ApplyDisplaySettings has to come before the drawing functions, since they take the
 * colours, and the start screen also the width, from the video it fills. ApplyWindowState gets its
 * format words from GlobalFormatWords, which keeps no state of its own.
 */
#include "app/ProgramSettings.h"

#include <cctype>

#include "screen/ColourTable.h"
#include "screen/FormatWords.h"

namespace sheetrun::app {

namespace so = start::settings_offset;
namespace st = start::state_offset;

namespace {

constexpr int kNoticeMsg = 5;
constexpr int kLoadingMsg = 123;
constexpr int kDefaultWidth = 9;

// Copies as many bytes as ColourBytes holds, so the stored table at the offset must be at least
// that long.
screen::ColourBytes TableAt(const start::SettingsBlock& settings, int offset) {
  screen::ColourBytes bytes{};
  auto stored = settings.ColourTableBytes(offset);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = stored[i];
  return bytes;
}

// Accepts 1 to 255 and gives the fallback for zero, negative or larger words, so an unset
// character never becomes a NUL in formatted numbers.
char CharOf(const start::SettingsBlock& settings, int offset, char fallback) {
  const int16_t c = settings.Word(offset);
  return c > 0 && c < 256 ? static_cast<char>(c) : fallback;
}

// PutText takes its place and colour from video.state, so these are set first; the text itself
// must have been prepared by the caller.
void PutLine(screen::Video& video, cells::TextBuilder& text, int row, int column,
             uint8_t attribute) {
  video.state.row = static_cast<int16_t>(row);
  video.state.column = static_cast<int16_t>(column);
  video.state.attribute = attribute;
  video.PutText();
}

}  // namespace

// Splits the byte into kind and number and sets only the words that the kind needs; the rest stay
// as AttributeWords starts them. For example, 22h is kind 2 with 2 decimals: currency with
// thousands, parentheses and a point.
screen::AttributeWords GlobalFormatWords(uint16_t format) {
  namespace fa = screen::format_a;
  namespace fb = screen::format_b;
  // The masks drop bit 7 and above, so F1h reads the same as 71h. In kinds 0, 2, 3 and 4, zero
  // decimals select a whole number without a forced point.
  const uint16_t kind = (format >> 4) & 7, n = format & 15;
  const uint16_t point = n == 0 ? fb::kWholeNumber : fb::kAlwaysPoint;
  screen::AttributeWords w;
  switch (kind) {
    case 0:
      w.format_b = static_cast<uint16_t>(n | point);
      return w;
    case 1:
      w.format_b = static_cast<uint16_t>(n | fb::kScientific);
      return w;
    case 2:
      w.format_b = static_cast<uint16_t>(n | fb::kParentheses | fb::kCurrency | fb::kThousands | point);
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
  // Numbers 0 and 6 are taken before the table, where both have the entry 0 that means no date
  // format.
  if (kind == 7 && n == 0) {
    w.format_a = fa::kBar;
  } else if (kind == 7 && n == 6) {
    w.flags = 0x0080;
  } else if (kind == 7 && n < 13 && kDateOf[n] != 0) {
    // The n < 13 test comes before the lookup and keeps 13 to 15 from reading past the table. For
    // example, 79h has n = 9, which gives date format 4.
    w.format_b = static_cast<uint16_t>(kDateOf[n] | fb::kDateTime);
  } else {
    // Whatever is left becomes general: kinds 5 and 6, and special numbers without a table entry,
    // such as the 1 in 71h.
    w.format_a = fa::kGeneral;
    w.format_b = fb::kDropZeros;
  }
  return w;
}

void ApplyDisplaySettings(const start::SettingsBlock& settings, bool keep_detected,
                          screen::Video& video) {
  screen::DisplayFlags& flags = video.display_flags;
  // The flags are settled first, because the choice of colour table and the row limits below both
  // depend on them.
  if (!keep_detected) {
    flags.vga_display = settings.Word(so::kVgaDisplay);
    flags.ega_display = settings.Word(so::kEgaDisplay);
    flags.no_retrace_wait = settings.Word(so::kNoRetraceWait);
    flags.mono_display = settings.Word(so::kMonoDisplay);
    flags.hercules_display = settings.Word(so::kHerculesDisplay);
  }
  screen::DefaultColourTables tables;
  tables.monochrome = TableAt(settings, so::kMonochromeColours);
  tables.colour = TableAt(settings, so::kColourColours);
  tables.black_and_white = TableAt(settings, so::kBlackAndWhiteColours);
  // The stored switch asks for black and white while the argument asks for colour, hence the
  // comparison with 0.
  video.colours.LoadDefault(tables, flags.mono_display != 0,
                            settings.Word(so::kBlackAndWhite) == 0);

  // The limits apply in turn, from the stored row down to what the adapter can show. A stored 60
  // becomes 49 with VGA, 42 with EGA alone and 24 with neither; a stored 10 is raised to 24.
  int last_row = settings.Word(so::kLastScreenRow);
  if (last_row < 24) last_row = 24;
  if (last_row > 42 && flags.vga_display == 0) last_row = 42;
  if (last_row > 24 && flags.ega_display == 0 && flags.vga_display == 0) last_row = 24;
  if (last_row > 49) last_row = 49;
  video.last_screen_row = static_cast<int16_t>(last_row);
  const int width = settings.Word(so::kScreenWidth);
  // A width outside 40 to 80 becomes 80 and not the nearest limit, so 30 gives 80 as well.
  video.screen_width = static_cast<int16_t>(width >= 40 && width <= 80 ? width : 80);
}

screen::FormatSettings FormatSettingsOf(const start::SettingsBlock& settings,
                                        const start::StateImage& state,
                                        const start::StringSlots& strings) {
  screen::FormatSettings f;
  f.decimal_point_char = CharOf(settings, so::kDecimalPointChar, '.');
  f.thousands_char = CharOf(settings, so::kThousandsChar, ',');
  f.currency_symbol = CharOf(settings, so::kCurrencySymbol, '$');
  f.currency_prefix = settings.Word(so::kCurrencyPrefix);
  f.negative_parentheses = settings.Word(so::kNegativeParentheses);
  const int16_t order = settings.Word(so::kDateOrder), style = settings.Word(so::kTimeStyle);
  // Order and style are each numbered 1 to 4; any other stored value falls back to 1.
  f.date_order = order >= 1 && order <= 4 ? order : 1;
  f.time_style = style >= 1 && style <= 4 ? style : 1;
  // Worksheet Global Zero: 0 No, 1 Yes (blank), 2 Label.
  const int16_t zero = state.Word(st::kZeroDisplay);
  // Either source is enough to suppress zeros: the settings flag or a nonzero worksheet choice.
  // The result is -1 for on, not 1.
  f.global_zero_suppress =
      static_cast<int16_t>(settings.Flag(so::kGlobalZeroSuppress) || zero != 0 ? -1 : 0);
  // Only choice 2 brings in the stored label; otherwise the text is empty.
  f.zero_text = zero == 2 ? strings.Slot(start::StringSlots::kZeroLabel) : std::string();
  f.global_protection = state.Word(st::kGlobalProtection) != 0 ? 1 : 0;
  return f;
}

// Resets the columns and windows completely, so nothing of an earlier worksheet's hidden columns,
// titles or pointer remains.
void ApplyWindowState(const start::StateImage& state, int last_column,
                      screen::WorksheetDisplay& display) {
  screen::WorksheetColumns& columns = display.columns;
  columns.column_width.fill(0);
  columns.hidden_columns.fill(0);
  for (int c = 1; c <= screen::WorksheetColumns::kColumns; ++c) {
    const uint8_t b = state.Byte(st::kColumnWidths + c - 1);
    // One byte holds both facts: the low seven bits are the width and bit 7 marks the column
    // hidden. For example, 8Ch is a hidden column of width 12.
    columns.column_width[static_cast<size_t>(c - 1)] = static_cast<int16_t>(b & 0x7F);
    if ((b & 0x80) != 0) columns.SetHidden(c, true);
  }
  columns.last_column = static_cast<int16_t>(last_column);
  const int width = state.Word(st::kGlobalColumnWidth);
  const screen::AttributeWords global =
      GlobalFormatWords(static_cast<uint16_t>(state.Word(st::kGlobalFormat)));
  screen::WindowSet& windows = display.windows;
  // Each window in the set gets the same start values, although just one is in use afterwards, so
  // the others hold no old titles or positions either.
  for (screen::WorksheetWindow& w : windows.windows) {
    w.default_column_width =
        static_cast<int16_t>(width >= 1 && width <= screen::WorksheetColumns::kMaxWidth
                                 ? width
                                 : kDefaultWidth);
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

void ShowStartScreen(const std::array<std::string, start::kStartScreenLines>& lines,
                     screen::Video& video, cells::TextBuilder& text,
                     screen::PanelTextLayout& layout) {
  video.ClearScreen();
  const int width = video.screen_width;
  // Stops one short of kStartScreenLines, because the last row belongs to the notice.
  for (int n = 0; n + 1 < start::kStartScreenLines; ++n) {
    std::string_view line = lines[static_cast<size_t>(n)];
    int slot = screen::kNormalText;
    // A prefix counts only with one or two digits between the braces. "{12}Text" uses slot 12 and
    // shows "Text", while "{}Text" and "{123}Text" are shown whole in the normal colour.
    if (line.size() >= 3 && line[0] == '{') {
      const size_t close = line.find('}');
      std::string digits(line.substr(1, close == std::string_view::npos ? 0 : close - 1));
      if (close != std::string_view::npos && !digits.empty() && digits.size() <= 2 &&
          std::isdigit(static_cast<unsigned char>(digits[0])) &&
          std::isdigit(static_cast<unsigned char>(digits.back()))) {
        const int n_slot = std::stoi(digits);
        // A number past the last slot leaves the normal colour in place, but its prefix is still
        // removed from the text.
        if (n_slot < screen::ColourTable::kSlots) slot = n_slot;
        line.remove_prefix(close + 1);
      }
    }
    // Tested after the prefix is gone, so a line holding just "{5}" draws nothing and its row
    // stays cleared.
    if (line.empty()) continue;
    layout.Lay(line, width);
    PutLine(video, text, n + 1, 1, video.colours[slot]);
  }
  text.PushEmptyText();
  text.AppendMessage(kNoticeMsg);
  PutLine(video, text, start::kStartScreenLines, 1, video.colours[screen::kNormalText]);
}

// Draws over whatever is on the screen without clearing it, and uses the column and row exactly as
// given.
void ShowLoadingMessage(int column, int row, screen::Video& video, cells::TextBuilder& text) {
  text.PushEmptyText();
  text.AppendMessage(kLoadingMsg);
  PutLine(video, text, row, column, video.colours[screen::kLoadingMessage]);
}

}  // namespace sheetrun::app
