#pragma once
// BIOS key words as a PC keyboard produces them: scan code in the high byte, character in the
// low byte (0 for extended keys). Both keyboards build their words here, so that a scripted key
// and a typed key reach the key translation as the same word.
#include <cstdint>
#include <optional>

namespace sheetrun::host::bios {

constexpr uint16_t Word(uint8_t scan, uint8_t character) {
  return static_cast<uint16_t>((scan << 8) | character);
}
constexpr uint16_t Extended(uint8_t scan) {
  return Word(scan, 0);
}

// Scan codes of the named keys.
enum Scan : uint8_t {
  kScanEsc = 0x01,
  kScanBackspace = 0x0E,
  kScanTab = 0x0F,
  kScanEnter = 0x1C,
  kScanSpace = 0x39,
  kScanF1 = 0x3B,  // F1..F10 are 3Bh..44h
  kScanHome = 0x47,
  kScanUp = 0x48,
  kScanPgUp = 0x49,
  kScanLeft = 0x4B,
  kScanRight = 0x4D,
  kScanEnd = 0x4F,
  kScanDown = 0x50,
  kScanPgDn = 0x51,
  kScanIns = 0x52,
  kScanDel = 0x53,
  kScanShiftF1 = 0x54,  // ..5Dh
  kScanCtrlF1 = 0x5E,   // ..67h
  kScanAltF1 = 0x68,    // ..71h
  kScanCtrlLeft = 0x73,
  kScanCtrlRight = 0x74,
  kScanCtrlEnd = 0x75,
  kScanCtrlPgDn = 0x76,
  kScanCtrlHome = 0x77,
  kScanAlt1 = 0x78,  // Alt+1..Alt+0 are 78h..81h, Alt+- 82h, Alt+= 83h
  kScanCtrlPgUp = 0x84,
  kScanF11 = 0x85,
  kScanF12 = 0x86,
  kScanShiftF11 = 0x87,
  kScanShiftF12 = 0x88,
  kScanCtrlF11 = 0x89,
  kScanCtrlF12 = 0x8A,
  kScanAltF11 = 0x8B,
  kScanAltF12 = 0x8C,
  kScanCtrlUp = 0x8D,
  kScanCtrlDown = 0x91,
  kScanCtrlIns = 0x92,
  kScanCtrlDel = 0x93,
  kScanAltHome = 0x97,
  kScanAltUp = 0x98,
  kScanAltPgUp = 0x99,
  kScanAltLeft = 0x9B,
  kScanAltRight = 0x9D,
  kScanAltEnd = 0x9F,
  kScanAltDown = 0xA0,
  kScanAltPgDn = 0xA1,
  kScanAltIns = 0xA2,
  kScanAltDel = 0xA3,
};

constexpr uint16_t kEsc = Word(kScanEsc, 0x1B);
constexpr uint16_t kEnter = Word(kScanEnter, 0x0D);
constexpr uint16_t kBackspace = Word(kScanBackspace, 0x08);
constexpr uint16_t kTab = Word(kScanTab, 0x09);
constexpr uint16_t kShiftTab = Extended(kScanTab);
constexpr uint16_t kCtrlC = Word(0x2E, 0x03);
// What the BIOS stores for Ctrl+Break (besides calling interrupt 1Bh).
constexpr uint16_t kCtrlBreak = 0x0000;

// Function key n (1..12) plain or with one modifier.
enum class Modifier { kNone, kShift, kCtrl, kAlt };
uint16_t FunctionKey(int n, Modifier modifier);

// The key word for typing a character of code page 437 on a US keyboard: the key's scan code and
// the character (Ctrl+letter for 1..26); scan code 0 for characters typed on the numeric pad.
uint16_t CharacterKey(uint8_t character);
// Alt+letter or Alt+digit: the key's scan code, character 0. Nothing for other characters.
std::optional<uint16_t> AltKey(char character);
// The scan code of a letter or digit key ('a' and 'A' alike); 0 for other characters.
uint8_t ScanOfCharacter(char character);

}  // namespace sheetrun::host::bios
