/*
 * Feeds scripted BIOS key words to KeyInput over the in-memory host and checks the key codes that
 * come out, the beeps and the flags left behind. The fixture hooks recording doubles into the
 * keys: a test sets their fields, types its script, calls GetKey and reads back what they saw. A
 * consumed key gives GetKey nothing to return, so such scripts end in an ordinary letter; without
 * it the keys would run out and GetKey would throw. The last tests check the text form of keys,
 * the queue and the Alt letters without a host.
 */
#include "screen/KeyInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/InteractionFixture.h"
#include "screen/KeyInputText.h"

namespace sheetrun::screen {
namespace {

using testing::InteractionFixture;
namespace bios = host::bios;

// Answers KeyInput from plain fields, which a test sets before typing, and records the calls it
// gets.
class RecordingMacro : public MacroKeySide {
 public:
  int level = 0;
  bool reads_keyboard = false;
  bool range_input = false;
  bool name_exists = true;
  std::string macro_keys;  // the running macro's text
  std::vector<char> started;
  int ended = 0;
  int stopped_for_break = 0;
  std::vector<KeyCode> consumed_function_keys;

  int MacroLevel() const override { return level; }
  bool ReadsKeyboard() const override { return reads_keyboard; }
  // Level falls to 0 on the call after the last key, not with it. For "12" two calls give '1' and
  // '2' with level still 1; the third finds the text empty, ends the macro and returns kNone, so
  // the same GetKey has to go on to the typed keys.
  KeyCode NextMacroKey() override {
    if (macro_keys.empty()) {
      level = 0;  // the macro ends with its text
      return key::kNone;
    }
    return TakeKey(macro_keys);
  }
  bool InRangeInput() const override { return range_input; }
  void EndMacro() override {
    ++ended;
    level = 0;
  }
  // Records the letter even when it then reports that no such name exists, so a test can see the
  // failed lookup.
  bool StartAltMacro(char letter) override {
    started.push_back(letter);
    return name_exists;
  }
  FunctionKeyUse FunctionKey(KeyCode code, bool typed) override {
    for (KeyCode c : consumed_function_keys) {
      if (c == code) return FunctionKeyUse::kConsumed;
    }
    return FunctionKeyUse::kDeliver;
  }
  void StopForBreak() override { ++stopped_for_break; }
};

class RecordingHelp : public HelpHook {
 public:
  std::vector<int> menus;
  std::vector<int> contexts;
  void OpenHelp(int menu_no) override { menus.push_back(menu_no); }
  void OpenHelpAt(int context) override { contexts.push_back(context); }
};

class CountingStatus : public StatusLineHook {
 public:
  int draws = 0;
  void DrawStatusLine() override { ++draws; }
};

class KeyInputTest : public InteractionFixture {
 protected:
  KeyInputTest() {
    keys.SetMacroSide(macro);
    keys.SetHelp(help);
    keys.SetStatusLine(status);
  }
  RecordingMacro macro;
  RecordingHelp help;
  CountingStatus status;
};

struct BiosCase {
  const char* what;
  uint16_t word;
  KeyCode code;
  bool beeps;
  int16_t break_flag;
};

// A refused key and an empty keyboard both give kNone; the beep tells them apart. For character
// E0h the scan code decides: with 48h it is the enhanced Up, with 0 it is refused.
TEST_F(KeyInputTest, ReadBiosKeyTranslatesEveryKindOfKeyWord) {
  const BiosCase cases[] = {
      {"letter", bios::CharacterKey('a'), 'a', false, 0},
      {"code page 437 character", bios::Word(0, 0x82), 0x82, false, 0},
      {"Enter", bios::kEnter, key::kEnter, false, 0},
      {"Backspace", bios::kBackspace, key::kBackspace, false, 0},
      {"Tab", bios::kTab, key::kTab, false, 0},
      {"Ctrl+Right is Tab", bios::Extended(0x74), key::kTab, false, 0},
      {"Shift+Tab", bios::kShiftTab, key::kBackTab, false, 0},
      {"Ctrl+Left is Shift+Tab", bios::Extended(0x73), key::kBackTab, false, 0},
      {"F1", bios::FunctionKey(1, bios::Modifier::kNone), key::kF1, false, 0},
      {"Alt+F10", bios::FunctionKey(10, bios::Modifier::kAlt), 513, false, 0},
      {"enhanced Up with E0h", bios::Word(0x48, 0xE0), key::kUp, false, 0},
      {"Esc", bios::kEsc, key::kEsc, false, 0},
      {"Ctrl+A", bios::CharacterKey(1), key::kNone, true, 0},
      {"224 without a scan code", bios::Word(0, 0xE0), key::kNone, true, 0},
      {"extended key with scan code 0", 0x0000, key::kNone, true, 0},
      {"Ctrl+C", bios::kCtrlC, key::kBreak, false, 1},
      {"the word FFFFh", 0xFFFF, key::kBreak, false, 1},
  };
  for (const BiosCase& c : cases) {
    // Both are reset for each row: tones add up, and Ctrl+C leaves break_flag at 1, which the next
    // row would inherit.
    host.Sound().Clear();
    services.break_flag = 0;
    host.Keys().Type(c.word);
    EXPECT_EQ(keys.ReadBiosKey(), c.code) << c.what;
    EXPECT_EQ(Beeps(), c.beeps ? 1 : 0) << c.what;
    EXPECT_EQ(services.break_flag, c.break_flag) << c.what;
  }
  EXPECT_EQ(keys.ReadBiosKey(), key::kNone) << "nothing waiting";
}

TEST_F(KeyInputTest, EscIsRefusedWhileSwitchedOff) {
  keys.escape_off = -1;
  Type({bios::kEsc});
  EXPECT_EQ(keys.ReadBiosKey(), key::kNone);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(KeyInputTest, CtrlArrowsReachCallersExactlyAsTabAndShiftTab) {
  Type({Ext(0x74), bios::kTab, Ext(0x73), bios::kShiftTab});
  EXPECT_EQ(keys.GetKey(), key::kTab);
  EXPECT_EQ(keys.GetKey(), key::kTab);
  EXPECT_EQ(keys.GetKey(), key::kBackTab);
  EXPECT_EQ(keys.GetKey(), key::kBackTab);
  EXPECT_EQ(keys.current_key, key::kBackTab);
}

TEST_F(KeyInputTest, CtrlLetterOnlyBeeps) {
  Type({bios::CharacterKey(1), bios::CharacterKey('x')});
  EXPECT_EQ(keys.GetKey(), 'x');
  EXPECT_EQ(Beeps(), 1);
}

// The z is in the keyboard first and still comes last: pushed-back keys go ahead of those waiting
// there.
TEST_F(KeyInputTest, PushedBackKeyWithCountTwoComesTwiceBeforeTypedKeys) {
  TypeText("z");
  keys.PushBackKey(key::kDown, 2);
  EXPECT_EQ(keys.GetKey(), key::kDown);
  EXPECT_EQ(keys.GetKey(), key::kDown);
  EXPECT_EQ(keys.GetKey(), 'z');
}

TEST_F(KeyInputTest, InsTwiceLeavesOverwriteModeAsItWasAndGivesNoKey) {
  Type({Ext(bios::kScanIns), Ext(bios::kScanIns), bios::CharacterKey('q')});
  const int draws_before = status.draws;
  EXPECT_EQ(keys.GetKey(), 'q');
  EXPECT_EQ(keys.overwrite_mode, 0);
  // Each Ins redraws the status line for "OVR" (the BIOS Insert bit redraws it as well).
  EXPECT_GE(status.draws - draws_before, 2);
}

TEST_F(KeyInputTest, InsReachesACallerThatAsksForIt) {
  keys.ins_wanted = true;
  Type({Ext(bios::kScanIns)});
  EXPECT_EQ(keys.GetKey(), key::kIns);
  EXPECT_EQ(keys.overwrite_mode, 0);
}

// One press turns the flag from 1 into -1, not 0, so a plain test for non-zero cannot tell the two
// states apart.
TEST_F(KeyInputTest, CtrlF10TogglesTheRetraceWaitAndIsConsumed) {
  video.display_flags.no_retrace_wait = 1;
  Type({bios::FunctionKey(10, bios::Modifier::kCtrl), bios::CharacterKey('a')});
  EXPECT_EQ(keys.GetKey(), 'a');
  EXPECT_EQ(video.display_flags.no_retrace_wait, -1);
}

// F1 passes on help_menu_no, while Ctrl+F1 goes through OpenHelpAt with context 1. Neither ends
// the GetKey call.
TEST_F(KeyInputTest, HelpKeysGoToHelpWithTheirContext) {
  keys.help_menu_no = 34;
  Type({F(1), bios::FunctionKey(1, bios::Modifier::kCtrl), bios::CharacterKey('a')});
  EXPECT_EQ(keys.GetKey(), 'a');
  EXPECT_EQ(help.menus, std::vector<int>{34});
  EXPECT_EQ(help.contexts, std::vector<int>{1});
}

TEST_F(KeyInputTest, AltLetterStartsTheMacroByTheKeyboardRows) {
  macro.name_exists = false;
  // Alt+Q (top row), Alt+L (middle row), Alt+M (bottom row); no macro named \L or \M beeps.
  Type({*bios::AltKey('q'), *bios::AltKey('l'), *bios::AltKey('m'), bios::CharacterKey('a')});
  EXPECT_EQ(keys.GetKey(), 'a');
  EXPECT_EQ(macro.started, (std::vector<char>{'Q', 'L', 'M'}));
  EXPECT_EQ(Beeps(), 3);
}

TEST_F(KeyInputTest, AltLetterDuringAMacroPauseBeepsUnlessRangeInputIsActive) {
  macro.level = 1;
  macro.reads_keyboard = true;
  Type({*bios::AltKey('a'), bios::CharacterKey('x')});
  EXPECT_EQ(keys.GetKey(), 'x');
  EXPECT_TRUE(macro.started.empty());
  EXPECT_EQ(Beeps(), 1);

  // Level is still 1, since the refused Alt+A ended nothing. During range input the old macro is
  // ended and B is started.
  macro.range_input = true;
  Type({*bios::AltKey('b'), bios::CharacterKey('y')});
  EXPECT_EQ(keys.GetKey(), 'y');
  EXPECT_EQ(macro.ended, 1);
  EXPECT_EQ(macro.started, std::vector<char>{'B'});
}

TEST_F(KeyInputTest, KeysTypedWhileAMacroRunsWaitInOrderUntilItEnds) {
  macro.level = 1;
  macro.macro_keys = "12";
  TypeText("ab");
  EXPECT_EQ(keys.GetKey(), '1');
  EXPECT_EQ(keys.GetKey(), '2');
  // Both typed keys have left the BIOS buffer by now, though only macro keys were returned. The
  // next GetKey finds the macro text empty and takes its key from here.
  EXPECT_EQ(keys.typeahead_text.Text(), "ab");
  EXPECT_EQ(keys.GetKey(), 'a');
  EXPECT_EQ(keys.GetKey(), 'b');
}

TEST_F(KeyInputTest, FunctionKeyTableMayTakeAKey) {
  macro.consumed_function_keys = {key::kF5};
  Type({F(5), F(6)});
  EXPECT_EQ(keys.GetKey(), key::kF6);
}

TEST_F(KeyInputTest, BreakEmptiesTheTypeAheadAndGivesThreeWithTheFlagLeftSet) {
  services.InstallBreakHandler();
  TypeText("ab");
  host.Break().Raise();
  EXPECT_EQ(keys.GetKey(), key::kBreak);
  EXPECT_EQ(services.break_flag, -1);
  EXPECT_EQ(macro.stopped_for_break, 1);
  // The rest of the typed keys went with the type-ahead; only the BIOS buffer's keys remain.
  EXPECT_TRUE(keys.typeahead_text.Empty());
}

TEST_F(KeyInputTest, RefusedBreakBeepsAndClearsTheFlag) {
  struct Case {
    int16_t allowed;
    int16_t off;
  };
  // Either field alone is enough to refuse: the first case has break not allowed, the second has
  // it allowed but switched off. The flag that Ctrl+C raised must go back to 0, and the same
  // GetKey goes on to the k.
  for (const Case c : {Case{0, 0}, Case{-1, -1}}) {
    host.Sound().Clear();
    keys.break_allowed = c.allowed;
    keys.break_off = c.off;
    Type({bios::kCtrlC, bios::CharacterKey('k')});
    EXPECT_EQ(keys.GetKey(), 'k');
    EXPECT_EQ(services.break_flag, 0);
    EXPECT_EQ(Beeps(), 1);
  }
}

TEST_F(KeyInputTest, BreakAlreadyBeingHandledIsLeftAlone) {
  // With the flag at 2, GetKey delivers keys as usual and neither resets the flag nor calls
  // StopForBreak.
  services.break_flag = 2;
  TypeText("k");
  EXPECT_EQ(keys.GetKey(), 'k');
  EXPECT_EQ(services.break_flag, 2);
  EXPECT_EQ(macro.stopped_for_break, 0);
}

TEST_F(KeyInputTest, ShiftByteChangesRedrawTheIndicators) {
  host.Keys().SetShiftByte(host::kCapsLock | host::kScrollLock);
  TypeText("a");
  keys.GetKey();
  EXPECT_EQ(keys.cap_indicator, 1);
  EXPECT_EQ(keys.num_indicator, 0);
  EXPECT_EQ(keys.scr_indicator, 1);
  // Caps Lock and Scroll Lock changed together, and one redraw covers both.
  EXPECT_EQ(status.draws, 1);
  TypeText("b");
  keys.GetKey();
  EXPECT_EQ(status.draws, 1) << "no change, no redraw";
}

TEST_F(KeyInputTest, RunningOutOfScriptedKeysEndsTheProgram) {
  EXPECT_THROW(keys.GetKey(), KeysRanOut);

  // The hook may not return, because GetKey has no key left to give; throwing gets control back to
  // the test.
  struct Ender : InputEndHook {
    int calls = 0;
    [[noreturn]] void KeysRanOut() override {
      ++calls;
      throw std::logic_error("ended");
    }
  } ender;
  keys.SetInputEnd(ender);
  EXPECT_THROW(keys.GetKey(), std::logic_error);
  EXPECT_EQ(ender.calls, 1);
}

TEST_F(KeyInputTest, WaitingLetsPausesPassWithoutSpinning) {
  host.Keys().Pause(1000);
  TypeText("a");
  EXPECT_EQ(keys.GetKey(), 'a');
  EXPECT_GE(host.Time().MonotonicMilliseconds(), 1000);
}

TEST_F(KeyInputTest, DetectEnhancedKeyboardFindsTheMarkWord) {
  keys.DetectEnhancedKeyboard();
  EXPECT_EQ(keys.bios_service, 0x10);
  // The mark word has to be taken out again, or the first GetKey would find it as if it had been
  // typed.
  EXPECT_FALSE(host.Keys().KeyWaiting());
}

TEST(KeyText, KeysSurviveTheTextFormInOrder) {
  const std::vector<KeyCode> codes = {'a', key::kF9, 255, key::kBackTab, key::kEnter, key::kDel};
  std::string text;
  for (KeyCode c : codes) AppendKey(text, c);
  // Characters up to 255 take one byte and extended keys two, the first of them zero: 1+2+1+2+1+2
  // = 9.
  EXPECT_EQ(text.size(), 9u);
  std::vector<KeyCode> back;
  while (!text.empty()) back.push_back(TakeKey(text));
  EXPECT_EQ(back, codes);
  EXPECT_EQ(TakeKey(text), key::kNone);

  cells::ValueStack stack;
  cells::TextBuilder builder(stack);
  builder.PushEmptyText();
  for (KeyCode c : codes) AppendKey(builder, c);
  back.clear();
  while (KeyCode c = TakeKey(builder)) back.push_back(c);
  EXPECT_EQ(back, codes);
}

TEST(KeyQueue, KeysLeaveInOrderWhileMoreJoinBehindThem) {
  // Long enough that the taken front is dropped from the text several times on the way.
  const std::vector<KeyCode> codes = {'a', key::kF9, 255, key::kBackTab, key::kEnter, key::kDel};
  KeyQueue queue;
  std::vector<KeyCode> in, out;
  // Each round adds six keys and takes four, so 6000 keys are still queued after 3000 rounds.
  // in[out.size()] is the oldest key not yet taken.
  for (int round = 0; round < 3000; ++round) {
    for (KeyCode c : codes) {
      queue.Append(c);
      in.push_back(c);
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(queue.Front(), in[out.size()]);
      out.push_back(queue.Take());
    }
  }
  while (!queue.Empty()) out.push_back(queue.Take());
  EXPECT_EQ(out, in);
  EXPECT_EQ(queue.Take(), key::kNone);
  EXPECT_EQ(queue.Front(), key::kNone);
  // An emptied queue can be used again, and Text shows only what still waits.
  queue.Append(key::kF2);
  EXPECT_EQ(queue.Text(), std::string("\0\x3C", 2));
}

// An Alt code is 400 plus the key's scan code: Alt+Q has scan code 16, so 416. The rows are
// separate runs of codes, so 426, just past P, and 451, just past M, give 0.
TEST(KeyCodes, AltLettersFollowTheKeyboardRows) {
  EXPECT_EQ(key::AltLetter(416), 'Q');
  EXPECT_EQ(key::AltLetter(425), 'P');
  EXPECT_EQ(key::AltLetter(430), 'A');
  EXPECT_EQ(key::AltLetter(438), 'L');
  EXPECT_EQ(key::AltLetter(444), 'Z');
  EXPECT_EQ(key::AltLetter(450), 'M');
  EXPECT_EQ(key::AltLetter(426), 0);
  EXPECT_EQ(key::AltLetter(451), 0);
}

}  // namespace
}  // namespace sheetrun::screen
