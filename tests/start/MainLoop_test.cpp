/*
 * Feeds keys to MainLoop and checks, word by word, which hooks, menus and commands they lead to
 * and in what order. The fixture builds the loop on an in-memory host and fills its hooks with
 * functions that write to one trace. Dispatch sends a single key code directly, while Turn and Run
 * read keys typed into the host. The same key may go different ways depending on the loop's mode
 * word, the input mode, the switch for the command menu and a running macro. These settings last
 * from key to key within a test, so the order of its steps matters.
 */
#include "start/MainLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cells/TextBuilder.h"
#include "commands/RecordingRegistry.h"
#include "host/BiosKeys.h"
#include "host/memory/MemoryHost.h"
#include "program/ErrorTextTable.h"
#include "program/MessageTable.h"
#include "screen/KeyInputBell.h"
#include "screen/Video.h"
#include "start/FileErrorText.h"
#include "start/FileOpen.h"

namespace sheetrun::start {
namespace {

namespace key = screen::key;

struct RunningMacro : screen::MacroKeySide {
  // Level 1 stands for a running macro, and a test sets 0 to have the macro side attached with
  // nothing running.
  int level = 1;
  int MacroLevel() const override { return level; }
};

// Every hook writes one word into the trace, so a test reads what a key led to in order.
struct MainLoopFixture : ::testing::Test {
  MainLoopFixture() {
    ReadyHooks& h = loop.Hooks();
    h.load_program = [this] { Note("load"); };
    h.show_message_no = [this](int m) { Note("msg" + std::to_string(m)); };
    h.refresh_screen = [this] { Note("refresh"); };
    h.remove_pending_message = [this] { Note("unmessage"); };
    h.reset_menu_typeahead = [this] { Note("untype"); };
    h.draw_status_line = [this] { Note("status"); };
    h.enter_cell = [this](uint8_t c) { Note(std::string("enter ") + static_cast<char>(c)); };
    h.edit_cell = [this] { Note("edit"); };
    h.reset_window_layout = [this] { Note("layout"); };
    h.input_mode_active = [this] { return input_mode; };
    h.end_input_mode = [this](bool by_escape) {
      // The flag is cleared as the hook is called, so the next key in the same test finds input
      // mode ended.
      input_mode = false;
      Note(by_escape ? "esc-input" : "end-input");
    };
    h.start_macro = [this](std::string_view name) { Note("macro " + std::string(name)); };
    h.recalc_request = [this] { return recalc_request; };
    // Leaves another word than recalc_now, so that the recalculation Enter asks for cannot be
    // taken for the one of F9.
    h.recalc_as_mode_says = [this] { Note("recalc"); };
    h.recalc_now = [this] { Note("calc"); };
    h.on_drill_down_cell = [this] { return drill_cell; };
    h.start_drill_down_macro = [this] { Note("drill"); };
    h.go_to = [this] { Note("goto"); };
    // Only the commands that keys start directly have words of their own. Another command shows as
    // "command" and so fails the comparison.
    registry.run = [this](Command c, int) {
      switch (c) {
        case Command::kDrawGraph:
          Note("graph");
          break;
        case Command::kRepeatQuery:
          Note("query");
          break;
        case Command::kRepeatTable:
          Note("table");
          break;
        case Command::kRunMacro:
          Note("run-macro");
          break;
        default:
          Note("command");
          break;
      }
      return static_cast<int16_t>(0);
    };
    h.move_pointer = [this](screen::KeyCode k) {
      Note("move " + std::to_string(k));
      // False tells the loop that the pointer had no use for the key, and the loop then beeps.
      return pointer_takes;
    };
    commands.Hooks().show_menu = [this](int menu) {
      Note("menu" + std::to_string(menu));
      // Zero stands for no choice, so a menu that opens leads to nothing further in the trace.
      return static_cast<int16_t>(0);
    };
    commands.Hooks().error_beep = [this] { Note("refused"); };
  }

  void Note(std::string word) { trace.push_back(std::move(word)); }
  std::vector<std::string> Dispatch(screen::KeyCode code) {
    // Clearing first leaves only the words of this key. Modes and the count of beeps carry on from
    // earlier keys.
    trace.clear();
    loop.Dispatch(code);
    return trace;
  }
  int Beeps() { return static_cast<int>(host.Sound().Tones().size()); }

  host::MemoryHost host;
  cells::ValueStack stack;
  program::MessageTable messages;
  program::ErrorTextTable error_texts;
  cells::TextBuilder text{stack, messages, error_texts};
  screen::Video video{host.Screen(), host.Graph(), text};
  screen::VideoServices services{host.Time(), host.Break()};
  screen::SpeakerBell bell{host.Sound()};
  screen::KeyInput keys{host.Keys(), services, video, bell};
  FileErrors file_errors;
  FileOpener opener{host.Files(), file_errors};
  EndProgram end{video, services, opener};
  commands::testing::RecordingRegistry registry;
  CommandMenu commands{registry.registry};
  // Declared after the objects it is built from. Members are built in order of declaration, so
  // moving it up would hand it objects that do not exist yet.
  MainLoop loop{keys, stack, services, bell, commands, end};

