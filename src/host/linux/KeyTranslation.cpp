/*
 * Turns what a terminal sends, a curses key name or a typed character, into the BIOS key word and
 * shift bits of a PC keyboard. KeyOfKeyName sorts names into function keys, editing keys and a few
 * fixed ones, and KeyOfCharacter handles typed text; CharacterWith and WithAlt add modifiers that
 * were learned separately. Nothing is remembered between calls: the function key scheme comes in
 * with the name, and input that has no PC key gives nullopt.
 */
#include "host/linux/KeyTranslation.h"

#include <array>
#include <charconv>

#include "host/BiosKeys.h"
#include "host/Cp437.h"
#include "host/Keyboard.h"

namespace sheetrun::host {
namespace {

using namespace bios;

// One row per editing key. There is no scan code for Shift, since a shifted key keeps the plain
// code and differs only in its shift bits.
struct EditKeyNames {
  EditKey key;
  std::string_view curses;   // the base of the xterm modifier names: kLFT5, kHOM3, ...
  std::string_view name;     // the curses KEY_ name
  std::string_view shifted;  // the curses KEY_ name with Shift
  uint8_t plain, ctrl, alt;  // scan codes
};

// The rows must stand in the order of EditKey, because EditingKey uses the enum value as index; a
// key moved in one place alone would get another key's scan codes.
constexpr std::array<EditKeyNames, 10> kEditKeys = {{
    {EditKey::kLeft, "LFT", "KEY_LEFT", "KEY_SLEFT", kScanLeft, kScanCtrlLeft, kScanAltLeft},
    {EditKey::kRight, "RIT", "KEY_RIGHT", "KEY_SRIGHT", kScanRight, kScanCtrlRight, kScanAltRight},
    {EditKey::kUp, "UP", "KEY_UP", "KEY_SR", kScanUp, kScanCtrlUp, kScanAltUp},
    {EditKey::kDown, "DN", "KEY_DOWN", "KEY_SF", kScanDown, kScanCtrlDown, kScanAltDown},
    {EditKey::kHome, "HOM", "KEY_HOME", "KEY_SHOME", kScanHome, kScanCtrlHome, kScanAltHome},
    {EditKey::kEnd, "END", "KEY_END", "KEY_SEND", kScanEnd, kScanCtrlEnd, kScanAltEnd},
    {EditKey::kPgUp, "PRV", "KEY_PPAGE", "KEY_SPREVIOUS", kScanPgUp, kScanCtrlPgUp, kScanAltPgUp},
    {EditKey::kPgDn, "NXT", "KEY_NPAGE", "KEY_SNEXT", kScanPgDn, kScanCtrlPgDn, kScanAltPgDn},
    {EditKey::kIns, "IC", "KEY_IC", "KEY_SIC", kScanIns, kScanCtrlIns, kScanAltIns},
    {EditKey::kDel, "DC", "KEY_DC", "KEY_SDC", kScanDel, kScanCtrlDel, kScanAltDel},
}};

// Shift is reported as the left one, as the Modifiers do not tell which side was held.
uint8_t BitsOf(Modifiers modifiers) {
  uint8_t bits = 0;
  if (modifiers.shift) bits |= kLeftShift;
  if (modifiers.alt) bits |= kAlt;
  if (modifiers.ctrl) bits |= kCtrl;
  return bits;
}

// The whole text must be a number: "13" gives 13, while "13x", an empty text or a value too large
// for int gives nullopt.
std::optional<int> Number(std::string_view digits) {
  int n = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

// Splits the curses number into a key and its modifiers. With xterm, KEY_F(29) is key (29 - 1) %
// 12 + 1 = 5 in block (29 - 1) / 12 = 2, so Ctrl+F5. With VT220, KEY_F(13) is 13 - 10 = 3 with
// Shift.
std::optional<TerminalKey> FunctionKeyOfName(std::string_view name, bool with_alt,
                                             FunctionKeyScheme scheme) {
  // "KEY_F(n)"
  auto number = Number(name.substr(6, name.size() - 7));
  // Five blocks of twelve end at 60, so the switch below sees no block above 4.
  if (!number || *number < 1 || *number > 60) return std::nullopt;
  int n = *number;
  Modifiers modifiers;
  int key = n;
  if (scheme == FunctionKeyScheme::kVt220) {
    if (n > 20) return std::nullopt;
    // In this scheme 11 and 12 already mean Shift+F1 and Shift+F2.
    if (n >= 11) {
      key = n - 10;
      modifiers.shift = true;
    }
  } else {
    key = (n - 1) % 12 + 1;
    switch ((n - 1) / 12) {
      case 1:
        modifiers.shift = true;
        break;
      case 2:
        modifiers.ctrl = true;
        break;
      case 3:
        modifiers.ctrl = modifiers.shift = true;
        break;
      case 4:
        modifiers.alt = true;
        break;
      // Block 0 is F1 to F12 without modifiers.
      default:
        break;
    }
  }
  if (with_alt) modifiers.alt = true;
  return FunctionKeyWith(key, modifiers);
}

}  // namespace

// A semicolon marks a modifier parameter and so rules out VT220; a text that fits neither form
// counts as xterm.
FunctionKeyScheme SchemeOfF13(std::string_view kf13) {
  // xterm: ESC [ 1 ; 2 P. VT220: ESC [ 2 5 ~.
  if (kf13.find(';') == std::string_view::npos && kf13.ends_with("~")) {
    return FunctionKeyScheme::kVt220;
  }
  return FunctionKeyScheme::kXterm;
}

// Taking off 1 leaves the sum of bits: 5 gives 4, Ctrl; 6 gives 5, Ctrl+Shift; 10 gives 9, Shift
// and Meta. Values below 2 mean no modifier.
Modifiers ModifiersOfParameter(int parameter) {
  Modifiers modifiers;
  if (parameter < 2) return modifiers;
  int bits = parameter - 1;
  modifiers.shift = (bits & 1) != 0;
  modifiers.alt = (bits & 2) != 0 || (bits & 8) != 0;
  modifiers.ctrl = (bits & 4) != 0;
  return modifiers;
}

TerminalKey EditingKey(EditKey key, Modifiers modifiers) {
  const EditKeyNames& names = kEditKeys[static_cast<size_t>(key)];
  // One modifier picks the scan code, but the shift bits keep them all: Ctrl+Alt+Left has the word
  // of Ctrl+Left with both kCtrl and kAlt set.
  uint8_t scan = modifiers.ctrl ? names.ctrl : modifiers.alt ? names.alt : names.plain;
  return {Extended(scan), BitsOf(modifiers)};
}

TerminalKey FunctionKeyWith(int n, Modifiers modifiers) {
  Modifier modifier = modifiers.ctrl    ? Modifier::kCtrl
                      : modifiers.alt   ? Modifier::kAlt
                      : modifiers.shift ? Modifier::kShift
                                        : Modifier::kNone;
  return {FunctionKey(n, modifier), BitsOf(modifiers)};
}

std::optional<TerminalKey> CharacterWith(char32_t character, Modifiers modifiers) {
  if (modifiers.ctrl && character < 0x80) {
    // Upper case first, so that Ctrl gives the same for both cases: 'a' is 0x61, becomes 0x41, and
    // & 0x1F leaves 1. Characters outside @ to _, such as digits, stay as they are and show Ctrl
    // only in their bits.
    char32_t upper = (character >= U'a' && character <= U'z') ? character - 32 : character;
    if (upper >= U'@' && upper <= U'_') character = upper & 0x1F;
  }
  // After Ctrl has made a letter a control character, KeyOfCharacter skips its Alt branch, so with
  // Ctrl+Alt it is Ctrl that decides the word.
  auto key = KeyOfCharacter(character, modifiers.alt);
  if (!key) return std::nullopt;
  key->shift_bits |= BitsOf(modifiers);
  return key;
}

std::optional<TerminalKey> WithAlt(const TerminalKey& key) {
  const uint8_t character = key.word & 0xFF;
  const uint8_t scan = key.word >> 8;
  const uint8_t bits = static_cast<uint8_t>(key.shift_bits | kAlt);
  // A nonzero low byte is a character key; zero marks an extended key, known by its scan code
  // alone.
  if (character != 0) {
    if (auto alt = AltKey(static_cast<char>(character))) return TerminalKey{*alt, bits};
    return std::nullopt;
  }
  if (int n = PlainFunctionKeyNumber(key.word); n != 0) {
    return TerminalKey{FunctionKey(n, Modifier::kAlt), bits};
  }
  // The search compares plain scan codes, so an editing key that already has its Ctrl or Alt code
  // finds no row.
  for (const EditKeyNames& names : kEditKeys) {
    if (scan == names.plain) return TerminalKey{Extended(names.alt), bits};
  }
  return std::nullopt;
}

int PlainFunctionKeyNumber(uint16_t word) {
  if ((word & 0xFF) != 0) return 0;
  const uint8_t scan = word >> 8;
  // F1 to F10 have consecutive scan codes; F11 and F12 lie apart from them.
  if (scan >= kScanF1 && scan < kScanF1 + 10) return scan - kScanF1 + 1;
  if (scan == kScanF11) return 11;
  if (scan == kScanF12) return 12;
  return 0;
}

std::optional<TerminalKey> KeyOfKeyName(std::string_view name, bool with_alt,
                                        FunctionKeyScheme scheme) {
  if (name.starts_with("KEY_F(") && name.ends_with(")")) {
    return FunctionKeyOfName(name, with_alt, scheme);
  }
  for (const EditKeyNames& names : kEditKeys) {
    if (name == names.name || name == names.shifted) {
      Modifiers modifiers;
      modifiers.shift = name == names.shifted;
      modifiers.alt = with_alt;
      return EditingKey(names.key, modifiers);
    }
    // xterm's modified keys: k<base><m>, m as ModifiersOfParameter.
    if (name.size() == names.curses.size() + 2 && name[0] == 'k' &&
        name.substr(1, names.curses.size()) == names.curses) {
      // kLFT5 has the digit 5 and so becomes Ctrl+Left. Once the base has matched, a last
      // character outside 2 to 8 ends the search.
      char digit = name.back();
      if (digit < '2' || digit > '8') return std::nullopt;
      Modifiers modifiers = ModifiersOfParameter(digit - '0');
      if (with_alt) modifiers.alt = true;
      return EditingKey(names.key, modifiers);
    }
  }
  const uint8_t alt_bit = with_alt ? kAlt : 0;
  if (name == "KEY_BTAB") return TerminalKey{kShiftTab, static_cast<uint8_t>(kLeftShift | alt_bit)};
  if (name == "KEY_ENTER") return TerminalKey{kEnter, alt_bit};
  if (name == "KEY_BACKSPACE") return TerminalKey{kBackspace, alt_bit};
  // The keypad's corners and centre as the PC's numeric pad without Num Lock.
  if (name == "KEY_A1") return EditingKey(EditKey::kHome, {});
  if (name == "KEY_A3") return EditingKey(EditKey::kPgUp, {});
  if (name == "KEY_B2") return TerminalKey{Extended(0x4C), 0};
  if (name == "KEY_C1") return EditingKey(EditKey::kEnd, {});
  if (name == "KEY_C3") return EditingKey(EditKey::kPgDn, {});
  return std::nullopt;
}

std::optional<TerminalKey> KeyOfCharacter(char32_t character, bool with_alt) {
  const uint8_t alt_bit = with_alt ? kAlt : 0;
  if (with_alt && character > 0x20 && character < 0x7F) {
    // Alt with a letter, digit or punctuation key gives the key's extended word, as on a PC.
    if (auto alt = AltKey(static_cast<char>(character))) return TerminalKey{*alt, kAlt};
    // A character without an Alt word of its own still gives an extended word, built from the scan
    // code in the high byte of its normal word.
    return TerminalKey{
        Extended(static_cast<uint8_t>(CharacterKey(static_cast<uint8_t>(character)) >> 8)), kAlt};
  }
  switch (character) {
    case 127:
    case 8:
      return TerminalKey{kBackspace, alt_bit};
    case 13:
      return TerminalKey{kEnter, alt_bit};
    case 9:
      return TerminalKey{kTab, alt_bit};
    case 27:
      return TerminalKey{kEsc, alt_bit};
    default:
      break;
  }
  // The remaining control characters imply that Ctrl was held: 1 is Ctrl+A.
  if (character < 0x20) {
    return TerminalKey{CharacterKey(static_cast<uint8_t>(character)),
                       static_cast<uint8_t>(kCtrl | alt_bit)};
  }
  if (character < 0x80) {
    return TerminalKey{CharacterKey(static_cast<uint8_t>(character)), alt_bit};
  }
  // No scan code is known here, so the word has 0 for it and the code page byte alone: U+00E9
  // gives 0x82.
  if (auto byte = UnicodeToCp437(character)) return TerminalKey{Word(0, *byte), alt_bit};
  return std::nullopt;
}

}  // namespace sheetrun::host
