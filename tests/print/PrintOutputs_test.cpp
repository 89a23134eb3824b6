// The outputs' waits: a serial printer held by XOFF until XON (also when the XOFF came between
// two texts), a hold that never ends timing out, Ctrl+Break ending a wait, and a parallel printer
// that is busy for a while, out of paper, or refuses the job at its end.
#include <gtest/gtest.h>

#include <string>

#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryPrinter.h"
#include "host/memory/MemorySerialPort.h"
#include "print/ParallelOutput.h"
#include "print/SerialOutput.h"

namespace sheetrun::print {
namespace {

class Outputs : public ::testing::Test {
 protected:
  std::string Sent() const { return {serial.Sent().begin(), serial.Sent().end()}; }
  std::string Printed(int port) const {
    return {printers.Bytes(port).begin(), printers.Bytes(port).end()};
  }

  host::MemoryClock clock;
  host::MemorySerialPort serial;
  host::MemoryPrinter printers;
  int breaks_after_ms = -1;  // Ctrl+Break once the clock has run this long
  PrintWaits waits{
      clock,
      [this] { return breaks_after_ms >= 0 && clock.MonotonicMilliseconds() >= breaks_after_ms; }};
};

TEST_F(Outputs, AnXoffHoldsTheLineUntilXonAndAPendingOneHoldsTheNextText) {
  ASSERT_TRUE(serial.Open(0, {}));
  serial.PeerSendsAfter(2, SerialOutput::kXoff);
  serial.PeerSendsAfter(2, 'x');  // other bytes of the peer are dropped
  // The peer lets go after a while: XON arrives in the ring while the output waits.
  bool released = false;
  PrintWaits releasing(clock, [&] {
    if (!released && clock.MonotonicMilliseconds() >= 3000) {
      serial.PeerSends(SerialOutput::kXon);
      released = true;
    }
    return false;
  });
  SerialOutput held(serial, releasing);
  ASSERT_TRUE(held.Send("abcd"));
  EXPECT_EQ(Sent(), "abcd");
  EXPECT_GE(clock.MonotonicMilliseconds(), 3000);

  // An XOFF that comes while nothing is sent still holds the next text until XON, and then
  // it goes whole.
  serial.PeerSends(SerialOutput::kXoff);
  const int64_t before = clock.MonotonicMilliseconds();
  released = false;
  PrintWaits later(clock, [&] {
    if (!released && clock.MonotonicMilliseconds() >= before + 500) {
      EXPECT_EQ(Sent(), "abcd");  // nothing went while the peer held the line
      serial.PeerSends(SerialOutput::kXon);
      released = true;
    }
    return false;
  });
  SerialOutput next(serial, later);
  ASSERT_TRUE(next.Send("ef"));
  EXPECT_EQ(Sent(), "abcdef");
}

TEST_F(Outputs, AHoldThatNeverEndsTimesOutAndCtrlBreakEndsItSooner) {
  ASSERT_TRUE(serial.Open(1, {}));
  serial.PeerSends(SerialOutput::kXoff);
  SerialOutput out(serial, waits);
  EXPECT_FALSE(out.Send("a"));
  EXPECT_EQ(Sent(), "");
  EXPECT_GE(clock.MonotonicMilliseconds(), 20000);

  // A peer that never raises CTS or DSR: the byte waits twenty passes, or until Ctrl+Break.
  serial.PeerSends(SerialOutput::kXon);
  serial.SetPeerReady(false);
  breaks_after_ms = static_cast<int>(clock.MonotonicMilliseconds()) + 2500;
  const int64_t start = clock.MonotonicMilliseconds();
  EXPECT_FALSE(out.Send("b"));
  EXPECT_LT(clock.MonotonicMilliseconds() - start, 4000);
  EXPECT_EQ(Sent(), "");
}

TEST_F(Outputs, AParallelPrinterIsWaitedForWhileBusyAndResetWhenOutOfPaper) {
  printers.SetStatus(0, host::kPrinterSelected);  // busy
  PrintWaits freeing(clock, [&] {
    if (clock.MonotonicMilliseconds() >= 2000) printers.SetStatus(0, host::ParallelPrinter::kReady);
    return false;
  });
  ParallelOutput busy(printers, 0, freeing);
  ASSERT_TRUE(busy.Send("ok"));
  EXPECT_EQ(Printed(0), "ok");
  EXPECT_TRUE(busy.Close());

  printers.SetStatus(1, host::kPrinterSelected | host::kPrinterOutOfPaper);
  ParallelOutput empty(printers, 1, waits);
  EXPECT_FALSE(empty.Send("lost"));
  EXPECT_EQ(printers.Resets(1), 1);
  EXPECT_EQ(Printed(1), "");
}

}  // namespace
}  // namespace sheetrun::print
