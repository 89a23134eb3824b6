/*
 * Takes the top string off the text builder, draws it as one padded line and holds the program
 * until Enter, Esc or a break. The numbered and error forms push their own text first and then use
 * the same path. A running macro gets the chance to take the message before its text is drawn.
 */
#include "screen/MessageDisplay.h"

#include <string>

namespace sheetrun::screen {

MessageDisplay::MessageDisplay(KeyInput& keys, Video& video, VideoServices& services,
                               cells::TextBuilder& builder, ErrorBell& bell, PromptPanel& panel)
    : keys_(keys),
      video_(video),
      services_(services),
      builder_(builder),
      bell_(bell),
      panel_(panel) {}

void MessageDisplay::ShowMessage() {
  std::string text(builder_.TopText());
  builder_.Pop();
  // Recorded ahead of the early returns, so LastText also knows a message that a graph kept off
  // the screen or a macro took.
  last_text_ = text;
  if (!panel_.ScreenSetUp()) video_.ClearScreen();
  if (video_.graph_shown != 0) return;
  MacroKeySide& macro = keys_.Macro();
  if (macro.MacroLevel() > 0 && macro.TakeErrorMessage(text)) {
    // The macro's error branch deals with it; the break it may cause is already handled.
    services_.break_flag = 2;
    return;
  }

  const int width = panel_.PanelRight();
  text.resize(static_cast<size_t>(width > 0 ? width : 0), ' ');
  video_.state.row =
      static_cast<int16_t>(panel_.MessageOnStatusLine() ? panel_.StatusLineRow() : 1);
  video_.state.column = 1;
  video_.state.attribute = video_.colours[kErrorMessage];
  builder_.PushText(text);
  video_.PutText();
  keys_.typeahead_text.Clear();

  bell_.ErrorBeep();
  for (;;) {
    services_.PollBreak();
    if (services_.break_flag != 0) break;
    const KeyCode code = keys_.ReadBiosKey();
    if (code == key::kEnter || code == key::kEsc) break;
    // A break can arrive during the read, and without this second test it would be followed by a
    // wait or a beep.
    if (services_.break_flag != 0) break;
    if (code == key::kNone) {
      keys_.WaitForKeyboard();
      continue;
    }
    bell_.ErrorBeep();
  }

  if (panel_.MessageOnStatusLine()) {
    panel_.DrawStatusLine();
  } else {
    panel_.DrawControlPanel();
  }
  macro.SettleError();
}

void MessageDisplay::ShowMessageNo(int msg_no) {
  builder_.PushEmptyText();
  builder_.AppendMessage(msg_no);
  ShowMessage();
}

void MessageDisplay::ReportError(int16_t& err_no) {
  if (err_no == kOutOfMemoryErr) {
    out_of_memory_->GiveBack(err_no);
    // GiveBack works on the caller's error word, so a changed value here means that no message is
    // shown.
    if (err_no == kOutOfMemoryErr) {
      ShowMessageNo(kOutOfMemoryMsg);
      out_of_memory_->OfferSave();
      err_no = 0;
    }
    return;
  }
  builder_.PushEmptyText();
  builder_.AppendErrorText(err_no);
  ShowMessage();
}

}  // namespace sheetrun::screen
