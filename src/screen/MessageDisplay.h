#pragma once
// Messages: a text on the control panel (or the status line) in the message colour, with the
// bell, that stays until Enter or Esc is pressed on the keyboard. Keys of a running macro never
// answer a message: the keys are read straight from the BIOS.
#include <cstdint>

#include "cells/TextBuilder.h"
#include "screen/KeyInput.h"
#include "screen/MessageSink.h"
#include "screen/PromptPanel.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"

namespace sheetrun::screen {

// Out of memory: the cell store gives back what it can, and the save command is offered.
class OutOfMemoryHook {
 public:
  virtual ~OutOfMemoryHook() = default;
  // May clear the error word when enough came back.
  virtual void GiveBack(int16_t& err_no) {}
  // Offers File Save when the worksheet can still be written.
  virtual void OfferSave() {}
};

// Takes the place of start-up's own message routine once the screen layer is wired.
class MessageDisplay : public MessageSink {
 public:
  static constexpr int kInvalidCoordinateErr = 10;
  static constexpr int kOutOfMemoryErr = 5;
  static constexpr int kOutOfMemoryMsg = 261;  // "Out of memory. Press [Enter] and save your data"

  MessageDisplay(KeyInput& keys, Video& video, VideoServices& services, cells::TextBuilder& builder,
                 ErrorBell& bell, PromptPanel& panel);

  void SetOutOfMemory(OutOfMemoryHook& hook) { out_of_memory_ = &hook; }

  // Shows the current temporary string as a message and pops it.
  void ShowMessage() override;
  // The last message shown, as it was given (why a run that failed ended).
  const std::string& LastText() const { return last_text_; }
  void ShowMessageNo(int msg_no);
  // Shows the text of the error number left by the memory, store or file layer.
  void ReportError(int16_t& err_no);

 private:
  KeyInput& keys_;
  Video& video_;
  VideoServices& services_;
  cells::TextBuilder& builder_;
  ErrorBell& bell_;
  PromptPanel& panel_;
  OutOfMemoryHook default_out_of_memory_;
  OutOfMemoryHook* out_of_memory_ = &default_out_of_memory_;
  std::string last_text_;
};

}  // namespace sheetrun::screen
