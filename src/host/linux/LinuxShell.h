#pragma once
// The command interpreter: $SHELL (or /bin/sh), with the terminal handed over while it runs.
#include "host/CommandShell.h"
#include "host/linux/Terminal.h"

namespace sheetrun::host {

class LinuxShell : public CommandShell {
 public:
  explicit LinuxShell(Terminal& terminal) : terminal_(terminal) {}
  int Run(const std::string& command) override;

 private:
  Terminal& terminal_;
};

}  // namespace sheetrun::host
