#pragma once
// The cell store's failures as the user sees them: the error text on the panel with the bell, or
// the text and the orderly end. Before the worksheet screen exists the start-up message routine
// shows them; the run switches to the panel's once it is drawn.
#include <string_view>

#include "cells/StoreErrors.h"
#include "cells/TextBuilder.h"
#include "program/ErrorTextTable.h"
#include "start/EndProgram.h"
#include "screen/MessageSink.h"

namespace sheetrun::app {

class StoreErrorMessages : public cells::StoreErrorReporter {
 public:
  StoreErrorMessages(const program::ErrorTextTable& texts, cells::TextBuilder& text,
                     screen::MessageSink& messages, start::EndProgram& end)
      : texts_(texts), text_(text), messages_(&messages), end_(end) {}

  void SetMessageDisplay(screen::MessageSink& messages) { messages_ = &messages; }

  std::string_view ErrorText(int err_no) const override { return texts_.Text(err_no); }
  void ShowStoreError(int, std::string_view text) override {
    text_.PushText(text);
    messages_->ShowMessage();
  }
  // Saving from inside the store's failure is not offered: the text is shown and the store gives
  // up the request, which the caller reports as the lack of memory it is.
  bool RescueOutOfMemory() override { return false; }
  void EndAfterStoreError(int, std::string_view text) override {
    text_.PushText(text);
    messages_->ShowMessage();
    end_.End();
  }

 private:
  const program::ErrorTextTable& texts_;
  cells::TextBuilder& text_;
  screen::MessageSink* messages_;
  start::EndProgram& end_;
};

}  // namespace sheetrun::app
