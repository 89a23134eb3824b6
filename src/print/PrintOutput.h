#pragma once
// Where a print goes once its destination is open: a parallel printer, a serial printer, a DOS
// device or file opened by name, or a print file. Each sends a text's bytes unchanged and says
// whether they went; the print layer shows "Printer error" for a failure once.
#include <functional>
#include <string_view>

#include "host/Clock.h"

namespace sheetrun::print {

class PrintOutput {
 public:
  virtual ~PrintOutput() = default;
  // False when the bytes could not all be sent.
  virtual bool Send(std::string_view bytes) = 0;
  // A parallel printer before a Go: ready, or reset and not ready. The others are always ready.
  virtual bool Ready() { return true; }
  // The destination is closed; false when what was sent did not reach its end (a print file
  // that could not take its name, a job the spooler refused).
  virtual bool Close() = 0;
  // A print file gets no setup strings and no bold codes.
  virtual bool IsPrintFile() const { return false; }
};

// The waits of printing: on the millisecond clock, each ended early by Ctrl+Break.
class PrintWaits {
 public:
  PrintWaits(host::Clock& clock, std::function<bool()> break_pressed)
      : clock_(clock), break_pressed_(std::move(break_pressed)) {}

  // Waits `ms`; false when Ctrl+Break ended the wait.
  bool Pause(int ms);
  bool BreakPressed() { return break_pressed_ && break_pressed_(); }

 private:
  static constexpr int kStepMs = 50;
  host::Clock& clock_;
  std::function<bool()> break_pressed_;
};

}  // namespace sheetrun::print
