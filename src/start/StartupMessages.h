#pragma once
// Messages before the worksheet screen exists: each goes on its own line of the control panel,
// the first on row 1 and each later one on the row below (the last row is reused), in the colour
// of error messages, cut at the screen's edge. They do not wait for a key: what start-up shows
// just before the program ends (the syntax line) stays on the screen, and the terminal keeps it
// after the program has ended.
#include <string>

#include "cells/TextBuilder.h"
#include "screen/MessageSink.h"
#include "screen/Video.h"

namespace sheetrun::start {

class StartupMessages : public screen::MessageSink {
 public:
  StartupMessages(screen::Video& video, cells::TextBuilder& text) : video_(video), text_(text) {}

  void ShowMessage() override;
  // The row the next message goes to (1-based).
  int NextRow() const { return next_row_; }
  // The first message shown: why a start that failed ended (the syntax line may follow it), for
  // the line on standard error.
  const std::string& FirstText() const { return first_text_; }

 private:
  screen::Video& video_;
  cells::TextBuilder& text_;
  int next_row_ = 1;
  std::string first_text_;
};

}  // namespace sheetrun::start
