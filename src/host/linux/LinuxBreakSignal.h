#pragma once
// Ctrl+Break on Linux: SIGINT (Ctrl+C in the terminal, or kill -INT) and SIGQUIT (Ctrl+\, the
// key for Ctrl+Break where Ctrl+C is kept by the terminal for copying) while installed. When
// removed, both end the program as usual, the terminal restored first.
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
  struct sigaction previous_interrupt_ {};
  struct sigaction previous_quit_ {};
};

}  // namespace sheetrun::host
