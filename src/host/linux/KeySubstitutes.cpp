/*
 * Lets control keys stand in for key combinations: Ctrl+A makes the next key an Alt key, Ctrl+F
 * starts a function key, Ctrl+B gives Shift+Tab and Ctrl+S asks for a Scroll Lock toggle. Take
 * receives one key at a time, and state_ carries a pending prefix to the next call; a result
 * without a key means the key was used up.
 */
#include "host/linux/KeySubstitutes.h"

#include "host/BiosKeys.h"
#include "host/Keyboard.h"

namespace sheetrun::host {
namespace {

constexpr uint8_t kCtrlA = 0x01;
constexpr uint8_t kCtrlB = 0x02;
constexpr uint8_t kCtrlF = 0x06;
constexpr uint8_t kCtrlS = 0x13;

// The control character of a typed Ctrl+letter (scan code and character both set); 0 otherwise.
uint8_t ControlCharacter(const TerminalKey& key) {
  const uint8_t character = key.word & 0xFF;
  // Tab, Enter and Esc get through as well; Take's default case hands them on unchanged.
  if ((key.word >> 8) == 0 || character == 0 || character >= 0x20) return 0;
  return character;
}

}  // namespace

SubstituteResult KeySubstitutes::Take(const TerminalKey& key) {
  SubstituteResult result;
  if (state_ == State::kFunction) return TakeFunction(key);
  if (state_ == State::kAlt) {
    state_ = State::kNone;
    if (key.word == bios::kEsc) return result;
    result.key = WithAlt(key);
    if (!result.key) result.key = key;
    return result;
  }
  switch (ControlCharacter(key)) {
    case kCtrlS:
      result.toggle_scroll_lock = true;
      return result;
    case kCtrlA:
      state_ = State::kAlt;
      return result;
    case kCtrlB:
      result.key = TerminalKey{bios::kShiftTab, kLeftShift};
      return result;
    case kCtrlF:
      state_ = State::kFunction;
      chord_ = {};
      return result;
    default:
      result.key = key;
      return result;
  }
}

SubstituteResult KeySubstitutes::TakeFunction(const TerminalKey& key) {
  SubstituteResult result;
  const uint8_t character = key.word & 0xFF;
  switch (character) {
    case 's':
    case 'S':
      // The state stays kFunction, so modifiers add up: Ctrl+F, s, c, 5 gives Ctrl+Shift+F5.
      chord_.shift = true;
      return result;
    case 'c':
    case 'C':
      chord_.ctrl = true;
      return result;
    case 'a':
    case 'A':
      chord_.alt = true;
      return result;
    default:
      break;
  }
  state_ = State::kNone;
  if (key.word == bios::kEsc) return result;
  int n = 0;
  if (character >= '1' && character <= '9') n = character - '0';
  if (character == '0') n = 10;
  if (character == '-') n = 11;
  if (character == '=') n = 12;
  // A real function key also ends the chord and takes its modifiers; other keys go through without
  // them.
  if (n == 0) n = PlainFunctionKeyNumber(key.word);
  result.key = n != 0 ? FunctionKeyWith(n, chord_) : key;
  return result;
}

}  // namespace sheetrun::host
