#include "host/linux/LinuxBreakSignal.h"

#include "host/linux/FatalSignals.h"

namespace sheetrun::host {
namespace {

// The one mutable value at namespace scope: a signal handler cannot reach an object, and
// sig_atomic_t is the only type it may write. Only OnBreak sets it; TakeBreak clears it.
volatile sig_atomic_t break_raised = 0;

void OnBreak(int) {
  break_raised = 1;
}

void Restore(int signal_number, const struct sigaction& previous) {
  if (previous.sa_handler == SIG_DFL) {
    // As the default, but the terminal is restored before the program ends.
    struct sigaction action {};
    action.sa_handler = &FatalSignals::Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER | SA_RESETHAND;
    sigaction(signal_number, &action, nullptr);
  } else {
    sigaction(signal_number, &previous, nullptr);
  }
}

}  // namespace

LinuxBreakSignal::~LinuxBreakSignal() {
  if (installed_) Remove();
}

void LinuxBreakSignal::Install() {
  if (installed_) return;
  struct sigaction action {};
  action.sa_handler = &OnBreak;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  break_raised = 0;
  sigaction(SIGINT, &action, &previous_interrupt_);
  sigaction(SIGQUIT, &action, &previous_quit_);
  installed_ = true;
}

void LinuxBreakSignal::Remove() {
  if (!installed_) return;
  installed_ = false;
  Restore(SIGINT, previous_interrupt_);
  Restore(SIGQUIT, previous_quit_);
  break_raised = 0;
}

bool LinuxBreakSignal::TakeBreak() {
  if (!installed_ || break_raised == 0) return false;
  break_raised = 0;
  return true;
}

}  // namespace sheetrun::host
