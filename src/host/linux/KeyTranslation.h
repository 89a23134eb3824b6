#pragma once
// Terminal keys as the BIOS key words a PC keyboard gives, with the shift-byte bits of the
// modifiers the terminal told of (a terminal sends no word when a modifier is pressed alone, so
// these are all that can be known of them). Named keys are recognised by the name curses gives
// them (keyname()), since their numbers differ from one terminfo entry to another.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sheetrun::host {

struct TerminalKey {
  uint16_t word = 0;
  uint8_t shift_bits = 0;  // kLeftShift, kCtrl, kAlt of the shift byte
  bool operator==(const TerminalKey&) const = default;
};

// How a terminal numbers its function keys beyond F12. xterm and its followers (VTE, tmux,
// kitty...) give each modifier a block of twelve: F13-F24 Shift, F25-F36 Ctrl, F37-F48
// Ctrl+Shift, F49-F60 Alt. The VT220 way (the Linux console, rxvt) makes Shift+F1..F10 into
// F11..F20.
enum class FunctionKeyScheme { kXterm, kVt220 };
// The scheme of a terminal, judged by what its terminfo entry sends for F13 (kf13).
FunctionKeyScheme SchemeOfF13(std::string_view kf13);

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};
// xterm's modifier parameter: 1 + Shift (1) + Alt (2) + Ctrl (4) + Meta (8, taken as Alt).
Modifiers ModifiersOfParameter(int parameter);

// The editing and cursor keys of the PC, in the order of their table.
enum class EditKey { kLeft, kRight, kUp, kDown, kHome, kEnd, kPgUp, kPgDn, kIns, kDel };
// The key with modifiers: Ctrl before Alt; Shift alone gives the plain key (with its bit).
TerminalKey EditingKey(EditKey key, Modifiers modifiers);
// F1..F12 with modifiers: Ctrl before Alt before Shift, as a PC key has one of them at most.
TerminalKey FunctionKeyWith(int n, Modifiers modifiers);
// A typed character with modifiers: Ctrl turns a letter into its control character, Alt a
// letter or digit into its Alt key. Nothing for characters the PC cannot type.
std::optional<TerminalKey> CharacterWith(char32_t character, Modifiers modifiers);
// The key with Alt added (a letter, a digit, a function or editing key); nothing when Alt has no
// key word for it.
std::optional<TerminalKey> WithAlt(const TerminalKey& key);
// The number (1..12) of a function key word without modifiers; 0 for other words.
int PlainFunctionKeyNumber(uint16_t word);

// A curses key name ("KEY_LEFT", "kLFT5", "KEY_F(13)"); with_alt when an Escape came just before
// it. Nothing for keys a PC keyboard does not have.
std::optional<TerminalKey> KeyOfKeyName(std::string_view name, bool with_alt,
                                        FunctionKeyScheme scheme = FunctionKeyScheme::kXterm);
// A typed character (a Unicode code point; control characters included); with_alt when it
// followed an Escape at once.
std::optional<TerminalKey> KeyOfCharacter(char32_t character, bool with_alt);

}  // namespace sheetrun::host
