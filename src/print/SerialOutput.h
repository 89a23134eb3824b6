#pragma once
// A serial printer on a line that is already open: each byte waits for the peer's CTS or DSR
// and for the transmitter, and a received XOFF holds the output until XON. Every wait has its
// time-out (twenty passes of a second) and Ctrl+Break ends it; the line's bytes that are not XON
// or XOFF are dropped. An XOFF that came in while nothing was being sent still holds the next
// text: the printer's buffer is full whether or not a byte was on its way.
#include "host/Printer.h"
#include "print/PrintOutput.h"

namespace sheetrun::print {

class SerialOutput : public PrintOutput {
 public:
  static constexpr uint8_t kXon = 0x11;
  static constexpr uint8_t kXoff = 0x13;
  static constexpr int kPasses = 20;
  static constexpr int kPassPauseMs = 1000;
  static constexpr int kXonPollMs = 10;

  SerialOutput(host::SerialPort& serial, PrintWaits& waits) : serial_(serial), waits_(waits) {}

  bool Send(std::string_view bytes) override;
  bool Close() override;

 private:
  // Takes what the peer sent; true while the output is held by an XOFF.
  void TakeReceived();
  bool WaitForXon();
  bool WaitFor(bool (host::SerialPort::*ready)());
  bool SendByte(uint8_t byte);

  host::SerialPort& serial_;
  PrintWaits& waits_;
  bool held_ = false;
};

}  // namespace sheetrun::print
