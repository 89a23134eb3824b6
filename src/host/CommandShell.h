#pragma once
// The command interpreter: the terminal is handed over and taken back.
#include <string>

namespace sheetrun::host {

class CommandShell {
 public:
  virtual ~CommandShell() = default;
  // Runs one command, or an interactive shell when the command is empty; the exit status, or -1
  // when the shell could not be started.
  virtual int Run(const std::string& command) = 0;
};

}  // namespace sheetrun::host
