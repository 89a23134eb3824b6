// The keys of the terminal front end that need no terminal: escape sequences terminfo does not
// list, and the substitute keys for PC keys a terminal cannot send or keeps for itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Keyboard.h"
#include "host/linux/EscapeSequence.h"
#include "host/linux/KeySubstitutes.h"

namespace sheetrun::host {
namespace {

constexpr uint8_t S = kLeftShift, C = kCtrl, A = kAlt;

TEST(EscapeSequence, ModifiedAndFunctionKeysOfXtermRxvtAndKittyAreDecoded) {
  // In the xterm forms the modifier parameter is 1 plus a bit mask of Shift 1, Alt 2 and Ctrl 4.
  // "[1;5D" therefore has 5 - 1 = 4, Ctrl, and the final D means Left, giving 0x7300. The rxvt
  // forms put the modifier in the last character instead: '^' for Ctrl, '$' for Shift. In "[97;3u"
  // the first number is the character itself, 'a', with Alt.
  struct Case {
    const char* bytes;  // after the Escape
    uint16_t word;
    uint8_t bits;
  } cases[] = {
      {"[1;5D", 0x7300, C},     {"[1;5C", 0x7400, C},  {"[1;2D", 0x4B00, S},  {"[1;3A", 0x9800, A},
      {"[D", 0x4B00, 0},        {"OA", 0x4800, 0},     {"OH", 0x4700, 0},     {"[1~", 0x4700, 0},
      {"[4~", 0x4F00, 0},       {"[2~", 0x5200, 0},    {"[3;5~", 0x9300, C},  {"[5~", 0x4900, 0},
      {"[6;5~", 0x7600, C},     {"OP", 0x3B00, 0},     {"[1;2P", 0x5400, S},  {"[1;5S", 0x6100, C},
      {"[15~", 0x3F00, 0},      {"[15;3~", 0x6C00, A}, {"[21;2~", 0x5D00, S}, {"[24~", 0x8600, 0},
      {"[Z", 0x0F00, S},        {"[[A", 0x3B00, 0},    {"Od", 0x7300, C},     {"[d", 0x4B00, S},
      {"[11^", 0x5E00, C},      {"[5^", 0x8400, C},    {"[2$", 0x5200, S},    {"[97;3u", 0x1E00, A},
      {"[27;5;97~", 0x1E01, C}, {"[13u", 0x1C0D, 0},   {"Ok", 0x0D2B, 0},     {"Op", 0x0B30, 0},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.bytes;
    // Each proper prefix must ask for more bytes, or a sequence that arrives in pieces would be
    // cut short. "[[A" is the awkward one: a second '[' would normally end a sequence, but here it
    // has to stay incomplete.
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
      EXPECT_EQ(ScanEscapeSequence(bytes.substr(0, cut)), SequenceState::kIncomplete)
          << bytes << " cut at " << cut;
    }
    ASSERT_EQ(ScanEscapeSequence(bytes), SequenceState::kComplete) << bytes;
    auto key = KeyOfEscapeSequence(bytes);
    ASSERT_TRUE(key.has_value()) << bytes;
    EXPECT_EQ(key->word, c.word) << bytes;
    EXPECT_EQ(key->shift_bits, c.bits) << bytes;
  }
}

TEST(EscapeSequence, OtherBytesAreNoSequenceAndUnknownSequencesNoKey) {
  EXPECT_EQ(ScanEscapeSequence("x"), SequenceState::kNone);
  // A control byte cannot belong to a sequence, so the scan gives up at once instead of waiting
  // for a final character.
  EXPECT_EQ(ScanEscapeSequence("[1;5\x01"), SequenceState::kNone);
  EXPECT_EQ(ScanEscapeSequence("O\x01"), SequenceState::kNone);
  // Complete, but no key of the PC: a mouse report, a focus event, an unknown code.
  for (const char* bytes : {"[I", "[O", "[99~", "[200~", "[1;5X", "Oz"}) {
    // Complete without a key lets a reader drop the whole sequence; reported as no sequence, its
    // bytes could be taken for typed text.
    ASSERT_EQ(ScanEscapeSequence(bytes), SequenceState::kComplete) << bytes;
    EXPECT_FALSE(KeyOfEscapeSequence(bytes).has_value()) << bytes;
  }
  // A parameter too large for any key does not overflow.
  EXPECT_FALSE(KeyOfEscapeSequence("[99999999999999999999u").has_value());
}

// Feeds keys through the substitutes and lists what comes out.
struct Fed {
  std::vector<TerminalKey> keys;
  int scroll_toggles = 0;
};
// The substitutes are passed by reference because a prefix key changes how the next key is read.
// That state remains after the return, so the caller can look at Pending.
Fed Feed(KeySubstitutes& substitutes, const std::vector<TerminalKey>& keys) {
  Fed fed;
  for (const TerminalKey& key : keys) {
    SubstituteResult result = substitutes.Take(key);
    // A key that is swallowed, such as a prefix or Ctrl+S, gives no key here.
    if (result.key) fed.keys.push_back(*result.key);
    if (result.toggle_scroll_lock) ++fed.scroll_toggles;
  }
  return fed;
}

// Dereferences without a check, so it may be used only with characters that have a key.
TerminalKey Typed(char32_t character) {
  return *KeyOfCharacter(character, false);
}

TEST(KeySubstitutes, ControlKeysGiveScrollLockAltAndFunctionKeys) {
  const TerminalKey f5 = FunctionKeyWith(5, {});
  const TerminalKey esc = Typed(27);
  // A prefix produces nothing by itself. For "Ctrl+F c 1", 0x06 opens the prefix, 'c' selects Ctrl
  // and keeps it open, and '1' yields Ctrl+F1, 0x5E00: three keys in, one out. Esc ends a prefix
  // and is swallowed, so the '1' after it arrives as plain 0x0231. A key the prefix cannot use,
  // such as Enter after Ctrl+A or 'x' after Ctrl+F, ends it too but passes through unchanged.
  struct Case {
    const char* what;
    std::vector<TerminalKey> typed;
    std::vector<uint16_t> words;
    int scroll_toggles;
  } cases[] = {
      {"plain keys pass", {Typed(U'x'), f5}, {0x2D78, 0x3F00}, 0},
      {"Ctrl+S twice", {Typed(0x13), Typed(0x13)}, {}, 2},
      {"Ctrl+A letter", {Typed(0x01), Typed(U'x')}, {0x2D00}, 0},
      {"Ctrl+A F3", {Typed(0x01), FunctionKeyWith(3, {})}, {0x6A00}, 0},
      {"Ctrl+A Enter has no Alt form", {Typed(0x01), Typed(13)}, {0x1C0D}, 0},
      {"Ctrl+A Esc cancels", {Typed(0x01), esc, Typed(U'x')}, {0x2D78}, 0},
      {"Ctrl+F digit", {Typed(0x06), Typed(U'5')}, {0x3F00}, 0},
      {"Ctrl+F 0 is F10", {Typed(0x06), Typed(U'0')}, {0x4400}, 0},
      {"Ctrl+F a 3", {Typed(0x06), Typed(U'a'), Typed(U'3')}, {0x6A00}, 0},
      {"Ctrl+F c 1", {Typed(0x06), Typed(U'c'), Typed(U'1')}, {0x5E00}, 0},
      {"Ctrl+F s 0", {Typed(0x06), Typed(U's'), Typed(U'0')}, {0x5D00}, 0},
      {"Ctrl+F c F5", {Typed(0x06), Typed(U'c'), f5}, {0x6200}, 0},
      {"Ctrl+F - is F11", {Typed(0x06), Typed(U'-')}, {0x8500}, 0},
      {"Ctrl+F Esc cancels", {Typed(0x06), Typed(U'c'), esc, Typed(U'1')}, {0x0231}, 0},
      {"Ctrl+F other key ends it", {Typed(0x06), Typed(U'x')}, {0x2D78}, 0},
      {"Ctrl+B is Shift+Tab", {Typed(0x02)}, {0x0F00}, 0},
      {"other control keys pass", {Typed(0x05)}, {0x1205}, 0},
  };
  for (const Case& c : cases) {
    // A new object per row, so a prefix left open by one row cannot alter the next.
    KeySubstitutes substitutes;
    Fed fed = Feed(substitutes, c.typed);
    std::vector<uint16_t> words;
    for (const TerminalKey& key : fed.keys) words.push_back(key.word);
    EXPECT_EQ(words, c.words) << c.what;
    EXPECT_EQ(fed.scroll_toggles, c.scroll_toggles) << c.what;
    // Each row must finish with no prefix waiting, including those that cancel or end it with an
    // unrelated key.
    EXPECT_FALSE(substitutes.Pending()) << c.what;
  }
}

TEST(KeySubstitutes, SubstitutedKeysCarryTheirModifierBits) {
  KeySubstitutes substitutes;
  // Both substitutions run through one object, so the first must be fully finished before the
  // second prefix starts.
  Fed fed = Feed(substitutes, {Typed(0x01), Typed(U'q'), Typed(0x06), Typed(U'c'), Typed(U'2')});
  ASSERT_EQ(fed.keys.size(), 2u);
  // The bits describe the key produced, not the keys pressed: the prefix was typed with Ctrl, but
  // Alt alone is reported. The second key has its Ctrl from the 'c'.
  EXPECT_EQ(fed.keys[0].shift_bits, A);
  EXPECT_EQ(fed.keys[1].shift_bits, C);
}

}  // namespace
}  // namespace sheetrun::host
