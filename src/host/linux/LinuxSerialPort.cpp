/*
 * Drives one open serial device at a time through a non-blocking descriptor, fd_, that the other
 * calls share. Open drops the previous device, checks the settings and stores the descriptor only
 * once the line is configured, so a failed Open leaves the port closed. With no port open, the
 * queries and SendByte return false and Read returns 0.
 */
#include "host/linux/LinuxSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace sheetrun::host {

unsigned SerialSpeedConstant(int baud) {
  switch (baud) {
    case 110:
      return B110;
    case 150:
      return B150;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    default:
      return 0;
  }
}

bool ApplyLineSettings(const SerialSettings& settings, termios& t) {
  const speed_t speed = SerialSpeedConstant(settings.baud);
  if (speed == 0 || settings.data_bits < 5 || settings.data_bits > 8) return false;
  // cfmakeraw itself selects eight data bits without parity, so it has to come before the size and
  // parity are set.
  cfmakeraw(&t);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD;
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  // The range check above keeps the index within 0 to 3: 7 data bits give index 2, CS7.
  t.c_cflag |= kSizes[settings.data_bits - 5];
  switch (settings.parity) {
    case 'E':
      t.c_cflag |= PARENB;
      break;
    case 'O':
      t.c_cflag |= PARENB | PARODD;
      break;
    case 'M':
      // With CMSPAR the parity bit is constant: mark with PARODD, space without it.
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case 'S':
      t.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      break;
  }
  // One and a half stop bits is what a UART sends for "two" at five data bits; termios knows
  // only one or two.
  if (settings.stop_bits != 1) t.c_cflag |= CSTOPB;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  return true;
}

bool LinuxSerialPort::Open(int port, const SerialSettings& settings) {
  Close();
  if (port < 0 || port >= kPorts || devices_[static_cast<size_t>(port)].empty()) return false;
  const speed_t speed = SerialSpeedConstant(settings.baud);
  if (speed == 0 || settings.data_bits < 5 || settings.data_bits > 8) return false;
  // O_NONBLOCK keeps open from waiting for a carrier, and O_NOCTTY keeps the line from becoming
  // the controlling terminal.
  const int fd =
      open(devices_[static_cast<size_t>(port)].c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  termios t{};
  if (!isatty(fd) || tcgetattr(fd, &t) != 0) {
    close(fd);
    return false;
  }
  if (!ApplyLineSettings(settings, t)) {
    close(fd);
    return false;
  }
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    close(fd);
    return false;
  }
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);  // a line without modem control lines has none to raise
  fd_ = fd;
  return true;
}

void LinuxSerialPort::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool LinuxSerialPort::PeerReady() {
  if (fd_ < 0) return false;
  int lines = 0;
  // A device that cannot report its modem lines counts as ready, so it does not hold up a wait for
  // the peer.
  if (ioctl(fd_, TIOCMGET, &lines) != 0) return true;
  return (lines & (TIOCM_CTS | TIOCM_DSR)) != 0;
}

bool LinuxSerialPort::TransmitterEmpty() {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0;
}

bool LinuxSerialPort::SendByte(uint8_t byte) {
  if (fd_ < 0) return false;
  for (;;) {
    const ssize_t n = write(fd_, &byte, 1);
    if (n == 1) return true;
    // Only an interrupted write is tried again; a full output queue fails at once, as the
    // descriptor does not block.
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

int LinuxSerialPort::Read(std::span<uint8_t> buffer) {
  if (fd_ < 0 || buffer.empty()) return 0;
  const ssize_t n = read(fd_, buffer.data(), buffer.size());
  // Nothing received yet and a read error both come back as 0.
  return n > 0 ? static_cast<int>(n) : 0;
}

}  // namespace sheetrun::host
