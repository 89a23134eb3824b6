#pragma once
// KeyCode: the one code by which every key reaches the program. Characters are 1..255 (code page
// 437); a named key is 400 plus its BIOS scan code, so the enhanced keyboard's separate cursor
// keys, which report the same scan codes, give the same codes.
#include <cstdint>

namespace sheetrun::screen {

using KeyCode = uint16_t;

namespace key {

constexpr KeyCode kNone = 0;
constexpr KeyCode kBreak = 3;  // Ctrl+C or Ctrl+Break
constexpr KeyCode kBell = 7;   // only from macro text
constexpr KeyCode kBackspace = 8;
constexpr KeyCode kTab = 9;  // also Ctrl+Right
constexpr KeyCode kEnter = 13;
constexpr KeyCode kEsc = 27;
constexpr KeyCode kSlash = 47;

constexpr KeyCode kNamedBase = 400;
constexpr KeyCode Named(uint8_t scan) {
  return static_cast<KeyCode>(kNamedBase + scan);
}

constexpr KeyCode kBackTab = 415;  // Shift+Tab, also Ctrl+Left
constexpr KeyCode kF1 = 459;       // F1..F10 are 459..468
constexpr KeyCode kF2 = 460;
constexpr KeyCode kF3 = 461;
constexpr KeyCode kF4 = 462;
constexpr KeyCode kF5 = 463;
constexpr KeyCode kF6 = 464;
constexpr KeyCode kF7 = 465;
constexpr KeyCode kF8 = 466;
constexpr KeyCode kF9 = 467;
constexpr KeyCode kF10 = 468;
constexpr KeyCode kHome = 471;
constexpr KeyCode kUp = 472;
constexpr KeyCode kPgUp = 473;
constexpr KeyCode kLeft = 475;
constexpr KeyCode kRight = 477;
constexpr KeyCode kEnd = 479;
constexpr KeyCode kDown = 480;
constexpr KeyCode kPgDn = 481;
constexpr KeyCode kIns = 482;
constexpr KeyCode kDel = 483;
constexpr KeyCode kShiftF1 = 484;  // ..493
constexpr KeyCode kCtrlF1 = 494;   // ..503
constexpr KeyCode kCtrlF10 = 503;
constexpr KeyCode kAltF1 = 504;  // ..513
constexpr KeyCode kAltF3 = 506;
constexpr KeyCode kF11 = 533;  // F11 and F12 and their shifted forms: 533..540
constexpr KeyCode kAltF12 = 540;

// Scan codes the BIOS gives Ctrl+Left and Ctrl+Right; they are read as Shift+Tab and Tab.
constexpr uint8_t kScanCtrlLeft = 0x73;
constexpr uint8_t kScanCtrlRight = 0x74;

// The letter of an Alt+letter key by the keyboard rows (Q..P, A..L, Z..M); 0 for other keys.
char AltLetter(KeyCode code);
inline bool IsAltLetter(KeyCode code) {
  return AltLetter(code) != 0;
}

// F1..F10 plain, with Shift, Ctrl or Alt, and F11, F12 in all four forms: the keys that the
// function-key table of the macros can take over.
bool IsFunctionKey(KeyCode code);

// The keys that move the pointer: Tab, Shift+Tab, F6, Home, Up, PgUp, Left, Right, End, Down, PgDn.
bool IsPointerKey(KeyCode code);

}  // namespace key
}  // namespace sheetrun::screen
