/*
 * Sends a text byte by byte, taking in what the printer sent before the first byte and after each
 * one, so that an XOFF stops the output before the next byte. held_ outlives a call, so a hold
 * carries over to the next text. A failure part way leaves the earlier bytes sent.
 */
#include "print/SerialOutput.h"

#include <array>

namespace sheetrun::print {

void SerialOutput::TakeReceived() {
  std::array<uint8_t, 64> buffer{};
  for (;;) {
    const int count = serial_.Read(buffer);
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) {
      if (buffer[static_cast<size_t>(i)] == kXoff) held_ = true;
      if (buffer[static_cast<size_t>(i)] == kXon) held_ = false;
    }
  }
}

// 20 passes of 1000 ms in polls of 10 ms make 2000 polls, about 20 seconds.
bool SerialOutput::WaitForXon() {
  const int polls = kPasses * kPassPauseMs / kXonPollMs;
  for (int n = 0; held_ && n < polls; ++n) {
    if (!waits_.Pause(kXonPollMs)) return false;
    TakeReceived();
  }
  return !held_;
}

bool SerialOutput::WaitFor(bool (host::SerialPort::*ready)()) {
  for (int pass = 0; pass < kPasses; ++pass) {
    if ((serial_.*ready)()) return true;
    if (!waits_.Pause(kPassPauseMs)) return false;
  }
  // One last look, since the line may have become ready during the final pause.
  return (serial_.*ready)();
}

bool SerialOutput::SendByte(uint8_t byte) {
  return WaitFor(&host::SerialPort::PeerReady) && WaitFor(&host::SerialPort::TransmitterEmpty) &&
         serial_.SendByte(byte);
}

bool SerialOutput::Send(std::string_view bytes) {
  if (bytes.empty()) return true;
  TakeReceived();
  if (held_ && !WaitForXon()) return false;
  for (char c : bytes) {
    if (!SendByte(static_cast<uint8_t>(c))) return false;
    TakeReceived();
    if (held_ && !WaitForXon()) return false;
  }
  return true;
}

bool SerialOutput::Close() {
  serial_.Close();
  return true;
}

}  // namespace sheetrun::print
