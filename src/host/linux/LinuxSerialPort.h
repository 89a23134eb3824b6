#pragma once
// The serial ports until the termios connection exists: no port is there.
#include "host/Printer.h"

namespace sheetrun::host {

class LinuxSerialPort : public SerialPort {
 public:
  bool Open(int, const SerialSettings&) override { return false; }
  void Close() override {}
  int Write(std::span<const uint8_t>, int) override { return 0; }
  int Read(std::span<uint8_t>) override { return 0; }
};

}  // namespace sheetrun::host
