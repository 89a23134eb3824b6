/*
 * Applies a loaded program's display settings to the video state and draws what the user sees
 * during loading. Settings come first, because both drawing functions take their colours from the
 * table that is loaded there. Drawing works through shared state: row, column and attribute are
 * set, the text is pushed on the builder, and PutText, which takes no arguments, puts it out.
 */
#include "start/ProgramScreen.h"

#include <algorithm>
#include <charconv>

namespace sheetrun::start {

namespace so = program::settings_offset;

void ApplyDisplaySettings(screen::Video& video, const program::SettingsBlock& s,
                          bool keep_detected) {
  screen::DisplayFlags& flags = video.display_flags;
  // From here on the flags in the video state decide, whether they were just stored or kept from
  // detection.
  if (!keep_detected) {
    flags.vga_display = s.Word(so::kVgaDisplay);
    flags.ega_display = s.Word(so::kEgaDisplay);
    flags.no_retrace_wait = s.Word(so::kNoRetraceWait);
    flags.mono_display = s.Word(so::kMonoDisplay);
    flags.hercules_display = s.Word(so::kHerculesDisplay);
  }
  screen::DefaultColourTables tables;
  auto copy = [&](int offset, screen::ColourBytes& into) {
    auto bytes = s.ColourTableBytes(offset);
    std::copy(bytes.begin(), bytes.end(), into.begin());
  };
  copy(so::kMonochromeColours, tables.monochrome);
  copy(so::kColourColours, tables.colour);
  copy(so::kBlackAndWhiteColours, tables.black_and_white);
  video.colours.LoadDefault(tables, flags.mono_display != 0, s.Word(so::kBlackAndWhite) == 0);
  int last = s.Word(so::kLastScreenRow);
  // The limits apply in turn. A stored last row of 49 stays 49 with VGA, becomes 42 with EGA
  // alone, and drops to 24 with neither.
  if (flags.vga_display == 0) last = std::min(last, 42);
  if (flags.ega_display == 0 && flags.vga_display == 0) last = std::min(last, 24);
  video.last_screen_row = static_cast<int16_t>(last);
  video.screen_width = s.Word(so::kScreenWidth);
  video.SetScreenLines();
}

// "{3}TITLE" gives slot 3 and "TITLE". A prefix that is not purely a number, such as "{}" or
// "{2x}", leaves the line whole in slot 0. The returned text points into the given line, which
// must outlive it.
StartScreenLine ParseStartScreenLine(std::string_view line) {
  StartScreenLine out{0, line};
  if (line.size() >= 3 && line[0] == '{') {
    size_t close = line.find('}');
    int slot = 0;
    if (close != std::string_view::npos && close > 1) {
      auto r = std::from_chars(line.data() + 1, line.data() + close, slot);
      // The number must end exactly at the brace, and the range check keeps the slot usable as an
      // index into the colour table.
      if (r.ptr == line.data() + close && slot >= 0 && slot < screen::ColourTable::kSlots) {
        out.slot = slot;
        out.text = line.substr(close + 1);
      }
    }
  }
  return out;
}

void ShowStartScreen(screen::Video& video, cells::TextBuilder& text,
                     const std::array<std::string, program::kStartScreenLines>& lines,
                     std::string_view notice) {
  video.ClearScreen();
  for (int row = 1; row <= program::kStartScreenLines; ++row) {
    // The stored last line is not drawn, since its row belongs to the notice.
    StartScreenLine line = row == program::kStartScreenLines ? StartScreenLine{0, notice}
                                                             : ParseStartScreenLine(lines[row - 1]);
    // The screen was just cleared, so an empty line needs no drawing.
    if (line.text.empty()) continue;
    video.state.row = static_cast<int16_t>(row);
    video.state.column = 1;
    video.state.attribute = video.colours[line.slot];
    text.PushText(line.text.substr(0, std::min<size_t>(line.text.size(), 240)));
    video.PutText();
  }
}

void ShowLoadingMessage(screen::Video& video, cells::TextBuilder& text, int column, int row,
                        std::string_view message) {
  video.state.row = static_cast<int16_t>(row);
  video.state.column = static_cast<int16_t>(column);
  video.state.attribute = video.colours[screen::kLoadingMessage];
  text.PushText(message);
  video.PutText();
}

}  // namespace sheetrun::start
