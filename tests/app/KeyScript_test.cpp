/*
 * Follows scripted keys from their text to the program that reads them. ParseKeyScript turns the
 * text into a list of keys, pauses and breaks, TypeKeyScript puts that list into the host's
 * keyboard, and HeadlessKeyboard hands it out entry by entry. The parser tests need no host. The
 * keyboard tests depend on the order of their calls, because a wait can press a break or let time
 * pass, and a break counts only if its handler was installed before.
 */
#include "app/KeyScript.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/HeadlessKeyboard.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::app {
namespace {

// For scripts made of keys alone: a pause or a break in the text fails the test, since it has no
// key word to compare.
std::vector<uint16_t> Words(std::string_view text) {
  KeyScript script = ParseKeyScript(text);
  EXPECT_EQ(script.error, "") << text;
  std::vector<uint16_t> words;
  for (const ScriptedKey& key : script.keys) {
    EXPECT_EQ(key.kind, ScriptedKey::Kind::kKey) << text;
    words.push_back(key.key_word);
  }
  return words;
}

TEST(KeyScript, KeysBecomeTheWordsAPcKeyboardGives) {
  // The high byte of a word is the scan code and the low byte the character: "a" is 0x1E and 0x61,
  // and "A" is the same key with 0x41. Keys without a character, such as Home with 0x4700, have a
  // low byte of 0. Line ends type nothing, so "x\r\ny\n" gives two words; Enter has to be written
  // as ~ or {RET}.
  struct Case {
    std::string_view text;
    std::vector<uint16_t> words;
  } cases[] = {
      {"a", {0x1E61}},
      {"A/", {0x1E41, 0x352F}},
      {"1 ", {0x0231, 0x3920}},
      {"~", {0x1C0D}},
      {"{{}", {0x1A7B}},
      {"{~}", {0x297E}},
      {"{}", {}},
      {"}", {0x1B7D}},
      {"{}}", {0x1B7D}},
      {"\t", {0x0F09}},
      {"x\r\ny\n", {0x2D78, 0x1579}},
      // Key names of macro text.
      {"{RET}", {0x1C0D}},
      {"{ESC}{ESCAPE}", {0x011B, 0x011B}},
      {"{BS}{BACKSPACE}", {0x0E08, 0x0E08}},
      {"{TAB}{BIGRIGHT}", {0x0F09, 0x0F09}},
      {"{BTAB}{BIGLEFT}", {0x0F00, 0x0F00}},
      {"{MENU}", {0x352F}},
      {"{BREAK}", {0x2E03}},
      {"{BEEP}", {0x2207}},
      {"{HOME}{END}{PGUP}{PGDN}", {0x4700, 0x4F00, 0x4900, 0x5100}},
      {"{U}{UP}{D}{DOWN}", {0x4800, 0x4800, 0x5000, 0x5000}},
      {"{L}{LEFT}{R}{RIGHT}", {0x4B00, 0x4B00, 0x4D00, 0x4D00}},
      {"{INS}{INSERT}{DEL}{DELETE}", {0x5200, 0x5200, 0x5300, 0x5300}},
      {"{HELP}{EDIT}{NAME}{ABS}{GOTO}", {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
      {"{WINDOW}{QUERY}{TABLE}{CALC}{GRAPH}", {0x4000, 0x4100, 0x4200, 0x4300, 0x4400}},
      {"{down}{Down}", {0x5000, 0x5000}},
      // Counts as macro text reads them.
      {"{DOWN 3}", {0x5000, 0x5000, 0x5000}},
      {"{DOWN 0}{DOWN -3}", {}},
      {"{DOWN 40000}", {0x5000}},
      {"{LEFT  2 }", {0x4B00, 0x4B00}},
      // Names for keys that macro text cannot type.
      {"{F1}{F10}{F11}", {0x3B00, 0x4400, 0x8500}},
      {"{SHIFT+F1}{CTRL+F1}{ALT+F1}", {0x5400, 0x5E00, 0x6800}},
      {"{ALT+F10}{CTRL+F10}", {0x7100, 0x6700}},
      {"{ALT+A}{alt+z}{ALT+1}", {0x1E00, 0x2C00, 0x7800}},
      // Characters beyond ASCII as code page 437 bytes, typed without a scan code.
      {"\xC3\xA9\xE2\x95\x90", {0x0082, 0x00CD}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Words(c.text), c.words) << c.text;
  }
}

TEST(KeyScript, PausesAndBreaksKeepTheirPlace) {
  KeyScript script = ParseKeyScript("a{PAUSE 250}{CTRL+BREAK}b");
  ASSERT_EQ(script.error, "");
  // A pause and a break are entries of the list like the keys, so their place between "a" and "b"
  // is kept, and the pause carries its milliseconds.
  std::vector<ScriptedKey> expected = {ScriptedKey::Key(0x1E61), ScriptedKey::Pause(250),
                                       ScriptedKey::Break(), ScriptedKey::Key(0x3062)};
  EXPECT_EQ(script.keys, expected);
}

TEST(KeyScript, MistakesAreReportedWithTheirPlace) {
  // Places count characters from 1 and point at the start of the mistake, so {FOO} after "ab" is
  // at 3. In "a\xC3(" the second byte begins a character that "(" cannot continue, hence place 2.
  // The euro sign is valid UTF-8 but is not in code page 437.
  struct Case {
    std::string_view text;
    std::string_view error;
  } cases[] = {
      {"ab{FOO}", "unknown key name {FOO} at character 3"},
      {"{DOWN", "'{' without its closing '}' at character 1"},
      {"{EDIT 2}", "{EDIT} takes no count at character 1"},
      {"{DOWN x}", "the count of {DOWN} must be a whole number at character 1"},
      {"{F1 2}", "{F1} takes no count at character 1"},
      {"{PAUSE}", "{PAUSE ms} needs a number of milliseconds"},
      {"{PAUSE -5}", "{PAUSE ms} needs a number of milliseconds"},
      {"{F0}", "unknown key name {F0}"},
      {"{F13}", "unknown key name {F13}"},
      {"{ALT+AB}", "unknown key name {ALT+AB}"},
      {"{CTRL+A}", "unknown key name {CTRL+A}"},
      {"{ DOWN}", "a key name must follow '{' at once"},
      {"a\x01", "control character 1 cannot be typed"},
      {"\xC3", "the text is not UTF-8 at character 1"},
      {"a\xC3(", "the text is not UTF-8 at character 2"},
      {"\xE2\x82\xAC", "the character U+20AC has no key on a PC"},
  };
  for (const Case& c : cases) {
    KeyScript script = ParseKeyScript(c.text);
    EXPECT_NE(script.error.find(c.error), std::string::npos) << c.text << ": " << script.error;
    // One mistake empties the whole list, even of the good keys before it, so no script is typed
    // halfway.
    EXPECT_TRUE(script.keys.empty());
  }
}

TEST(HeadlessKeyboard, DeliversTheScriptBreaksInTurnPausesOnTheWallClockAndEnds) {
  host::MemoryHost host;
  // The handler must be there before the break falls due, or the break would be lost, as the next
  // test shows.
  host.Break().Install();
  int ran_out = 0;
  HeadlessKeyboard keyboard(host.Keys(), host.Time(), [&] { ++ran_out; });
  TypeKeyScript(ParseKeyScript("a{CTRL+BREAK}b{PAUSE 100}c").keys, host.Keys());
  // The break is not pressed while a key typed before it is still waiting, nor before the program
  // waits for the next key.
  EXPECT_FALSE(host.Break().TakeBreak());
  EXPECT_EQ(keyboard.ReadKeyWord(), 0x1E61);
  // "b" is still to come, but the break stands before it, so no key counts as waiting.
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_FALSE(host.Break().TakeBreak());
  // Then it is, and the key typed after it waits until it has been taken.
  EXPECT_TRUE(keyboard.WaitForKey(50));
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_TRUE(host.Break().TakeBreak());
  // Taking the break clears it, so one press is seen once.
  EXPECT_FALSE(host.Break().TakeBreak());
  EXPECT_EQ(keyboard.ReadKeyWord(), 0x3062);
  // The pause passes on the run's clock and on the wall clock alike.
  const auto before = std::chrono::steady_clock::now();
  while (!keyboard.KeyWaiting()) ASSERT_TRUE(keyboard.WaitForKey(50));
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
  // Exactly 100: on the run's clock only the pause has passed, while the wall clock may show more.
  EXPECT_EQ(host.Time().MonotonicMilliseconds(), 100);
  EXPECT_EQ(keyboard.ReadKeyWord(), 0x2E63);
  EXPECT_EQ(ran_out, 0);
  // With the script used up the wait returns false and calls the function given to the
  // constructor, once.
  EXPECT_FALSE(keyboard.WaitForKey(50));
  EXPECT_EQ(ran_out, 1);
}

TEST(HeadlessKeyboard, ABreakPressedWhileNoHandlerIsInstalledIsLost) {
  host::MemoryHost host;
  HeadlessKeyboard keyboard(host.Keys(), host.Time(), nullptr);
  TypeKeyScript(ParseKeyScript("{CTRL+BREAK}a").keys, host.Keys());
  // The wait passes the break while nobody can receive it. Installing the handler afterwards does
  // not bring it back, and the script goes on to "a".
  EXPECT_TRUE(keyboard.WaitForKey(50));
  EXPECT_FALSE(host.Break().TakeBreak());
  host.Break().Install();
  EXPECT_FALSE(host.Break().TakeBreak());
  EXPECT_EQ(keyboard.ReadKeyWord(), 0x1E61);
}

}  // namespace
}  // namespace sheetrun::app
