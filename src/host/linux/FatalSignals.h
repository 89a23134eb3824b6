#pragma once
// A fatal signal must not leave the user's terminal in curses mode: the handler leaves curses and
// then lets the signal take its default course.
namespace sheetrun::host {

class FatalSignals {
 public:
  // SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, and SIGINT when nothing else
  // handles it.
  static void Install();
  // The handler itself, also given to SIGINT when the break handler is removed.
  static void Handler(int signal_number);
};

}  // namespace sheetrun::host
