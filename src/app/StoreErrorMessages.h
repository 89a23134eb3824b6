#pragma once
// The cell store's failures as the user sees them: the error text on the panel with the bell, or
// the text and the orderly end. Before the worksheet screen exists the start-up message routine
// shows them; the run switches to the panel's once it is drawn.
//
// Out of memory is offered a way out: message 261, then File Save, for as long as the user has
// not saved. The save is offered only while the worksheet is whole on the screen; during the
// loading of a program or of a whole worksheet file, or when the rescue's own save runs out of
// memory, "Out of memory" is shown and the run ends in order.
#include <functional>
#include <string_view>

#include "cells/StoreErrors.h"
#include "cells/TextBuilder.h"
#include "program/ErrorTextTable.h"
#include "screen/MessageSink.h"
#include "screen/VideoServices.h"
#include "start/EndProgram.h"

namespace sheetrun::app {

class StoreErrorMessages : public cells::StoreErrorReporter {
 public:
  static constexpr int kOutOfMemoryMsg = 261;  // "Out of memory. Press [Enter] and save your data"

  StoreErrorMessages(const program::ErrorTextTable& texts, cells::TextBuilder& text,
                     screen::MessageSink& messages, start::EndProgram& end,
                     screen::VideoServices& services)
      : texts_(texts), text_(text), messages_(&messages), end_(end), services_(services) {}

  void SetMessageDisplay(screen::MessageSink& messages) { messages_ = &messages; }
  // The File Save command, as the menu runs it: true when the worksheet was written.
  void OfferSave(std::function<bool()> save) { save_ = std::move(save); }
  void WithdrawSave() { save_ = nullptr; }
  // While File Get reads a file over the worksheet, what memory holds is part of another file:
  // saved under the data file's name it would replace that file with a piece of this one, so
  // running out of memory then ends the run instead.
  void HoldSave(bool held) { held_ = held; }

  std::string_view ErrorText(int err_no) const override { return texts_.Text(err_no); }
  void ShowStoreError(int, std::string_view text) override {
    text_.PushText(text);
    messages_->ShowMessage();
  }
  cells::RescueAnswer RescueOutOfMemory() override;
  void EndAfterStoreError(int, std::string_view text) override {
    text_.PushText(text);
    messages_->ShowMessage();
    end_.End(start::kFailed);
  }

 private:
  const program::ErrorTextTable& texts_;
  cells::TextBuilder& text_;
  screen::MessageSink* messages_;
  start::EndProgram& end_;
  screen::VideoServices& services_;
  std::function<bool()> save_;
  bool rescuing_ = false;
  bool held_ = false;
};

}  // namespace sheetrun::app
