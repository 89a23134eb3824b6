#pragma once
// SystemShell: the worksheet application steps aside for the command interpreter and comes back
// to the same worksheet. The System item of the main menu runs the interpreter interactively;
// the macro command that runs a DOS command passes its text, which runs as one command line
// ($SHELL -c TEXT on Linux). A text that is "COMMAND.COM" in any case is the interactive one.
//
// Before: the screen is put back as the end of the program leaves it (normal colour, cleared
// when the program had drawn its own, the cursor at the top left), and for the interactive
// interpreter "Type EXIT [Enter] to return to " and AppName is shown above its prompt. While the
// child runs, breaks are the child's (the host keeps Ctrl+C and Ctrl+\ from the program); a break
// typed meanwhile is dropped. After: the display is detected again (the child may have changed
// the screen), the colour and the cursor come back and the whole screen is redrawn at the size
// the terminal has now. The worksheet, its files and reservations stay as they were; the cell
// store is not swapped out, since the child does not share this program's memory on this host.
#include <functional>
#include <string>
#include <string_view>

#include "cells/TextBuilder.h"
#include "host/CommandShell.h"
#include "screen/MessageSink.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "start/EndProgram.h"

namespace sheetrun::start {

class SystemShell {
 public:
  static constexpr int kReturnNoticeMsg = 9;   // "Type EXIT [Enter] to return to "
  static constexpr int kUnableToLoadMsg = 10;  // "Error -- Unable to load file"
  static constexpr const char* kInterpreterName = "COMMAND.COM";

  struct Parts {
    host::CommandShell& shell;
    screen::Video& video;
    screen::VideoServices& services;
    cells::TextBuilder& text;
    const EndProgram& end;  // whether the program has drawn its own screen
    std::string app_name;
  };

  explicit SystemShell(Parts parts) : p_(std::move(parts)) {}

  // Messages go here once the worksheet screen exists (the panel's message routine).
  void SetMessages(screen::MessageSink& messages) { messages_ = &messages; }
  // RedrawScreen of the worksheet display.
  void SetRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

  // The System item: the interactive interpreter.
  void RunInteractive() { Run(""); }
  // One command line; an empty text or "COMMAND.COM" is the interactive interpreter.
  void RunCommand(std::string_view text) { Run(text); }

  // What the last run answered: the command's exit status, or CommandShell::kCouldNotStart.
  int LastStatus() const { return last_status_; }

 private:
  void Run(std::string_view text);
  void StepAside(bool interactive, const std::string& notice);
  void ComeBack(uint8_t normal_colour);

  Parts p_;
  screen::MessageSink* messages_ = nullptr;
  std::function<void()> redraw_;
  int last_status_ = 0;
};

}  // namespace sheetrun::start
