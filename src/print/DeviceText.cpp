/*
 * Builds the text that describes a printer device and takes it apart again. MakeDeviceText writes
 * a port name and, for a serial port, its settings; ClassifyDevice finds the port in such a text,
 * and ParseSerialSettings reads the settings from fixed places in it. Both readers normalise the
 * text first, so small letters and blanks at the end make no difference.
 */
#include "print/DeviceText.h"

#include <algorithm>
#include <array>

namespace sheetrun::print {
namespace {

struct Speed {
  int speed;
  int divisor;
};

// Each divisor is 115200 divided by the speed and rounded down: 9600 gives 12, and 110 gives 1047.
constexpr std::array<Speed, 9> kSpeeds{{{110, 1047},
                                        {150, 768},
                                        {300, 384},
                                        {600, 192},
                                        {1200, 96},
                                        {2400, 48},
                                        {4800, 24},
                                        {9600, 12},
                                        {19200, 6}}};

// A speed with more digits than any the PC could set is refused before it is read as a number.
constexpr size_t kMaxSpeedDigits = 5;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Normalised(std::string_view text) {
  std::string out;
  for (char c : text) out += Upper(c);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // Blanks in front are kept, and as the readers count characters from the start, a leading blank
  // stops a port from being recognised.
  return out;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string MakeDeviceText(const DeviceChoice& choice, std::string_view lpt, std::string_view com,
                           std::string_view asc_lf) {
  const bool serial = choice.item == 2 || choice.item == 4;
  std::string text(serial ? com : lpt);
  // Items 1 to 4 are ports with a colon and alternate between lpt and com. Items 5 to 8 get the
  // digits 1 to 4 without one, so ClassifyDevice leaves them to be opened by name. With com "COM",
  // item 4 at 9600 can give "COM2: 9600,N,8,1".
  static constexpr char kDigits[] = {'1', '1', '2', '2', '1', '2', '3', '4'};
  const int item = choice.item >= 1 && choice.item <= 8 ? choice.item : 1;
  text += kDigits[item - 1];
  if (item <= 4) text += ':';
  if (serial) {
    text += ' ';
    text += std::to_string(choice.speed);
    text += ',';
    static constexpr char kParity[] = {'N', 'E', 'O', 'S'};
    text +=
        choice.parity_code >= 1 && choice.parity_code <= 4 ? kParity[choice.parity_code - 1] : 'M';
    text += ',';
    text += std::to_string(choice.data_bits);
    text += ',';
    text += choice.stop_code == 2 ? "2" : choice.stop_code == 3 ? "1.5" : "1";
    text += asc_lf;
  }
  return text;
}

int SpeedOfItem(int item) {
  if (item == 1) return 110;
  if (item < 2 || item > 9) return 0;
  // The speeds double from item to item: item 2 is 150 and item 9 is 150 << 7 = 19200.
  return 150 << (item - 2);
}

int DivisorOfSpeed(int speed) {
  for (const Speed& s : kSpeeds) {
    if (s.speed == speed) return s.divisor;
  }
  // 0 stands for a speed that is not in the table.
  return 0;
}

NamedDestination ClassifyDevice(std::string_view printer_device) {
  NamedDestination d;
  d.text = Normalised(printer_device);
  const std::string& t = d.text;
  // Only ports 1 and 2 followed by a colon are matched. "LPT3:" and "LPT1" keep the kind that
  // NamedDestination starts with.
  if (t.size() >= 5 && t[4] == ':' && (t[3] == '1' || t[3] == '2')) {
    if (t.compare(0, 3, "LPT") == 0) {
      d.kind = DestinationKind::kParallel;
      d.port = t[3] - '1';
    } else if (t.compare(0, 3, "COM") == 0) {
      d.kind = DestinationKind::kSerial;
      d.port = t[3] - '1';
    }
  }
  return d;
}

SerialLine ParseSerialSettings(std::string_view device_text) {
  SerialLine line;
  const std::string t = Normalised(device_text);
  // The speed starts at the sixth character; a shorter text has none.
  size_t i = std::min<size_t>(5, t.size());
  while (i < t.size() && t[i] == ' ') ++i;
  const size_t digits_start = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  line.speed_text = t.substr(digits_start, i - digits_start);
  const size_t comma = t.find(',');
  // In "COM1: 9600,N,8,1" the first comma is at index 10, so parity is read at 11, data bits at 13
  // and stop bits at 15.
  if (comma == std::string::npos) {
    line.result = SerialLine::Result::kNoComma;
    return line;
  }
  // Parity: the character after the first comma.
  size_t p = comma + 1;
  if (p >= t.size()) {
    line.result = SerialLine::Result::kBadSetting;
    return line;
  }
  switch (t[p]) {
    case 'N':
      // Parity fills bits 3 to 5 of the line-control byte, data bits the lowest two and stop bits
      // 0x04: O,7,2 gives 0x08 + 2 + 4 = 0x0E.
      line.line_control = 0x00;
      break;
    case 'O':
      line.line_control = 0x08;
      break;
    case 'E':
      line.line_control = 0x18;
      break;
    case 'M':
      line.line_control = 0x28;
      break;
    case 'S':
      line.line_control = 0x38;
      break;
    default:
      line.result = SerialLine::Result::kBadSetting;
      return line;
  }
  line.settings.parity = t[p];
  // One character skipped, then the data-bits digit.
  p += 2;
  if (p >= t.size() || t[p] < '5' || t[p] > '8') {
    line.result = SerialLine::Result::kBadSetting;
    return line;
  }
  line.settings.data_bits = t[p] - '0';
  line.line_control |= static_cast<uint8_t>(line.settings.data_bits - 5);
  // One more skipped; the rest is a decimal number: 1, 2 or 1.5.
  p += 2;
  std::string stop;
  while (p < t.size() && (IsDigit(t[p]) || t[p] == '.')) stop += t[p++];
  if (stop == "1") {
    line.settings.stop_bits = 1;
  } else if (stop == "2" || stop == "2.0" || stop == "1.5") {
    // 3 is a code for one and a half stop bits, not a count. It shares the line-control bit with
    // two.
    line.settings.stop_bits = stop == "1.5" ? 3 : 2;
    line.line_control |= 0x04;
  } else {
    line.result = SerialLine::Result::kBadSetting;
    return line;
  }
  // The speed is judged last, so a fault in the other settings is reported first.
  if (line.speed_text.empty() || line.speed_text.find_first_not_of('0') == std::string::npos) {
    line.result = SerialLine::Result::kNoSpeed;
    return line;
  }
  int speed = 0;
  // The length limit keeps stoi within its range. A longer number leaves speed at 0, which has no
  // divisor and so ends as kBadSpeed.
  if (line.speed_text.size() <= kMaxSpeedDigits) speed = std::stoi(line.speed_text);
  line.divisor = DivisorOfSpeed(speed);
  if (line.divisor == 0) {
    line.result = SerialLine::Result::kBadSpeed;
    return line;
  }
  line.settings.baud = speed;
  return line;
}

}  // namespace sheetrun::print
