#pragma once
// A fatal signal must not leave the user's terminal in curses mode: the handler leaves curses and
// then lets the signal take its default course.
namespace sheetrun::host {

class FatalSignals {
 public:
  // SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, and SIGINT and SIGQUIT when nothing else
  // handles them.
  static void Install();
  // The handler itself, also given to SIGINT and SIGQUIT when the break handler is removed.
  static void Handler(int signal_number);
};

}  // namespace sheetrun::host
