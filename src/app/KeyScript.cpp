/*
 * Turns script text into a list of key words, pauses and breaks, and then feeds such a list to the
 * in-memory keyboard. A Parser walks the text once from left to right: each step either moves past
 * at least one byte and adds what it stands for, or records an error, which ends the walk. Names
 * in braces are looked up in the macros' own key table first and then among the extra names known
 * here. Parsing touches no keyboard, so a script can be checked completely before its first key is
 * typed.
 */
#include "app/KeyScript.h"

#include <array>
#include <charconv>
#include <optional>

#include "host/BiosKeys.h"
#include "host/Cp437.h"
#include "host/memory/MemoryKeyboard.h"
#include "macro/KeyNames.h"

namespace sheetrun::app {
namespace {

namespace bios = host::bios;

// The word a keyboard gives for a KeyCode: a named key is its scan code with character 0; a
// character is typed on its key (Ctrl+letter for the control characters).
uint16_t WordOfKeyCode(int key_code) {
  // Codes from 400 up carry the scan code as an offset: 459 becomes the extended key with scan
  // code 59. Lower codes are characters.
  if (key_code >= 400) return bios::Extended(static_cast<uint8_t>(key_code - 400));
  return bios::CharacterKey(static_cast<uint8_t>(key_code));
}

// Changes only ASCII letters, whatever the locale; bytes of UTF-8 characters pass through as they
// are.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Gives a value only when the whole text is one number: "3x", an empty text and a number too large
// for a long all give nullopt. The plus sign is taken off by hand because from_chars reads a minus
// but no plus.
std::optional<long> ParseWhole(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// F1..F12 with an optional "SHIFT+", "CTRL+" or "ALT+" already taken off.
std::optional<uint16_t> FunctionKeyWord(std::string_view name, bios::Modifier modifier) {
  if (name.size() < 2 || name[0] != 'F') return std::nullopt;
  std::optional<long> n = ParseWhole(name.substr(1));
  // The tests on name[1] turn down spellings that ParseWhole would accept, such as "F+5" and
  // "F05".
  if (!n || *n < 1 || *n > 12 || name[1] == '+' || name[1] == '0') return std::nullopt;
  return bios::FunctionKey(static_cast<int>(*n), modifier);
}

// The names that macro text has no word for.
std::optional<ScriptedKey> ExtraKey(std::string_view name) {
  // Must come before the prefix loop, which would take off "CTRL+" and leave "BREAK", a name
  // nothing below knows.
  if (name == "CTRL+BREAK") return ScriptedKey::Break();
  struct Prefix {
    std::string_view text;
    bios::Modifier modifier;
  };
  constexpr std::array<Prefix, 3> kPrefixes = {{{"SHIFT+", bios::Modifier::kShift},
                                                {"CTRL+", bios::Modifier::kCtrl},
                                                {"ALT+", bios::Modifier::kAlt}}};
  bios::Modifier modifier = bios::Modifier::kNone;
  // At most one prefix is taken off. "CTRL+SHIFT+F1" leaves "SHIFT+F1", which is no function key,
  // so the name stays unknown.
  for (const Prefix& prefix : kPrefixes) {
    if (name.starts_with(prefix.text)) {
      modifier = prefix.modifier;
      name.remove_prefix(prefix.text.size());
      break;
    }
  }
  if (std::optional<uint16_t> word = FunctionKeyWord(name, modifier)) {
    return ScriptedKey::Key(*word);
  }
  if (modifier == bios::Modifier::kAlt && name.size() == 1) {
    char c = name[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      if (std::optional<uint16_t> word = bios::AltKey(c)) return ScriptedKey::Key(*word);
    }
  }
  return std::nullopt;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  KeyScript Run() {
    while (pos_ < text_.size() && script_.error.empty()) Step();
    // A failed script gives no keys at all, so a caller cannot type the part before the error by
    // mistake.
    if (!script_.error.empty()) script_.keys.clear();
    // Moves the result out of the parser, so Run is good for one call.
    return std::move(script_);
  }

 private:
  void Step() {
    // Where char is signed, bytes from 0x80 up would be negative without this cast and would be
    // taken for control characters.
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c == '\r' || c == '\n') {
      ++pos_;
    } else if (c == '~') {
      Add(bios::kEnter);
      ++pos_;
    } else if (c == '{') {
      BraceItem();
    } else if (c == '\t') {
      Add(bios::kTab);
      ++pos_;
    } else if (c >= 0x80) {
      Utf8Character();
    } else if (c < 32 || c == 127) {
      Fail("control character " + std::to_string(c) + " cannot be typed; write it as {NAME}");
    } else {
      Add(bios::CharacterKey(c));
      ++pos_;
    }
  }

  // Reads one item in braces. The name ends at the first blank or '}', and the argument runs from
  // there to the next '}': "{DOWN 3}" gives "DOWN" and "3". The name loop starts after the opening
  // brace and does not stop at '{', so "{{}" gives the name "{".
  void BraceItem() {
    const size_t open = pos_;
    size_t name_end = open + 1;
    while (name_end < text_.size() && text_[name_end] != ' ' && text_[name_end] != '}') {
      ++name_end;
    }
    const size_t close = text_.find('}', name_end);
    if (close == std::string_view::npos) {
      Fail("'{' without its closing '}'");
      return;
    }
    const std::string name = Upper(text_.substr(open + 1, name_end - open - 1));
    const std::string_view argument = Trim(text_.substr(name_end, close - name_end));
    // From here on pos_ is past the item, so the errors below use FailAt(open) to point at its
    // opening brace.
    pos_ = close + 1;
    if (name.empty()) {
      if (!argument.empty()) FailAt(open, "a key name must follow '{' at once");
      return;  // "{}" types nothing
    }
    if (name == "{" || name == "~") {
      Add(bios::CharacterKey(static_cast<uint8_t>(name[0])));
      return;
    }
    if (name == "PAUSE") {
      std::optional<long> ms = ParseWhole(argument);
      // A missing argument also ends here, since ParseWhole gives nothing for an empty text. The
      // upper limit keeps the value within an int.
      if (!ms || *ms < 0 || *ms > 3600000) {
        FailAt(open, "{PAUSE ms} needs a number of milliseconds from 0 to 3600000");
        return;
      }
      script_.keys.push_back(ScriptedKey::Pause(static_cast<int>(*ms)));
      return;
    }
    // The key names of macro text, from the macros' own table; its command names type nothing.
    if (const macro::KeyNameEntry* key = macro::FindKeyName(name); key && !key->IsCommand()) {
      long count = 1;
      if (!argument.empty()) {
        if (!key->takes_count) {
          FailAt(open, "{" + name + "} takes no count");
          return;
        }
        std::optional<long> given = ParseWhole(argument);
        if (!given) {
          FailAt(open, "the count of {" + name + "} must be a whole number");
          return;
        }
        // As in macro text: below 1 types nothing, above 32000 types the key once.
        count = *given < 1 ? 0 : (*given > 32000 ? 1 : *given);
      }
      // {DOWN 3} adds the word three times, {DOWN -2} not at all and {DOWN 40000} once.
      for (long i = 0; i < count; ++i) Add(WordOfKeyCode(key->code));
      return;
    }
    if (std::optional<ScriptedKey> extra = ExtraKey(name)) {
      if (!argument.empty()) {
        FailAt(open, "{" + name + "} takes no count");
        return;
      }
      script_.keys.push_back(*extra);
      return;
    }
    FailAt(open, "unknown key name {" + name + "}");
  }

  // A character beyond ASCII, in UTF-8: typed as the PC byte that shows it (on a PC, with Alt and
  // the number pad, so without a scan code).
  void Utf8Character() {
    const unsigned char lead = static_cast<unsigned char>(text_[pos_]);
    // The lead byte tells the length. A continuation byte (0x80 to 0xBF) met here gets length 0
    // and is refused below, as are leads from 0xF8 up and characters cut off by the end of the
    // text.
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    char32_t code_point = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    bool valid = length > 0 && lead < 0xF8 && pos_ + length <= text_.size();
    for (int i = 1; valid && i < length; ++i) {
      const unsigned char next = static_cast<unsigned char>(text_[pos_ + i]);
      valid = (next & 0xC0) == 0x80;
      // Each further byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9,
      // which is U+00E9.
      code_point = (code_point << 6) | (next & 0x3F);
    }
    if (!valid) {
      Fail("the text is not UTF-8");
      return;
    }
    std::optional<uint8_t> byte = host::UnicodeToCp437(code_point);
    // Results below 0x80 are refused too, so this path adds only bytes from 0x80 up; ASCII is
    // typed by Step.
    if (!byte || *byte < 0x80) {
      Fail("the character U+" + Hex(code_point) + " has no key on a PC");
      return;
    }
    Add(bios::CharacterKey(*byte));
    pos_ += length;
  }

  static std::string Hex(char32_t code_point) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (int shift = 12; shift >= 0; shift -= 4) hex += kDigits[(code_point >> shift) & 0xF];
    return hex;
  }

  void Add(uint16_t word) { script_.keys.push_back(ScriptedKey::Key(word)); }
  void Fail(const std::string& what) { FailAt(pos_, what); }
  // `where` is a byte offset from 0; the message counts from 1.
  void FailAt(size_t where, const std::string& what) {
    script_.error = what + " at character " + std::to_string(where + 1);
  }

  std::string_view text_;
  size_t pos_ = 0;
  KeyScript script_;
};

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  return Parser(text).Run();
}

// Keeps the order of the list. The kind decides which field of a key is read; the other one is 0.
void TypeKeyScript(const std::vector<ScriptedKey>& keys, host::MemoryKeyboard& keyboard) {
  for (const ScriptedKey& key : keys) {
    switch (key.kind) {
      case ScriptedKey::Kind::kKey:
        keyboard.Type(key.key_word);
        break;
      case ScriptedKey::Kind::kPause:
        keyboard.Pause(key.pause_ms);
        break;
      case ScriptedKey::Kind::kBreak:
        keyboard.TypeBreak();
        break;
    }
  }
}

}  // namespace sheetrun::app
