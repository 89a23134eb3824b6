#pragma once
// Where the PC's printer ports lead on this machine: each parallel port to a queue of the print
// spooler (through its `lp` client) or to a file the output is added to, each serial port to a
// serial device. The runner fills this from its options and environment.
#include <array>
#include <optional>
#include <string>

namespace sheetrun::host {

struct PrinterRoutes {
  static constexpr int kParallelPorts = 4;  // LPT1 (PRN) to LPT4
  static constexpr int kSerialPorts = 2;    // COM1, COM2

  // A spooler queue per parallel port; empty: the spooler's own default destination.
  std::array<std::optional<std::string>, kParallelPorts> queue;
  // A file per parallel port that takes the output when no spooler is installed, or when the port
  // names no queue of its own. Jobs are added at its end, as pages come out of a printer.
  std::array<std::string, kParallelPorts> file;
  std::array<std::string, kSerialPorts> serial_device{"/dev/ttyS0", "/dev/ttyS1"};
  // The spooler's client; looked up along PATH.
  std::string spooler_client = "lp";
};

}  // namespace sheetrun::host
