/*
 * Recognises the terminal escape sequences of special keys and turns them into PC keys.
 * ScanEscapeSequence judges the bytes gathered so far, so a caller can go on collecting while it
 * answers kIncomplete. KeyOfEscapeSequence then takes the last byte as the final byte, so it
 * expects one whole sequence and nothing after it. It handles the SS3 and Linux console forms
 * itself and passes the others to ControlSequenceKey, which reads the parameters first and then
 * picks the key by the final byte.
 */
#include "host/linux/EscapeSequence.h"

#include <vector>

#include "host/BiosKeys.h"
#include "host/Keyboard.h"

namespace sheetrun::host {
namespace {

bool IsParameter(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool IsIntermediate(char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool IsFinal(char c) {
  return c >= 0x40 && c <= 0x7E;
}

// The numbers between "[" and the final byte; an empty field is 0.
std::vector<int> Parameters(std::string_view text) {
  // One field exists from the start, so an empty result means malformed text and nothing else: ""
  // gives {0}, "1;5" gives {1, 5}, "?1" gives {}.
  std::vector<int> numbers(1, 0);
  for (char c : text) {
    if (c == ';' || c == ':') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
      // The limit is the highest Unicode code point. Testing after each digit also keeps the next
      // multiplication by ten within int.
      if (numbers.back() > 0x10FFFF) return {};
    } else {
      return {};
    }
  }
  return numbers;
}

std::optional<EditKey> EditKeyOfFinal(char final) {
  switch (final) {
    case 'A':
      return EditKey::kUp;
    case 'B':
      return EditKey::kDown;
    case 'C':
      return EditKey::kRight;
    case 'D':
      return EditKey::kLeft;
    case 'H':
      return EditKey::kHome;
    case 'F':
      return EditKey::kEnd;
    default:
      return std::nullopt;
  }
}

// F1..F4 as SS3 P..S or CSI 1;m P..S.
int FunctionKeyOfFinal(char final) {
  return final >= 'P' && final <= 'S' ? final - 'P' + 1 : 0;
}

// The codes of CSI n ~ (VT220 and xterm).
std::optional<TerminalKey> TildeKey(int code, Modifiers modifiers) {
  switch (code) {
    case 1:
    case 7:
      return EditingKey(EditKey::kHome, modifiers);
    case 2:
      return EditingKey(EditKey::kIns, modifiers);
    case 3:
      return EditingKey(EditKey::kDel, modifiers);
    case 4:
    case 8:
      return EditingKey(EditKey::kEnd, modifiers);
    case 5:
      return EditingKey(EditKey::kPgUp, modifiers);
    case 6:
      return EditingKey(EditKey::kPgDn, modifiers);
    default:
      break;
  }
  // The codes skip 16 and 22, so the position gives the number: 17 is the sixth entry, F6.
  static constexpr int kFunctionCodes[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int n = 1; n <= 12; ++n) {
    if (kFunctionCodes[n - 1] == code) return FunctionKeyWith(n, modifiers);
  }
  return std::nullopt;
}

std::optional<TerminalKey> ControlSequenceKey(std::string_view body, char final) {
  std::vector<int> numbers = Parameters(body);
  if (numbers.empty()) return std::nullopt;
  const int first = numbers[0];
  // A missing second number counts as 1, xterm's value for no modifier: "1;5" passes 5, an empty
  // body passes 1.
  const Modifiers modifiers = ModifiersOfParameter(numbers.size() > 1 ? numbers[1] : 1);
  if (auto key = EditKeyOfFinal(final)) return EditingKey(*key, modifiers);
  if (int n = FunctionKeyOfFinal(final); n != 0) return FunctionKeyWith(n, modifiers);
  switch (final) {
    case 'Z':
      return TerminalKey{bios::kShiftTab, kLeftShift};
    case 'a':
    case 'b':
    case 'c':
    case 'd': {
      // rxvt's Shift+arrows.
      static constexpr EditKey kArrows[4] = {EditKey::kUp, EditKey::kDown, EditKey::kRight,
                                             EditKey::kLeft};
      return EditingKey(kArrows[final - 'a'], {.shift = true});
    }
    case '~':
      // xterm's modifyOtherKeys form: CSI 27 ; m ; character ~
      if (first == 27 && numbers.size() == 3) {
        // CSI 27;5;97~ gives character 97 (a) with modifier 5. With fewer numbers 27 goes to
        // TildeKey, which has no key for it.
        return CharacterWith(static_cast<char32_t>(numbers[2]), modifiers);
      }
      return TildeKey(first, modifiers);
    // rxvt's modified forms of the same codes.
    case '^':
      // The final byte carries the modifier here, so one in the parameters is not looked at.
      return TildeKey(first, {.ctrl = true});
    case '$':
      return TildeKey(first, {.shift = true});
    case '@':
      return TildeKey(first, {.shift = true, .ctrl = true});
    case 'u':
      // CSI character ; m u (fixterms, kitty, tmux's extended keys).
      return CharacterWith(static_cast<char32_t>(first), modifiers);
    default:
      return std::nullopt;
  }
}

}  // namespace

SequenceState ScanEscapeSequence(std::string_view bytes) {
  if (bytes.empty()) return SequenceState::kIncomplete;
  if (bytes[0] == 'O') {
    // SS3, perhaps with a modifier digit (ESC O 5 P from some older terminals).
    for (size_t i = 1; i < bytes.size(); ++i) {
      if (IsFinal(bytes[i])) return SequenceState::kComplete;
      if (!(bytes[i] >= '0' && bytes[i] <= '9')) return SequenceState::kNone;
    }
    return SequenceState::kIncomplete;
  }
  if (bytes[0] != '[') return SequenceState::kNone;
  size_t i = 1;
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (i < bytes.size() && bytes[i] == '[') {
    // '[' is itself a final byte, so without this branch the scan below would call "[[" complete
    // before its letter arrives.
    if (bytes.size() == 2) return SequenceState::kIncomplete;
    return IsFinal(bytes[2]) ? SequenceState::kComplete : SequenceState::kNone;
  }
  while (i < bytes.size() && IsParameter(bytes[i])) ++i;
  // rxvt ends its Shift forms with '$', an intermediate byte by the standard.
  if (i + 1 == bytes.size() && bytes[i] == '$') return SequenceState::kComplete;
  while (i < bytes.size() && IsIntermediate(bytes[i])) ++i;
  if (i == bytes.size()) return SequenceState::kIncomplete;
  // A byte after the final one makes it no sequence: "[A" is complete, "[Ax" is kNone.
  return IsFinal(bytes[i]) && i + 1 == bytes.size() ? SequenceState::kComplete
                                                    : SequenceState::kNone;
}

std::optional<TerminalKey> KeyOfEscapeSequence(std::string_view bytes) {
  // A complete sequence has at least two bytes, which the length arithmetic below relies on.
  if (ScanEscapeSequence(bytes) != SequenceState::kComplete) return std::nullopt;
  const char final = bytes.back();
  if (bytes[0] == 'O') {
    // "O5P" leaves "5", the modifier; "OP" leaves nothing and the modifiers keep their defaults.
    const std::string_view digits = bytes.substr(1, bytes.size() - 2);
    Modifiers modifiers;
    if (!digits.empty()) {
      auto numbers = Parameters(digits);
      if (numbers.empty()) return std::nullopt;
      modifiers = ModifiersOfParameter(numbers[0]);
    }
    if (auto key = EditKeyOfFinal(final)) return EditingKey(*key, modifiers);
    if (int n = FunctionKeyOfFinal(final); n != 0) return FunctionKeyWith(n, modifiers);
    // rxvt's Ctrl+arrows.
    switch (final) {
      case 'a':
        return EditingKey(EditKey::kUp, {.ctrl = true});
      case 'b':
        return EditingKey(EditKey::kDown, {.ctrl = true});
      case 'c':
        return EditingKey(EditKey::kRight, {.ctrl = true});
      case 'd':
        return EditingKey(EditKey::kLeft, {.ctrl = true});
      case 'M':
        return TerminalKey{bios::kEnter, 0};
      default:
        break;
    }
    // The keypad in application mode: * + , - . / 0-9 as ESC O j..y.
    if (final >= 'j' && final <= 'y') {
      // The letters run parallel to ASCII from '*': j is '*', p is six further on, '0', and y is
      // '9'.
      return KeyOfCharacter(static_cast<char32_t>('*' + (final - 'j')), false);
    }
    return std::nullopt;
  }
  if (bytes.size() == 3 && bytes[1] == '[') {
    // "[[C" is F3. ControlSequenceKey could not read this form, since Parameters rejects the
    // second '['.
    if (final >= 'A' && final <= 'E') return FunctionKeyWith(final - 'A' + 1, {});
    return std::nullopt;
  }
  return ControlSequenceKey(bytes.substr(1, bytes.size() - 2), final);
}

}  // namespace sheetrun::host
