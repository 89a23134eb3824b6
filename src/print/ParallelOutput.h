#pragma once
// A parallel printer through the printer service: its readiness is asked before each text and
// after a byte that timed out, with the waits of a printer that is busy or just coming on line.
#include "host/Printer.h"
#include "print/PrintOutput.h"

namespace sheetrun::print {

class ParallelOutput : public PrintOutput {
 public:
  static constexpr int kErrorRetryMs = 1000;
  static constexpr int kBusyRetryMs = 100;
  static constexpr int kBusyRetries = 300;

  ParallelOutput(host::ParallelPrinter& printers, int port, PrintWaits& waits)
      : printers_(printers), port_(port), waits_(waits) {}

  bool Send(std::string_view bytes) override;
  bool Ready() override;
  bool Close() override;

  // The status byte says time-out, I/O error, out of paper, or not selected.
  static bool IsError(uint8_t status);

 private:
  bool PrinterReady();

  host::ParallelPrinter& printers_;
  int port_;
  PrintWaits& waits_;
  bool sent_ = false;
};

}  // namespace sheetrun::print
