#pragma once
// A pseudo-terminal for driving the terminal front end without a person: the program's side is
// handed to a Terminal (TerminalPorts), and this side types keys into it and collects, on a
// thread of its own so that the program never waits for a reader, every byte the program sends.
// Used by the tests and the benchmarks that count what a screen change costs.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace sheetrun::host {

class PseudoTerminal {
 public:
  PseudoTerminal(int rows, int columns);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Ok() const { return program_fd_ >= 0; }
  // The program's side (the terminal device).
  int ProgramFd() const { return program_fd_; }
  // Changes the size the terminal reports. The program learns of it by SIGWINCH, which only a
  // controlling terminal sends: the caller raises it.
  void Resize(int rows, int columns);
  // Keys as the terminal sends them.
  void Type(std::string_view bytes);
  // What the program sent since the last call, once nothing more has come for quiet_ms.
  std::string TakeOutput(int quiet_ms = 40);
  // Every byte the program has sent so far.
  size_t BytesSent() const { return bytes_sent_; }

 private:
  void Read();

  int user_fd_ = -1;
  int program_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;
  std::atomic<size_t> bytes_sent_{0};
};

}  // namespace sheetrun::host
