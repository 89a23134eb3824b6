#pragma once
// The serial ports on Linux: COM1 and COM2 are serial devices (by default /dev/ttyS0 and
// /dev/ttyS1), set up with termios from the print layer's line settings: speed, parity with mark
// and space, data bits and stop bits, raw bytes both ways. XON/XOFF is the print layer's own, as
// the PC program watched the received bytes itself, so the line driver's flow control stays off;
// DTR and RTS are raised, and the peer's CTS and DSR are read back for the print layer's wait.
#include <termios.h>

#include <array>
#include <string>

#include "host/Printer.h"

namespace sheetrun::host {

class LinuxSerialPort : public SerialPort {
 public:
  explicit LinuxSerialPort(std::array<std::string, kPorts> devices = {"/dev/ttyS0", "/dev/ttyS1"})
      : devices_(std::move(devices)) {}
  ~LinuxSerialPort() override { Close(); }
  LinuxSerialPort(const LinuxSerialPort&) = delete;
  LinuxSerialPort& operator=(const LinuxSerialPort&) = delete;

  bool Open(int port, const SerialSettings& settings) override;
  void Close() override;
  bool PeerReady() override;
  bool TransmitterEmpty() override;
  bool SendByte(uint8_t byte) override;
  int Read(std::span<uint8_t> buffer) override;

 private:
  std::array<std::string, kPorts> devices_;
  int fd_ = -1;
};

// The termios speed constant of a PC serial speed; 0 for a speed the PC could not set.
unsigned SerialSpeedConstant(int baud);

// A raw line with the settings' speed, data bits, parity (mark and space too) and stop bits,
// without the line driver's flow control. False for a speed or data-bits count the PC could not
// set.
bool ApplyLineSettings(const SerialSettings& settings, termios& t);

}  // namespace sheetrun::host
