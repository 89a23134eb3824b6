#pragma once
// The printer device text of the settings ("LPT1:", "COM2: 9600,N,8,1,ASC,LF", "LPT3"): how the
// Interface menu builds it, which kind of destination it names, and the serial line it asks for.
// Reading it is bounded: the speed must be one the PC could set, the data-bits digit one of 5 to
// 8, and a text that ends early is never read past its end.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/Printer.h"

namespace sheetrun::print {

// Interface menu (88) items: 1 LPT1:, 2 COM1:, 3 LPT2:, 4 COM2:, 5 to 8 the DOS devices LPT1 to
// LPT4. The words of the serial items are the settings block's parity and stop-bit choices.
struct DeviceChoice {
  int item = 1;
  int speed = 0;        // 110 .. 19200
  int parity_code = 0;  // 1 N, 2 E, 3 O, 4 S; anything else M
  int data_bits = 8;
  int stop_code = 1;  // 1 one, 2 two, 3 one and a half
};

// The texts come from the message table: "LPT" (206), "COM" (207) and ",ASC,LF" (226).
std::string MakeDeviceText(const DeviceChoice& choice, std::string_view lpt, std::string_view com,
                           std::string_view asc_lf);

// Interface menu 89's speed items 1..9: 110, then 150 doubling up to 19200. 0 for other items.
int SpeedOfItem(int item);
// The UART divisor of a speed the PC could set; 0 for any other.
int DivisorOfSpeed(int speed);

enum class DestinationKind { kSerial = 0, kParallel = 1, kDevice = 2, kPrintFile = 3 };

struct NamedDestination {
  DestinationKind kind = DestinationKind::kDevice;
  int port = 0;      // the parallel or serial port index 0 or 1
  std::string text;  // the device text, upper case, without trailing blanks
};

// "LPT1:"/"LPT2:" a parallel port, "COM1:"/"COM2:" a serial port (with its settings after the
// colon), anything else a DOS device or file opened by name.
NamedDestination ClassifyDevice(std::string_view printer_device);

struct SerialLine {
  enum class Result {
    kOk,
    kNoComma,     // "Unexpected file error": the text
    kBadSetting,  // a parity, data-bits or stop-bit value that is none: no message
    kNoSpeed,     // no speed at all: no message
    kBadSpeed,    // "Invalid serial port speed": speed_text
  };
  Result result = Result::kOk;
  host::SerialSettings settings;
  uint8_t line_control = 0;  // the UART's line control byte
  int divisor = 0;
  std::string speed_text;
};

SerialLine ParseSerialSettings(std::string_view device_text);

}  // namespace sheetrun::print
