/*
 * Checks the in-memory host devices: scripted keyboard, clock, break signal, expanded memory and
 * text screen, together with the key words the BIOS helpers build. The keyboard and the clock of
 * one host share virtual time, so waiting for a key moves the clock by an exact amount that a test
 * can assert. The expanded memory tests walk through allocation, mapping and release in order,
 * because later page counts and contents depend on the earlier calls.
 */
#include "host/memory/MemoryHost.h"

#include <gtest/gtest.h>

#include "host/BiosKeys.h"

namespace sheetrun::host {
namespace {

TEST(MemoryKeyboard, ScriptPausesAndTheEnd) {
  MemoryHost host;
  MemoryKeyboard& keys = host.Keys();
  keys.Type(bios::CharacterKey('a'));
  keys.Pause(250);
  keys.Type(bios::kEnter);
  EXPECT_TRUE(keys.WaitForKey(100));
  EXPECT_EQ(keys.ReadKeyWord(), 0x1E61);
  EXPECT_FALSE(keys.KeyWaiting());
  EXPECT_EQ(keys.ReadKeyWord(), 0);
  int64_t start = host.Time().MonotonicMilliseconds();
  // True here does not mean a key is ready: the pause still has 150 ms to run. False is returned
  // once the script has nothing left, as at the end of this test.
  EXPECT_TRUE(keys.WaitForKey(100));
  EXPECT_FALSE(keys.KeyWaiting());
  // The wait ends when the pause does. The clock has moved 100 + 150 = 250 ms, not 1100.
  EXPECT_TRUE(keys.WaitForKey(1000));
  EXPECT_EQ(host.Time().MonotonicMilliseconds() - start, 250);
  EXPECT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(keys.ReadKeyWord(), 0x1C0D);
  EXPECT_FALSE(keys.WaitForKey(100));
}

TEST(MemoryKeyboard, StoredWordsComeFirstAndTheBufferIsSmall) {
  MemoryHost host;
  MemoryKeyboard& keys = host.Keys();
  keys.Type(bios::CharacterKey('x'));
  // The typed key is already queued, yet the full capacity can still be stored, so script keys
  // take no room in the buffer.
  for (int i = 0; i < MemoryKeyboard::kBufferCapacity; ++i) EXPECT_TRUE(keys.StoreKeyWord(0xFFFF));
  EXPECT_FALSE(keys.StoreKeyWord(0xFFFF));
  EXPECT_EQ(keys.ReadKeyWord(), 0xFFFF);
}

TEST(MemoryKeyboard, InsToggleFlipsTheShiftByte) {
  MemoryHost host;
  host.Keys().Type(bios::Extended(bios::kScanIns));
  host.Keys().Type(bios::Extended(bios::kScanIns));
  // The toggle happens when the key is read, not when it is typed: both keys are queued, but one
  // read sets the bit and the second clears it.
  host.Keys().ReadKeyWord();
  EXPECT_EQ(host.Keys().ShiftByte() & kInsertState, kInsertState);
  host.Keys().ReadKeyWord();
  EXPECT_EQ(host.Keys().ShiftByte() & kInsertState, 0);
}

TEST(BiosKeys, WordsAPcKeyboardGives) {
  // The high byte is the scan code and the low byte the character, so '/' is 0x35 and 0x2F. A
  // character without a key of its own, such as 0x82, has scan code 0, and function and Alt keys
  // have character 0.
  struct Case {
    uint16_t word;
    uint16_t expected;
  } cases[] = {
      {bios::CharacterKey('A'), 0x1E41},
      {bios::CharacterKey('/'), 0x352F},
      {bios::CharacterKey(3), 0x2E03},
      {bios::CharacterKey(' '), 0x3920},
      {bios::CharacterKey(0x82), 0x0082},
      {bios::CharacterKey('~'), 0x297E},
      {bios::FunctionKey(1, bios::Modifier::kNone), 0x3B00},
      {bios::FunctionKey(10, bios::Modifier::kAlt), 0x7100},
      {bios::FunctionKey(1, bios::Modifier::kShift), 0x5400},
      {bios::FunctionKey(10, bios::Modifier::kCtrl), 0x6700},
      {bios::FunctionKey(12, bios::Modifier::kShift), 0x8800},
      {*bios::AltKey('m'), 0x3200},
      {*bios::AltKey('Q'), 0x1000},
      {*bios::AltKey('0'), 0x8100},
  };
  for (const Case& c : cases) EXPECT_EQ(c.word, c.expected) << std::hex << c.expected;
  EXPECT_FALSE(bios::AltKey('!').has_value());
}

TEST(MemoryClock, AdvancesAcrossMidnightAndMonths) {
  MemoryClock clock;
  clock.Set(DateTime{1992, 2, 28, 23, 59, 59, 50});
  // One day leads to 29 February, as 1992 is a leap year, at 23:59:59.50. The remaining 600 ms
  // cross midnight into 1 March at 00:00:00.10.
  clock.Advance(86'400'000LL + 600);
  DateTime now = clock.Now();
  EXPECT_EQ(now.year, 1992);
  EXPECT_EQ(now.month, 3);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(now.second, 0);
  EXPECT_EQ(now.hundredths, 10);
}

TEST(MemoryBreakSignal, DeliversOnlyWhileInstalled) {
  MemoryBreakSignal signal;
  // Raised before Install, so it is lost and not held back for later.
  signal.Raise();
  signal.Install();
  EXPECT_FALSE(signal.TakeBreak());
  // Two breaks in a row are counted, not merged, and each TakeBreak consumes one.
  signal.Raise();
  signal.Raise();
  EXPECT_TRUE(signal.TakeBreak());
  EXPECT_TRUE(signal.TakeBreak());
  EXPECT_FALSE(signal.TakeBreak());
}

TEST(EmulatedExpandedMemory, StatusesOfTheManager) {
  EmulatedExpandedMemory none(0);
  EXPECT_FALSE(none.Present());
  int handle = 0;
  EXPECT_NE(none.Allocate(1, handle), kEmmOk);

  EmulatedExpandedMemory ems(4);
  int free_pages = 0, total_pages = 0;
  ASSERT_EQ(ems.PageCounts(free_pages, total_pages), kEmmOk);
  EXPECT_EQ(total_pages, 4);
  EXPECT_EQ(ems.Allocate(0, handle), kEmmZeroPages);
  // Five pages exceed the total of four and could never be granted. The request for two further
  // down exceeds just the one page then free, and gets a different status.
  EXPECT_EQ(ems.Allocate(5, handle), kEmmNotEnoughTotalPages);
  int first = 0, second = 0;
  ASSERT_EQ(ems.Allocate(3, first), kEmmOk);
  EXPECT_EQ(ems.Allocate(2, second), kEmmNotEnoughFreePages);
  ASSERT_EQ(ems.Allocate(1, second), kEmmOk);
  EXPECT_NE(first, second);
  // A handle with three pages has logical pages 0 to 2. The window numbers run from 0 to 3, so 4
  // is refused next.
  EXPECT_EQ(ems.Map(0, first, 3), kEmmLogicalPageOutOfRange);
  EXPECT_EQ(ems.Map(4, first, 0), kEmmPhysicalPageOutOfRange);
  EXPECT_EQ(ems.Map(0, 99, 0), kEmmInvalidHandle);
  ASSERT_EQ(ems.Map(0, first, 2), kEmmOk);
  ems.Window(0)[100] = 42;
  ASSERT_EQ(ems.Map(1, second, 0), kEmmOk);
  // Moves window 0 away from the page holding 42. The page keeps its contents while unmapped,
  // which the later mapping into window 3 confirms.
  ASSERT_EQ(ems.Map(0, second, 0), kEmmOk);
  EXPECT_EQ(ems.Window(0)[100], 0);
  ems.Window(1)[7] = 9;
  EXPECT_EQ(ems.Window(0)[7], 9);  // two windows onto one page
  ASSERT_EQ(ems.Map(3, first, 2), kEmmOk);
  EXPECT_EQ(ems.Window(3)[100], 42);
  // Window 3 still shows a page of this handle, and the release succeeds all the same.
  ASSERT_EQ(ems.Release(first), kEmmOk);
  EXPECT_EQ(ems.Release(first), kEmmInvalidHandle);
  ASSERT_EQ(ems.PageCounts(free_pages, total_pages), kEmmOk);
  // Of the four pages only the one owned by the second handle is still taken.
  EXPECT_EQ(free_pages, 3);
}

TEST(EmulatedExpandedMemory, RunsOutOfHandles) {
  EmulatedExpandedMemory ems(300);
  int handle = 0;
  // One page per handle makes the handles run out before the 300 pages do.
  for (int i = 0; i < EmulatedExpandedMemory::kMaxHandles; ++i)
    ASSERT_EQ(ems.Allocate(1, handle), kEmmOk);
  EXPECT_EQ(ems.Allocate(1, handle), kEmmNoHandles);
}

TEST(MemoryTextScreen, DumpsRowsAndCountsPresents) {
  MemoryHost host(MemoryHostOptions{25, 0});
  MemoryTextScreen& screen = host.Screen();
  EXPECT_FALSE(screen.SetRows(43));
  screen.At(0, 0) = ScreenCell{'H', 0x1F};
  screen.At(0, 79) = ScreenCell{0xC4, 0x70};
  EXPECT_EQ(screen.RowText(0).substr(0, 2), "H ");
  EXPECT_EQ(static_cast<uint8_t>(screen.RowText(0)[79]), 0xC4);
  // Each cell gives two hex digits, so column 79 starts at 158. An untouched cell is a space with
  // attribute 07.
  EXPECT_EQ(screen.RowAttributes(0).substr(0, 4), "1F07");
  EXPECT_EQ(screen.RowAttributes(0).substr(158), "70");
  screen.Present();
  EXPECT_EQ(screen.PresentCount(), 1);
}

}  // namespace
}  // namespace sheetrun::host
