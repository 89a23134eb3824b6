#pragma once
// Parallel printers that keep the bytes they are sent; a test sets the status a port reports
// (out of paper, not selected) to drive the print layer's error paths.
#include <array>
#include <vector>

#include "host/Printer.h"

namespace sheetrun::host {

class MemoryPrinter : public ParallelPrinter {
 public:
  static constexpr int kPorts = 2;
  static constexpr uint8_t kReady = kPrinterSelected | kPrinterNotBusy;

  uint8_t Initialise(int port) override { return Status(port); }
  uint8_t Status(int port) override {
    return Valid(port) ? ports_[port].status : uint8_t{kPrinterTimeOut};
  }
  uint8_t WriteByte(int port, uint8_t byte) override {
    if (!Valid(port)) return uint8_t{kPrinterTimeOut};
    Port& p = ports_[port];
    if (p.status == kReady) p.bytes.push_back(byte);
    return p.status;
  }
  void EndJob(int port) override {
    if (Valid(port)) ++ports_[port].jobs;
  }

  void SetStatus(int port, uint8_t status) {
    if (Valid(port)) ports_[port].status = status;
  }
  const std::vector<uint8_t>& Bytes(int port) const { return ports_[Valid(port) ? port : 0].bytes; }
  int JobsEnded(int port) const { return ports_[Valid(port) ? port : 0].jobs; }

 private:
  struct Port {
    uint8_t status = kReady;
    std::vector<uint8_t> bytes;
    int jobs = 0;
  };
  static bool Valid(int port) { return port >= 0 && port < kPorts; }

  std::array<Port, kPorts> ports_;
};

}  // namespace sheetrun::host
