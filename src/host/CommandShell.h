#pragma once
// The command interpreter: the terminal is handed over and taken back.
#include <string>

namespace sheetrun::host {

class CommandShell {
 public:
  // What Run answers when the interpreter could not be started at all, as opposed to a command
  // that ran and failed (its own exit status, 0 to 255, or 128 + the signal that ended it).
  static constexpr int kCouldNotStart = -1;

  virtual ~CommandShell() = default;
  // Runs one command line, or an interactive interpreter when the command is empty. `notice` is a
  // line shown to the user once the terminal is theirs (empty: none). While the child runs, a
  // Ctrl+C or Ctrl+\ typed is the child's: it never reaches the program as a break, and never
  // ends it.
  virtual int Run(const std::string& command, const std::string& notice) = 0;
};

}  // namespace sheetrun::host
