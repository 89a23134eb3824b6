/*
 * Builds each message on the run's shared text stack and then has the current message sink show
 * it. The text must be complete before ShowMessage is called, since the sink is given no text of
 * its own.
 */
#pragma once
// The program-file code's messages, shown through the message routine of the run.
#include <string_view>

#include "cells/TextBuilder.h"
#include "screen/MessageSink.h"
#include "start/FileErrorText.h"
#include "start/OvrMessages.h"

namespace sheetrun::app {

class OvrMessageLine : public start::OvrMessages {
 public:
  OvrMessageLine(cells::TextBuilder& text, screen::MessageSink& messages)
      : text_(text), messages_(&messages) {}
  // The sink is held by pointer so that it can be exchanged during a run; the new one must outlive
  // its use here.
  void SetMessageDisplay(screen::MessageSink& messages) { messages_ = &messages; }

  void ShowMessage(int msg_no, std::string_view name) override {
    text_.PushEmptyText();
    text_.AppendMessage(msg_no);
    text_.AppendBytes(name);
    messages_->ShowMessage();
  }
  void ShowErrorText(int err_no, std::string_view name) override {
    text_.PushEmptyText();
    text_.AppendErrorText(err_no);
    text_.AppendColonBlank();
    text_.AppendBytes(name);
    messages_->ShowMessage();
  }
  // A new FileErrors for each call keeps an earlier error out of this message.
  void ShowFileError(host::DosError error) override {
    start::FileErrors errors;
    errors.Record(error);
    errors.ShowFileErrorText(text_, *messages_);
  }
  void ShowStatus(int msg_no) override {
    text_.PushEmptyText();
    text_.AppendMessage(msg_no);
    messages_->ShowMessage();
  }
  void RedrawMessageArea() override {}

 private:
  cells::TextBuilder& text_;
  screen::MessageSink* messages_;
};

}  // namespace sheetrun::app
