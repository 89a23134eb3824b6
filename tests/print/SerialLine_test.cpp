// A pseudo-terminal pair stands for the serial printer: the print layer's side is the line
// COM1 leads to, the test's side is the printer. The line's speed and stop bits are read back
// with termios on the printer's side (parity and character size from what the line driver was
// given, since a pseudo-terminal keeps none), an XOFF from the printer holds the output until its
// XON, and a whole print from the runner arrives on the line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

#include "host/linux/LinuxClock.h"
#include "host/linux/LinuxSerialPort.h"
#include "print/PrintRun.h"
#include "print/SerialOutput.h"

namespace sheetrun::print_test {
namespace {

class PseudoLine {
 public:
  PseudoLine() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
      const char* name = ptsname(master_);
      if (name != nullptr) slave_ = name;
    }
  }
  ~PseudoLine() {
    if (master_ >= 0) close(master_);
  }
  bool Ready() const { return master_ >= 0 && !slave_.empty(); }
  const std::string& Path() const { return slave_; }
  termios Settings() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }
  void Send(char byte) { ASSERT_EQ(write(master_, &byte, 1), 1); }
  // What arrives within `ms`, up to `count` bytes.
  std::string Receive(size_t count, int ms) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) != 1 || (p.revents & POLLIN) == 0) break;
      char buffer[256];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }

 private:
  int master_ = -1;
  std::string slave_;
};

TEST(SerialLine, TheLineIsSetUpWithTheSpeedParityDataAndStopBitsAsked) {
  PseudoLine line;
  if (!line.Ready()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  host::LinuxSerialPort port({line.Path(), ""});
  struct Case {
    host::SerialSettings settings;
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;  // PARENB, PARODD and CMSPAR as they must be
    bool two_stop;
  };
  const Case cases[] = {
      {{1200, 'E', 7, 1}, B1200, CS7, PARENB, false},
      {{9600, 'N', 8, 2}, B9600, CS8, 0, true},
      {{2400, 'O', 8, 3}, B2400, CS8, PARENB | PARODD, true},
      {{19200, 'M', 7, 1}, B19200, CS7, PARENB | PARODD | CMSPAR, false},
      {{110, 'S', 5, 1}, B110, CS5, PARENB | CMSPAR, false},
  };
  for (const Case& c : cases) {
    // What the line is given: a pseudo-terminal keeps no parity or character size of its own,
    // so those are read from the settings handed to the line driver.
    termios asked{};
    ASSERT_TRUE(host::ApplyLineSettings(c.settings, asked));
    EXPECT_EQ(asked.c_cflag & CSIZE, c.size) << c.settings.baud;
    EXPECT_EQ(asked.c_cflag & (PARENB | PARODD | CMSPAR), c.parity) << c.settings.baud;
    // What the printer's side of the line sees.
    ASSERT_TRUE(port.Open(0, c.settings)) << c.settings.baud;
    const termios t = line.Settings();
    EXPECT_EQ(cfgetospeed(&t), c.speed) << c.settings.baud;
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop) << c.settings.baud;
    // Flow control is the print layer's: the line driver must not swallow XON and XOFF.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    port.Close();
  }
  EXPECT_FALSE(port.Open(1, {}));                  // no device for COM2
  EXPECT_FALSE(port.Open(0, {75136, 'N', 8, 1}));  // no speed of the PC
}

TEST(SerialLine, AnXoffFromThePrinterHoldsTheOutputUntilItsXon) {
  PseudoLine line;
  if (!line.Ready()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  host::LinuxSerialPort port({line.Path(), ""});
  ASSERT_TRUE(port.Open(0, {9600, 'N', 8, 1}));
  host::LinuxClock clock;
  print::PrintWaits waits(clock, [] { return false; });
  print::SerialOutput output(port, waits);
  ASSERT_TRUE(output.Send("ab"));
  EXPECT_EQ(line.Receive(2, 2000), "ab");

  line.Send(print::SerialOutput::kXoff);
  auto sent = std::async(std::launch::async, [&] { return output.Send("HELD"); });
  EXPECT_EQ(line.Receive(4, 400), "") << "bytes went while the printer held the line";
  line.Send(print::SerialOutput::kXon);
  EXPECT_EQ(line.Receive(4, 3000), "HELD");
  EXPECT_TRUE(sent.get());
}

class SerialPrint : public PrintRun {};

TEST_F(SerialPrint, ARunPrintingToCom1SendsTheReportDownTheLine) {
  PseudoLine line;
  if (!line.Ready()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  Make(
      "A1: 'Serial\nB1: 7\nset printer = \"COM1: 4800,E,7,1,ASC,LF\"\nset print-range = A1..B1\n"
      "set print-unformatted = yes\nset print-left-margin = 0\nset print-line-feed = yes\n");
  auto printed = std::async(std::launch::async, [&] { return line.Receive(19, 10000); });
  Run("/PPGQ", {"--serial", "COM1=" + line.Path()});
  EXPECT_EQ(printed.get(), "Serial          7\r\n");
}

}  // namespace
}  // namespace sheetrun::print_test
