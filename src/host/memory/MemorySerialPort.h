#pragma once
// Serial ports that keep what is sent; a test queues what the peer sends back (XON/XOFF), drops
// the peer's modem lines, or lets the line take only so many bytes, as a peer that holds it.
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
    ++opens_;
    return true;
  }
  void Close() override { open_port_ = -1; }
  bool PeerReady() override { return peer_ready_; }
  bool TransmitterEmpty() override { return accept_limit_ != 0; }
  bool SendByte(uint8_t byte) override {
    if (open_port_ < 0 || accept_limit_ == 0) return false;
    sent_.push_back(byte);
    if (accept_limit_ > 0) --accept_limit_;
    // What the peer answers once it has seen so many bytes.
    while (!replies_.empty() && replies_.front().after <= sent_.size()) {
      incoming_.push_back(replies_.front().byte);
      replies_.pop_front();
    }
    return true;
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
  int Opens() const { return opens_; }
  const SerialSettings& Settings() const { return settings_; }
  const std::vector<uint8_t>& Sent() const { return sent_; }
  void PeerSends(uint8_t byte) { incoming_.push_back(byte); }
  // The peer sends `byte` once `after` bytes in all have been sent to it.
  void PeerSendsAfter(size_t after, uint8_t byte) { replies_.push_back({after, byte}); }
  void SetPeerReady(bool ready) { peer_ready_ = ready; }
  // The line takes only so many more bytes (-1: no limit), as when the peer holds it.
  void SetAcceptLimit(int bytes) { accept_limit_ = bytes; }

 private:
  struct Reply {
    size_t after;
    uint8_t byte;
  };
  std::set<int> present_;
  int open_port_ = -1;
  int opens_ = 0;
  SerialSettings settings_;
  std::vector<uint8_t> sent_;
  std::deque<uint8_t> incoming_;
  std::deque<Reply> replies_;
  bool peer_ready_ = true;
  int accept_limit_ = -1;
};

}  // namespace sheetrun::host
