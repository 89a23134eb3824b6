#pragma once
// Ctrl+Break on Linux: SIGINT (Ctrl+C in the terminal, or kill -INT) while installed. When
// removed, SIGINT ends the program as usual, the terminal restored first.
#include <signal.h>

#include "host/BreakSignal.h"

namespace sheetrun::host {

class LinuxBreakSignal : public BreakSignal {
 public:
  LinuxBreakSignal() = default;
  ~LinuxBreakSignal() override;
  LinuxBreakSignal(const LinuxBreakSignal&) = delete;
  LinuxBreakSignal& operator=(const LinuxBreakSignal&) = delete;

  void Install() override;
  void Remove() override;
  bool TakeBreak() override;

 private:
  bool installed_ = false;
  struct sigaction previous_ {};
};

}  // namespace sheetrun::host
