#pragma once
// Parallel printers that keep the bytes they are sent; a test sets the status a port reports
// (out of paper, not selected, busy) to drive the print layer's error paths.
#include <array>
#include <vector>

#include "host/Printer.h"

namespace sheetrun::host {

class MemoryPrinter : public ParallelPrinter {
 public:
  uint8_t Initialise(int port) override {
    if (Valid(port)) ++ports_[port].resets;
    return Status(port);
  }
  uint8_t Status(int port) override {
    return Valid(port) ? ports_[port].status : uint8_t{kPrinterTimeOut};
  }
  uint8_t WriteByte(int port, uint8_t byte) override {
    if (!Valid(port)) return uint8_t{kPrinterTimeOut};
    Port& p = ports_[port];
    if ((p.status & (kPrinterTimeOut | kPrinterIoError | kPrinterOutOfPaper)) == 0 &&
        (p.status & kPrinterSelected) != 0) {
      p.bytes.push_back(byte);
    }
    return p.status;
  }
  uint8_t EndJob(int port) override {
    if (Valid(port)) ++ports_[port].jobs;
    return Status(port);
  }

  void SetStatus(int port, uint8_t status) {
    if (Valid(port)) ports_[port].status = status;
  }
  const std::vector<uint8_t>& Bytes(int port) const { return ports_[Valid(port) ? port : 0].bytes; }
  int JobsEnded(int port) const { return ports_[Valid(port) ? port : 0].jobs; }
  int Resets(int port) const { return ports_[Valid(port) ? port : 0].resets; }

 private:
  struct Port {
    uint8_t status = kReady;
    std::vector<uint8_t> bytes;
    int jobs = 0;
    int resets = 0;
  };
  static bool Valid(int port) { return port >= 0 && port < kPorts; }

  std::array<Port, kPorts> ports_;
};

}  // namespace sheetrun::host
