/*
 * Opens both ends of a pseudo-terminal and drains the user end on a thread. Read appends to
 * output_ under mutex_ and signals arrived_, on which TakeOutput waits; Type writes to the same
 * end from the caller's thread. The destructor must stop and join the thread before it closes the
 * descriptors that Read polls.
 */
#include "host/linux/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace sheetrun::host {

PseudoTerminal::PseudoTerminal(int rows, int columns) {
  user_fd_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (user_fd_ < 0 || grantpt(user_fd_) != 0 || unlockpt(user_fd_) != 0) return;
  const char* name = ptsname(user_fd_);
  if (name == nullptr) return;
  // While this end stays open the user end reports no hangup, which would make Read return.
  program_fd_ = open(name, O_RDWR | O_NOCTTY);
  if (program_fd_ < 0) return;
  Resize(rows, columns);
  if (pipe(stop_pipe_) != 0) {
    close(program_fd_);
    // Ok() looks at program_fd_ alone, so resetting it is what reports the failed pipe.
    program_fd_ = -1;
    return;
  }
  reader_ = std::thread([this] { Read(); });
}

PseudoTerminal::~PseudoTerminal() {
  if (reader_.joinable()) {
    char stop = 0;
    (void)!write(stop_pipe_[1], &stop, 1);
    reader_.join();
  }
  for (int fd : {program_fd_, user_fd_, stop_pipe_[0], stop_pipe_[1]}) {
    if (fd >= 0) close(fd);
  }
}

void PseudoTerminal::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(user_fd_, TIOCSWINSZ, &size);
}

void PseudoTerminal::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(user_fd_, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void PseudoTerminal::Read() {
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{user_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    ssize_t got = read(user_fd_, buffer, sizeof buffer);
    if (got <= 0) return;
    {
      std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<size_t>(got));
    }
    bytes_sent_ += static_cast<size_t>(got);
    arrived_.notify_all();
  }
}

std::string PseudoTerminal::TakeOutput(int quiet_ms) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Each arrival starts the quiet time afresh. With quiet_ms 40 and output at 10 and 45 ms, the
    // call returns at about 85 ms.
    size_t before = output_.size();
    arrived_.wait_for(lock, std::chrono::milliseconds(quiet_ms),
                      [&] { return output_.size() != before; });
    if (output_.size() == before) break;
  }
  std::string taken;
  taken.swap(output_);
  return taken;
}

}  // namespace sheetrun::host
