// The device text both ways: what the Interface menu builds, and what a text asks of a serial
// line, read with bounds (speeds the PC could set, data-bits digits 5 to 8, texts that end early).
#include "print/DeviceText.h"

#include <gtest/gtest.h>

#include "host/DosDevices.h"
#include "print/SetupCodes.h"

namespace sheetrun::print {
namespace {

// Tables of inputs with their expected results fix how a menu choice becomes a device text, how a
// text becomes a destination or a serial line's divisor and control byte, how setup codes expand,
// and which names are DOS devices. The functions are called directly, without a fixture or shared
// state, so the tests can run in any order. Checks are EXPECTs, so one wrong row does not hide the
// rows after it.
TEST(DeviceText, TheInterfaceMenuBuildsTheTextsOfEachItem) {
  struct Case {
    DeviceChoice choice;
    const char* text;
  };
  // The choice holds the menu item, speed, parity, data bits and stop bits. Parity 1, 2, 3 is N,
  // E, O and stop code 3 is 1.5, so {2, 110, 3, 5, 3} gives "110,O,5,1.5".
  const Case cases[] = {
      {{1}, "LPT1:"},
      {{3}, "LPT2:"},
      {{7}, "LPT3"},
      {{5}, "LPT1"},
      {{4, 9600, 1, 8, 1}, "COM2: 9600,N,8,1,ASC,LF"},
      {{2, 1200, 2, 7, 2}, "COM1: 1200,E,7,2,ASC,LF"},
      {{2, 110, 3, 5, 3}, "COM1: 110,O,5,1.5,ASC,LF"},
      // A parity never chosen (0) is written as mark.
      {{2, 19200, 0, 8, 1}, "COM1: 19200,M,8,1,ASC,LF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeDeviceText(c.choice, "LPT", "COM", ",ASC,LF"), c.text);
  }
  // Items count from 1 to 9; a number past the last speed gives 0.
  EXPECT_EQ(SpeedOfItem(1), 110);
  EXPECT_EQ(SpeedOfItem(2), 150);
  EXPECT_EQ(SpeedOfItem(9), 19200);
  EXPECT_EQ(SpeedOfItem(10), 0);
}

TEST(DeviceText, TextsNameParallelAndSerialPortsOrADeviceByName) {
  EXPECT_EQ(ClassifyDevice("lpt2:   ").kind, DestinationKind::kParallel);
  // Ports count from 0, so LPT2: is port 1.
  EXPECT_EQ(ClassifyDevice("LPT2:").port, 1);
  EXPECT_EQ(ClassifyDevice("COM1: 9600,N,8,1").kind, DestinationKind::kSerial);
  EXPECT_EQ(ClassifyDevice("LPT3:").kind, DestinationKind::kDevice);
  EXPECT_EQ(ClassifyDevice("LPT1").kind, DestinationKind::kDevice);
  EXPECT_EQ(ClassifyDevice("PRN").kind, DestinationKind::kDevice);
  EXPECT_EQ(ClassifyDevice("c:\\out\\report.txt").text, "C:\\OUT\\REPORT.TXT");
}

TEST(DeviceText, SerialSettingsAreReadWithBounds) {
  using R = SerialLine::Result;
  struct Case {
    const char* text;
    R result;
    // The divisor is 115200 / speed, rounded down: 110 gives 1047.
    int divisor;
    // Bits 0-1 hold data bits minus 5, bit 2 the longer stop, bits 3-5 the parity: E,7,1 is 0x18 +
    // 0x02 = 0x1A.
    uint8_t line_control;
  };
  const Case cases[] = {
      {"COM1: 1200,E,7,1,ASC,LF", R::kOk, 96, 0x1A},
      {"COM1: 2400,N,8,1.5", R::kOk, 48, 0x07},
      {"com2:   9600,o,8,2", R::kOk, 12, 0x0F},
      {"COM1: 19200,M,5,1", R::kOk, 6, 0x28},
      {"COM1: 110,S,6,1", R::kOk, 1047, 0x39},
      // 75136 is no speed of the PC, not 9600 after a 16-bit wrap.
      {"COM1: 75136,N,8,1", R::kBadSpeed, 0, 0},
      {"COM1: 1234,N,8,1", R::kBadSpeed, 0, 0},
      {"COM1: 99999999999,N,8,1", R::kBadSpeed, 0, 0},
      {"COM1: 9600 N 8 1", R::kNoComma, 0, 0},
      {"COM1: 9600,", R::kBadSetting, 0, 0},
      {"COM1: 9600,N", R::kBadSetting, 0, 0},
      {"COM1: 9600,N,", R::kBadSetting, 0, 0},
      {"COM1: 9600,N,9,1", R::kBadSetting, 0, 0},
      {"COM1: 9600,N,4,1", R::kBadSetting, 0, 0},
      {"COM1: 9600,X,8,1", R::kBadSetting, 0, 0},
      {"COM1: 9600,N,8,3", R::kBadSetting, 0, 0},
      {"COM1: 9600,N,8,", R::kBadSetting, 0, 0},
      {"COM1: ,N,8,1", R::kNoSpeed, 0, 0},
      {"COM1", R::kNoComma, 0, 0},
      {"CO", R::kNoComma, 0, 0},
  };
  for (const Case& c : cases) {
    const SerialLine line = ParseSerialSettings(c.text);
    EXPECT_EQ(line.result, c.result) << c.text;
    // Refused rows carry zeros only as filler, so they are not compared.
    if (c.result != R::kOk) continue;
    EXPECT_EQ(line.divisor, c.divisor) << c.text;
    EXPECT_EQ(line.line_control, c.line_control) << c.text;
  }
  const SerialLine line = ParseSerialSettings("COM1: 2400,S,7,1.5");
  // Stop bits of 1.5 are stored as 3.
  EXPECT_EQ(line.settings, (host::SerialSettings{2400, 'S', 7, 3}));
  EXPECT_EQ(ParseSerialSettings("COM1: 75136,N,8,1").speed_text, "75136");
}

TEST(SetupCodes, ABackslashAndThreeDecimalDigitsIsOneByte) {
  EXPECT_EQ(ExpandCodes("\\027E"),
            "\x1b"
            "E");
  // The digits are decimal: 015 is 15, not octal 13.
  EXPECT_EQ(ExpandCodes("\\015"), "\x0f");
  EXPECT_EQ(ExpandCodes("\\300x"), std::string(1, static_cast<char>(300 % 256)) + "x");
  EXPECT_EQ(ExpandCodes("a\\b12c"), "a\\b12c");
  // Too few digits leave the text as it was.
  EXPECT_EQ(ExpandCodes("x\\02"), "x\\02");
  EXPECT_EQ(ExpandCodes("\\"), "\\");
  EXPECT_EQ(ExpandCodes("\\027\\027"), "\x1b\x1b");
}

TEST(DosDevices, DeviceNamesAreKnownInAnyDirectoryCaseAndExtension) {
  using host::DeviceOfName;
  using host::DosDevice;
  EXPECT_EQ(DeviceOfName("PRN"), DosDevice::kLpt1);
  EXPECT_EQ(DeviceOfName("lpt3"), DosDevice::kLpt3);
  EXPECT_EQ(DeviceOfName("LPT4:"), DosDevice::kLpt4);
  EXPECT_EQ(DeviceOfName("C:\\REPORTS\\LPT2.TXT"), DosDevice::kLpt2);
  EXPECT_EQ(DeviceOfName("nul"), DosDevice::kNul);
  EXPECT_EQ(DeviceOfName("COM2"), DosDevice::kCom2);
  EXPECT_EQ(DeviceOfName("LPT5"), DosDevice::kNone);
  // Only the base name counts, not an extension or directory.
  EXPECT_EQ(DeviceOfName("PRINT.PRN"), DosDevice::kNone);
  EXPECT_EQ(DeviceOfName("C:\\PRN\\FILE.TXT"), DosDevice::kNone);
}

}  // namespace
}  // namespace sheetrun::print
