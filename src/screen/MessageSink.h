#pragma once
// Where start-up, the path checks and the critical-error handler show their messages: the top
// temporary string of the text builder is the message. The prompt layer's message routine takes
// this place once it exists; until then StartupMessages shows them.
namespace sheetrun::screen {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows the top temporary string as one message line and pops it.
  virtual void ShowMessage() = 0;
};

}  // namespace sheetrun::screen
