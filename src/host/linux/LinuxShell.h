#pragma once
// The command interpreter on Linux: $SHELL (else /bin/sh), interactive or with "-c" and one command
// line. In a terminal the terminal is handed over while it runs and taken back afterwards; a
// headless run has no terminal and lets the child use the standard input and output it has.
//
// As system(3) does, the program ignores Ctrl+C and Ctrl+\ itself while the child runs: they are
// the child's to act on, so a break typed in the shell never ends the application with its
// unsaved work. The child starts with both at their defaults.
#include "host/CommandShell.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {

class LinuxShell : public CommandShell {
 public:
  // terminal: null for a run without one.
  explicit LinuxShell(Terminal* terminal) : terminal_(terminal) {}
  int Run(const std::string& command, const std::string& notice) override;

 private:
  Terminal* terminal_;
};

}  // namespace sheetrun::host
