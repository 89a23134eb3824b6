#include "start/EndProgram.h"

#include <exception>

namespace sheetrun::start {

void EndProgram::End(int exit_code) {
  // An end from inside the end (an exit action that fails and ends) only unwinds, with the code
  // of the first.
  if (ending_) throw ProgramEnd{exit_code_};
  ending_ = true;
  exit_code_ = exit_code;
  if (before_end_) before_end_();
  video_.colours.Set(screen::kNormalText, 0x07);
  if (screen_drawn) video_.ClearScreen();
  video_.ShowCursor();
  video_.state.row = 1;
  video_.state.column = 1;
  video_.PlaceCursor();
  video_.Flush();
  services_.RemoveBreakHandler();
  opener_.CloseAll();
  for (const auto& closer : file_closers_) closer();
  for (auto action = exit_actions_.rbegin(); action != exit_actions_.rend(); ++action) {
    // One failing clean-up must not keep the others from running.
    try {
      (*action)();
    } catch (const ProgramEnd&) {
    } catch (const std::exception&) {
    }
  }
  throw ProgramEnd{exit_code_};
}

}  // namespace sheetrun::start
