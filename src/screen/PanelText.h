#pragma once
// The application's own texts for the panel lines, the status line, the shift-key legends and
// the mode word, and the rules that lay such a text out on a line: a backslash cell reference,
// enclosing quotes, "#" for the page number, "@" for today's date, and the left, centre and
// right parts split at "|". Printing lays out its headers and footers by the same rules.
#include <array>
#include <string>
#include <string_view>

#include "cells/TextBuilder.h"
#include "screen/CellTextResolver.h"
#include "screen/DisplayInputs.h"
#include "screen/VideoServices.h"

namespace sheetrun::screen {

// Set by macro commands; an empty text means the normal content is shown.
struct PanelTexts {
  std::array<std::string, 3> line;  // panel lines 1, 2 and 3
  std::string status;
  std::string legend_alt;
  std::string legend_ctrl;
  std::string legend_shift;
  std::string indicator;  // IndicatorText: replaces the mode word
  // BorderText of windows 1 and 2: shown in place of the column letters while not empty.
  std::array<std::string, 2> border;
};

// "#" becomes the page number and "@" the date as DD-Mon-YY (a four-digit year outside
// 1900..1999).
void ReplacePageAndDate(std::string& text, int page_number, const ClockSnapshot& today);
// Splits at "|" into up to three parts and lays them out in exactly `width` characters: the
// left part from the first column, the centre part centred, the right part ending at the last.
void ArrangeParts(std::string_view text, int width, std::string& out);

class PanelTextLayout {
 public:
  PanelTextLayout(cells::TextBuilder& text, CellTextResolver& resolver, VideoServices& services,
                  const DisplayInputs& inputs)
      : text_(text), resolver_(resolver), services_(services), inputs_(inputs) {}

  // Pushes the stored text, with its substitutions, laid out in exactly `width` characters.
  void Lay(std::string_view stored, int width);

 private:
  cells::TextBuilder& text_;
  CellTextResolver& resolver_;
  VideoServices& services_;
  const DisplayInputs& inputs_;
  std::string work_;
  std::string line_;
};

}  // namespace sheetrun::screen
