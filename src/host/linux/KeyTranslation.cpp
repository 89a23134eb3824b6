#include "host/linux/KeyTranslation.h"

#include <array>
#include <charconv>

#include "host/BiosKeys.h"
#include "host/Cp437.h"

namespace sheetrun::host {
namespace {

using namespace bios;

struct Cursor {
  std::string_view curses;  // the base of the xterm modifier names: kLFT5, kHOM3, ...
  std::string_view name;    // the curses KEY_ name
  std::string_view shifted; // the curses KEY_ name with Shift
  uint8_t plain, ctrl, alt;
};

constexpr std::array<Cursor, 10> kCursorKeys = {{
    {"LFT", "KEY_LEFT", "KEY_SLEFT", kScanLeft, kScanCtrlLeft, kScanAltLeft},
    {"RIT", "KEY_RIGHT", "KEY_SRIGHT", kScanRight, kScanCtrlRight, kScanAltRight},
    {"UP", "KEY_UP", "KEY_SR", kScanUp, kScanCtrlUp, kScanAltUp},
    {"DN", "KEY_DOWN", "KEY_SF", kScanDown, kScanCtrlDown, kScanAltDown},
    {"HOM", "KEY_HOME", "KEY_SHOME", kScanHome, kScanCtrlHome, kScanAltHome},
    {"END", "KEY_END", "KEY_SEND", kScanEnd, kScanCtrlEnd, kScanAltEnd},
    {"PRV", "KEY_PPAGE", "KEY_SPREVIOUS", kScanPgUp, kScanCtrlPgUp, kScanAltPgUp},
    {"NXT", "KEY_NPAGE", "KEY_SNEXT", kScanPgDn, kScanCtrlPgDn, kScanAltPgDn},
    {"IC", "KEY_IC", "KEY_SIC", kScanIns, kScanCtrlIns, kScanAltIns},
    {"DC", "KEY_DC", "KEY_SDC", kScanDel, kScanCtrlDel, kScanAltDel},
}};

std::optional<uint16_t> FunctionKeyOfName(std::string_view name, bool with_alt) {
  // "KEY_F(n)": xterm sends F13-F24 for Shift+F1..F12, F25-F36 for Ctrl, F37-F48 for
  // Ctrl+Shift (taken as Ctrl) and F49-F60 for Alt.
  std::string_view digits = name.substr(6, name.size() - 7);
  int n = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 60) {
    return std::nullopt;
  }
  int key = (n - 1) % 12 + 1;
  Modifier modifier = Modifier::kNone;
  switch ((n - 1) / 12) {
    case 1: modifier = Modifier::kShift; break;
    case 2:
    case 3: modifier = Modifier::kCtrl; break;
    case 4: modifier = Modifier::kAlt; break;
    default: break;
  }
  if (with_alt && modifier == Modifier::kNone) modifier = Modifier::kAlt;
  return FunctionKey(key, modifier);
}

}  // namespace

std::optional<uint16_t> KeyWordOfKeyName(std::string_view name, bool with_alt) {
  if (name.starts_with("KEY_F(") && name.ends_with(")")) return FunctionKeyOfName(name, with_alt);
  for (const Cursor& key : kCursorKeys) {
    if (name == key.name || name == key.shifted) return Extended(with_alt ? key.alt : key.plain);
    // xterm's modified keys: k<base><m>, m - 1 a bit set of Shift (1), Alt (2), Ctrl (4).
    if (name.size() == key.curses.size() + 2 && name[0] == 'k' &&
        name.substr(1, key.curses.size()) == key.curses) {
      char digit = name.back();
      if (digit < '2' || digit > '8') return std::nullopt;
      int bits = digit - '1';
      if (bits & 4) return Extended(key.ctrl);
      if ((bits & 2) || with_alt) return Extended(key.alt);
      return Extended(key.plain);
    }
  }
  if (name == "KEY_BTAB") return kShiftTab;
  if (name == "KEY_ENTER") return kEnter;
  if (name == "KEY_BACKSPACE") return kBackspace;
  // The keypad's corners and centre as the PC's numeric pad without Num Lock.
  if (name == "KEY_A1") return Extended(kScanHome);
  if (name == "KEY_A3") return Extended(kScanPgUp);
  if (name == "KEY_B2") return Extended(0x4C);
  if (name == "KEY_C1") return Extended(kScanEnd);
  if (name == "KEY_C3") return Extended(kScanPgDn);
  return std::nullopt;
}

std::optional<uint16_t> KeyWordOfCharacter(char32_t character, bool with_alt) {
  if (with_alt && character < 0x80) {
    if (auto alt = AltKey(static_cast<char>(character))) return alt;
  }
  switch (character) {
    case 127:
    case 8: return kBackspace;
    case 13: return kEnter;
    case 9: return kTab;
    case 27: return kEsc;
    default: break;
  }
  if (character < 0x80) return CharacterKey(static_cast<uint8_t>(character));
  if (auto byte = UnicodeToCp437(character)) return Word(0, *byte);
  return std::nullopt;
}

}  // namespace sheetrun::host
