#pragma once
// Serial ports that keep what is sent; a test queues what the peer sends back (XON/XOFF) and can
// make the peer hold the line so that writes time out.
#include <deque>
#include <set>
#include <vector>

#include "host/Printer.h"

namespace sheetrun::host {

class MemorySerialPort : public SerialPort {
 public:
  MemorySerialPort() : present_{0, 1} {}

  bool Open(int port, const SerialSettings& settings) override {
    if (!present_.contains(port)) return false;
    open_port_ = port;
    settings_ = settings;
    return true;
  }
  void Close() override { open_port_ = -1; }
  int Write(std::span<const uint8_t> bytes, int timeout_ms) override {
    if (open_port_ < 0) return 0;
    size_t count = bytes.size();
    if (accept_limit_ >= 0 && count > static_cast<size_t>(accept_limit_)) count = accept_limit_;
    sent_.insert(sent_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
    if (accept_limit_ >= 0) accept_limit_ -= static_cast<int>(count);
    return static_cast<int>(count);
  }
  int Read(std::span<uint8_t> buffer) override {
    size_t count = 0;
    while (count < buffer.size() && !incoming_.empty()) {
      buffer[count++] = incoming_.front();
      incoming_.pop_front();
    }
    return static_cast<int>(count);
  }

  void SetPresent(std::set<int> ports) { present_ = std::move(ports); }
  int OpenPort() const { return open_port_; }
  const SerialSettings& Settings() const { return settings_; }
  const std::vector<uint8_t>& Sent() const { return sent_; }
  void PeerSends(uint8_t byte) { incoming_.push_back(byte); }
  // The peer takes only so many more bytes (-1: no limit), as when it holds the line.
  void SetAcceptLimit(int bytes) { accept_limit_ = bytes; }

 private:
  std::set<int> present_;
  int open_port_ = -1;
  SerialSettings settings_;
  std::vector<uint8_t> sent_;
  std::deque<uint8_t> incoming_;
  int accept_limit_ = -1;
};

}  // namespace sheetrun::host