  std::vector<std::string> trace;
  bool input_mode = false;
  bool drill_cell = false;
  bool pointer_takes = true;
  int16_t recalc_request = 0;
};

using Trace = std::vector<std::string>;

struct KeyCase {
  screen::KeyCode key;
  Trace trace;
};

TEST_F(MainLoopFixture, EachKeyGoesWhereTheReadyLoopSendsIt) {
  const KeyCase cases[] = {
      {'/', {"unmessage", "untype", "menu1"}},
      {'<', {"unmessage", "untype", "menu1"}},
      {'a', {"enter a"}},
      {' ', {"enter  "}},
      {0xE1, {"enter \xE1"}},
      {key::kF2, {"edit"}},
      {key::kEsc, {"unmessage", "macro \\1"}},
      {key::kF10, {"unmessage", "graph"}},
      {key::kF7, {"unmessage", "query"}},
      {key::kF8, {"unmessage", "table"}},
      {key::kF9, {"unmessage", "calc"}},
      {key::kF5, {"unmessage", "goto"}},
      {key::kAltF3, {"unmessage", "run-macro"}},
      {key::kEnter, {"unmessage"}},
      {key::kRight, {"unmessage", "move 477"}},
      {key::kPgDn, {"unmessage", "move 481"}},
      {key::kTab, {"unmessage", "move 9"}},
  };
  // Characters, 0xE1 among them, and F2 go straight to the cell entry. The other keys in the table
  // first remove a pending message. Keys without a job of their own, such as Right with code 477,
  // are offered to the pointer.
  for (const KeyCase& c : cases) EXPECT_EQ(Dispatch(c.key), c.trace) << c.key;
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(MainLoopFixture, AKeyNoOneTakesBeeps) {
  pointer_takes = false;
  EXPECT_EQ(Dispatch(key::kF3), (Trace{"unmessage", "move 461"}));
  EXPECT_EQ(Beeps(), 1);
  // Without a hook the key counts as not taken, so it beeps just as a refusal does.
  loop.Hooks().move_pointer = nullptr;
  Dispatch(key::kUp);
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(host.Sound().Tones().back(), (host::ToneRecord{1400, 85}));
}

TEST_F(MainLoopFixture, OverwriteModeEndsWithAKeyThatIsNoEntry) {
  keys.overwrite_mode = 1;
  // Typing a character or editing with F2 is entry, so overwrite mode survives both. Down is not,
  // so it clears the mode and redraws the status line before the pointer moves.
  Dispatch('x');
  Dispatch(key::kF2);
  EXPECT_EQ(keys.overwrite_mode, 1);
  EXPECT_EQ(Dispatch(key::kDown), (Trace{"unmessage", "status", "move 480"}));
  EXPECT_EQ(keys.overwrite_mode, 0);
}

TEST_F(MainLoopFixture, EscapeEndsLayoutsAndInputModeBeforeItStartsTheEscapeMacro) {
  loop.mode_word = MainLoop::kModeWindowLayout | MainLoop::kModeRangeInput;
  input_mode = true;
  // One Escape ends all three: a layout, input mode, then the other layout. Because there was
  // something to end, the escape macro does not start.
  EXPECT_EQ(Dispatch(key::kEsc), (Trace{"unmessage", "layout", "esc-input", "layout"}));
  EXPECT_EQ(loop.mode_word, 0);
  RunningMacro macro;
  keys.SetMacroSide(macro);
  EXPECT_EQ(Dispatch(key::kEsc), (Trace{"unmessage"}));  // a running macro starts no other
}

struct EnterCase {
  // In these cases 0 asks for nothing and -1 recalculates whoever pressed Enter. 1 recalculates
  // for a typed Enter, but for one from a macro only when the mode word is set, as in the last
  // case with 2.
  int16_t request;
  bool macro;
  int16_t mode_word;
  bool recalculates;
};

TEST_F(MainLoopFixture, EnterRecalculatesByTheRequestAndWhoTypedIt) {
  RunningMacro macro;
  const EnterCase cases[] = {
      {0, false, 0, false}, {-1, false, 0, true}, {-1, true, 0, true},
      {1, false, 0, true},  {1, true, 0, false},  {1, true, 2, true},
  };
  for (const EnterCase& c : cases) {
    recalc_request = c.request;
    macro.level = c.macro ? 1 : 0;
    keys.SetMacroSide(macro);
    loop.mode_word = c.mode_word;
    Trace t = Dispatch(key::kEnter);
    // Counts one word instead of comparing the whole trace, since the mode word may bring other
    // words with it.
    EXPECT_EQ(std::count(t.begin(), t.end(), "recalc"), c.recalculates ? 1 : 0)
        << c.request << " " << c.macro << " " << c.mode_word;
  }
}

TEST_F(MainLoopFixture, EnterOnADrillDownCellAndInInputMode) {
  drill_cell = true;
  input_mode = true;
  // The drill-down macro starts before input mode ends. The hook clears the flag, so the next
  // Enter has no "end-input".
  EXPECT_EQ(Dispatch(key::kEnter), (Trace{"unmessage", "drill", "end-input"}));
  // Under the drill-down layout Enter starts nothing; PgDn does, and PgUp ends the layout.
  loop.mode_word = MainLoop::kModeDrillLayout;
  // The cell is still a drill-down cell here, so it is the layout alone that keeps Enter from
  // starting the macro.
  EXPECT_EQ(Dispatch(key::kEnter), (Trace{"unmessage"}));
  EXPECT_EQ(Dispatch(key::kPgDn), (Trace{"unmessage", "drill"}));
  EXPECT_EQ(Dispatch(key::kPgUp), (Trace{"unmessage", "layout"}));
  EXPECT_EQ(loop.mode_word, 0);
  // PgUp has cleared the mode word, so the same key now goes to the pointer.
  EXPECT_EQ(Dispatch(key::kPgUp), (Trace{"unmessage", "move 473"}));
}

TEST_F(MainLoopFixture, TheCommandMenuIsRefusedWhileSwitchedOffOrInInputMode) {
  commands.slash_off = -1;
  // The letters typed ahead are dropped before the refusal, so they cannot act as menu choices or
  // entries later.
  EXPECT_EQ(Dispatch('/'), (Trace{"unmessage", "untype", "refused"}));
  RunningMacro macro;
  keys.SetMacroSide(macro);
  // A macro may open it with the mode word clear; it keeps the letters typed on the way.
  EXPECT_EQ(Dispatch('/'), (Trace{"unmessage", "menu1"}));
  loop.mode_word = 2;
  // With the mode word set, the running macro loses its exception and is refused as well.
  EXPECT_EQ(Dispatch('/'), (Trace{"unmessage", "refused"}));
  commands.slash_off = 0;
  loop.mode_word = 0;
  input_mode = true;
  // The switch and the mode word are clear again, so input mode alone causes this refusal. The
  // macro side is still attached, hence no "untype".
  EXPECT_EQ(Dispatch('<'), (Trace{"unmessage", "refused"}));
}

TEST_F(MainLoopFixture, ALeftOverStackLevelIsReportedAndRepaired) {
  text.PushText("left behind");
  text.PushText("and more");
  host.Keys().Type(host::bios::CharacterKey('z'));
  loop.Turn();
  // Two values left on the stack give one message, not two, and it comes before the key is
  // handled.
  EXPECT_EQ(trace, (Trace{"msg1", "refresh", "enter z"}));
  EXPECT_EQ(stack.Top(), 0);
  trace.clear();
  host.Keys().Type(host::bios::CharacterKey('z'));
  loop.Turn();
  // The first turn emptied the stack, so this one has nothing to report.
  EXPECT_EQ(trace, (Trace{"refresh", "enter z"}));
}

TEST_F(MainLoopFixture, ATurnForgetsTheLastChoiceAndAPendingBreak) {
  commands.choice = 5;
  services.break_flag = -1;
  // A plain letter opens no menu, so it is the turn itself that sets both values back to zero.
  host.Keys().Type(host::bios::CharacterKey('q'));
  loop.Turn();
  EXPECT_EQ(commands.choice, 0);
  EXPECT_EQ(services.break_flag, 0);
}

TEST_F(MainLoopFixture, FileRetrLoadsTheNextProgramAndTheRunEndsWhenTheKeysDo) {
  commands.Hooks().show_menu = [this](int menu) {
    Note("menu" + std::to_string(menu));
    // Walks the menus by choice: 3 in menu 1 leads to menu 5, and 11 there leads to the retrieve
    // command.
    return static_cast<int16_t>(menu == 1 ? 3 : menu == 5 ? 11 : 0);
  };
  registry.run = [this](Command c, int) {
    Note("retr");
    // A result of 1 makes the loop load again and carry on, whereas 0 would only return to the
    // ready state.
    return static_cast<int16_t>(c == Command::kRetrieveProgram ? 1 : 0);
  };
  // The "b" is still waiting when the second program is loaded and becomes that program's first
  // key.
  for (char c : std::string("a/b")) host.Keys().Type(host::bios::CharacterKey(c));
  // The run has no other end here: the exception comes when the loop asks for a key and none is
  // left. That last turn has already refreshed the screen, which gives the closing "refresh" in
  // the trace.
  EXPECT_THROW(loop.Run(), screen::KeysRanOut);
  EXPECT_EQ(trace, (Trace{"load", "refresh", "enter a", "refresh", "unmessage", "untype", "menu1",
                          "menu5", "retr", "load", "refresh", "enter b", "refresh"}));
}

}  // namespace
}  // namespace sheetrun::start
