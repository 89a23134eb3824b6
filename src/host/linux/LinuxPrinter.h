#pragma once
// The parallel ports until the print spooler connection exists: every port reports "time-out,
// I/O error", so that printing fails visibly instead of losing the output.
#include "host/Printer.h"

namespace sheetrun::host {

class LinuxPrinter : public ParallelPrinter {
 public:
  static constexpr uint8_t kNotConnected = kPrinterTimeOut | kPrinterIoError;
  uint8_t Initialise(int) override { return kNotConnected; }
  uint8_t Status(int) override { return kNotConnected; }
  uint8_t WriteByte(int, uint8_t) override { return kNotConnected; }
  void EndJob(int) override {}
};

}  // namespace sheetrun::host
