#pragma once
// The keys of --keys, written as macro text is written: plain characters, "~" for Enter, key
// names in braces with an optional count ({DOWN 3}), "{{}" and "{~}" for a literal brace and tilde,
// "{}" for nothing; plus names for keys that macro text cannot type: {F1}..{F12}, {SHIFT+F1},
// {CTRL+F1}, {ALT+F1}, {ALT+A} (letters and digits), {CTRL+BREAK}, and {PAUSE ms}. Names are read
// without regard to case. Line ends in a key file are not keys and are skipped; characters beyond
// ASCII are read as UTF-8 and typed as the code page 437 byte that shows them.
//
// Each key becomes the BIOS key word a PC keyboard gives for it (scan code in the high byte,
// character in the low byte), so that scripted keys go through the same translation as typed ones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sheetrun::host {
class MemoryKeyboard;
}

namespace sheetrun::app {

struct ScriptedKey {
  enum class Kind { kKey, kPause, kBreak };
  Kind kind = Kind::kKey;
  uint16_t key_word = 0;  // kKey
  int pause_ms = 0;       // kPause

  bool operator==(const ScriptedKey&) const = default;
  static ScriptedKey Key(uint16_t word) { return {Kind::kKey, word, 0}; }
  static ScriptedKey Pause(int ms) { return {Kind::kPause, 0, ms}; }
  static ScriptedKey Break() { return {Kind::kBreak, 0, 0}; }
};

struct KeyScript {
  std::vector<ScriptedKey> keys;
  // Empty when the text was good; else what is wrong and where.
  std::string error;
};

KeyScript ParseKeyScript(std::string_view text);

// Types the keys into the in-memory keyboard. Ctrl+Break is no key word there: it is typed as a
// break in its place, which the break signal raises once the keys before it have been read, as
// the terminal's Ctrl+C raises it.
void TypeKeyScript(const std::vector<ScriptedKey>& keys, host::MemoryKeyboard& keyboard);

}  // namespace sheetrun::app
