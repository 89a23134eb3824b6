#include "host/linux/FatalSignals.h"

#include <curses.h>
#include <signal.h>
#include <term.h>

#include <initializer_list>

namespace sheetrun::host {

void FatalSignals::Handler(int signal_number) {
  // The screen leaves its colours set between updates, which curses does not know of: they are
  // reset first. endwin only writes the reset sequences; it is what every curses program does
  // here.
  if (cur_term != nullptr) {
    const char* reset = tigetstr(const_cast<char*>("sgr0"));
    if (reset != nullptr && reset != reinterpret_cast<const char*>(-1)) putp(reset);
  }
  endwin();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void FatalSignals::Install() {
  struct sigaction action {};
  action.sa_handler = &FatalSignals::Handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER | SA_RESETHAND;
  for (int signal_number : {SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
    sigaction(signal_number, &action, nullptr);
  }
  // The break keys' signals only when nothing else (the break handler) has them.
  for (int signal_number : {SIGINT, SIGQUIT}) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      sigaction(signal_number, &action, nullptr);
    }
  }
}

}  // namespace sheetrun::host
