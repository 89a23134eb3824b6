/*
 * Runs the command menu on scripted answers and compares a trace of what it did with the expected
 * one. The fixture replaces the menu's hooks: those that ask take the next answer from a queue,
 * and menus, prompts, commands and effects add a word to the trace in the order they happen. In
 * the scripts a positive number picks a menu item, 0 is Esc and -1 is Ctrl-Break. Commands run
 * through a recording registry, and the choice a command returns decides whether the dialogue ends
 * or shows a menu again. A test therefore has to set that choice, the texts and the yes/no answers
 * before it runs the menu.
 */
#include "start/CommandDispatch.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "commands/RecordingRegistry.h"

namespace sheetrun::start {
namespace {

using Trace = std::vector<std::string>;

// The user's answers come from scripts: menu choices, yes/no answers and texts. Every menu shown
// and every effect goes into one trace.
struct Dispatcher : ::testing::Test {
  // The hooks capture this fixture and read its queues and flags at call time, so a test can
  // change them between two runs without installing hooks again.
  Dispatcher() {
    CommandMenuHooks& h = menu.Hooks();
    h.show_menu = [this](int m) {
      Note("menu" + std::to_string(m));
      if (choices.empty()) {
        ADD_FAILURE() << "menu " << m << " shown with no choice left";
        // A script that is too short fails the test here, and -1 then ends the dialogue; a 0 could
        // keep it showing menus.
        return static_cast<int16_t>(-1);
      }
      int16_t c = choices.front();
      choices.pop_front();
      return c;
    };
    h.ask_yes_no = [this](int m) {
      Note("ask" + std::to_string(m));
      // With no answer left the reply is no, so a question a test did not expect cannot confirm
      // anything.
      bool yes = !answers.empty() && answers.front();
      if (!answers.empty()) answers.pop_front();
      return yes;
    };
    h.show_message_no = [this](int m) { Note("msg" + std::to_string(m)); };
    h.redraw = [this] { Note("redraw"); };
    h.end_program = [this] { Note("end"); };
    h.confirm_quit = [this] { return confirm; };
    h.worksheet_changed = [this] { return changed; };
    h.set_recalc_automatic = [this](bool a) { Note(a ? "auto" : "manual"); };
    h.recalc_if_automatic = [this] { Note("recalc"); };
    h.set_global_protection = [this](bool on) { Note(on ? "protect-on" : "protect-off"); };
    h.set_zero_display = [this](int mode, const std::string& label) {
      Note("zero" + std::to_string(mode) + ":" + label);
    };
    h.zero_label = [] { return std::string("none"); };
    h.prompt_text = [this](int m, std::string& t) {
      Note("prompt" + std::to_string(m));
      // An empty queue stands for Esc at the prompt, and t keeps the value it came with.
      if (texts.empty()) return false;
      t = texts.front();
      texts.pop_front();
      return true;
    };
    h.point_range = [this](int m, cells::CellRange& r) {
      Note("point" + std::to_string(m));
      // The columns come as 4 and 2, so a trace such as "hide2-4" shows that the dispatcher put
      // them in order before using them.
      r = {4, 9, 2, 3};  // pointed from its far corner
      return point_ok;
    };
    h.set_columns_hidden = [this](int f, int l, bool hide) {
      Note((hide ? "hide" : "show") + std::to_string(f) + "-" + std::to_string(l));
    };
    h.refresh_current_cell = [this] { Note("cell"); };
    h.prompt_file = [this](int m, const std::string& ext, std::string& name) {
      Note("file" + std::to_string(m) + ext);
      if (texts.empty()) return false;
      name = texts.front();
      texts.pop_front();
      // An empty name counts as an escaped prompt, although it was taken from the queue.
      return !name.empty();
    };
    h.data_extension = [] { return std::string(".QSF"); };
    h.retrieve = [this](const std::string& name, const RetrieveRequest& r) {
      // A combine is traced with its mode and range name, a plain retrieve as "get:", so one word
      // tells which request reached the hook and with which settings.
      Note((r.combine ? "combine" + std::to_string(r.combine_mode) + r.range_name + ":" : "get:") +
           name);
      return true;
    };
    h.note_changed = [this] { Note("changed"); };
    commands.run = [this](Command c, int code) {
      // Must build the same word as Cmd() below, which the expected traces use; a code of 0 is
      // left out in both.
      Note("cmd" + std::to_string(static_cast<int>(c)) + (code ? "/" + std::to_string(code) : ""));
      return command_choice;
    };
  }

  void Note(std::string word) { trace.push_back(std::move(word)); }
  // Starts one dialogue from the main menu with a fresh trace. Choices left over fail the test,
  // since they mean that the dialogue ended earlier than the script assumes. Answers and texts are
  // not reset and carry over to the next run.
  Trace Run(std::initializer_list<int16_t> menu_choices) {
    choices.assign(menu_choices.begin(), menu_choices.end());
    trace.clear();
    menu.Run();
    EXPECT_TRUE(choices.empty()) << "choices left over";
    return trace;
  }
  static std::string Cmd(Command c, int code = 0) {
    return "cmd" + std::to_string(static_cast<int>(c)) + (code ? "/" + std::to_string(code) : "");
  }

  commands::testing::RecordingRegistry commands;
  // Declared after commands because it is constructed from commands.registry; members are
  // initialised in the order of their declaration.
  CommandMenu menu{commands.registry};
  std::deque<int16_t> choices;
  std::deque<bool> answers;
  std::deque<std::string> texts;
  Trace trace;
  bool confirm = true;
  bool changed = false;
  bool point_ok = true;
  // What every recorded command returns: 1 when it ran, 0 when it was escaped, -1 when the
  // dialogue is to end.
  int16_t command_choice = 1;
};

// Each 0 shows the parent menu once more, so a script needs one 0 for every level it went down and
// a last one for the main menu. {1, 1, 3, 0, 0, 0, 0} goes three levels down and needs four.
TEST_F(Dispatcher, EscapeClimbsTheTreeOneLevelAtATime) {
  EXPECT_EQ(Run({0}), (Trace{"menu1"}));
  EXPECT_EQ(Run({1, 0, 0}), (Trace{"menu1", "menu34", "menu1"}));
  EXPECT_EQ(Run({1, 1, 0, 0, 0}), (Trace{"menu1", "menu34", "menu4", "menu34", "menu1"}));
  EXPECT_EQ(Run({1, 1, 3, 0, 0, 0, 0}),
            (Trace{"menu1", "menu34", "menu4", "menu42", "menu4", "menu34", "menu1"}));
  EXPECT_EQ(Run({1, 2, 0, 0, 0}), (Trace{"menu1", "menu34", "menu39", "menu34", "menu1"}));
  EXPECT_EQ(Run({2, 0, 5, 0, 3, 0, 0}),
            (Trace{"menu1", "menu28", "menu1", "menu25", "menu1", "menu5", "menu1"}));
}

// The trace ends with the menu that got -1: no parent menu is shown again, however deep the
// dialogue was.
TEST_F(Dispatcher, CtrlBreakLeavesTheWholeDialogue) {
  EXPECT_EQ(Run({1, 1, 5, -1}), (Trace{"menu1", "menu34", "menu4", "menu44"}));
  EXPECT_EQ(Run({3, 9, 2, -1}), (Trace{"menu1", "menu5", "menu53", "menu54"}));
  EXPECT_EQ(Run({-1}), (Trace{"menu1"}));
}

// One script, the choice its commands return and the trace expected from both.
struct CommandCase {
  std::vector<int16_t> choices;
  int16_t command_choice;
  Trace trace;
};

// The same command is run with choice 1 and with 0 where the two differ. After 0 the script needs
// further zeros to climb out of the menu that comes back; after 1 the dialogue is over, except in
// the Default menu, which stays until its item 4.
TEST_F(Dispatcher, CommandsReturnToReadyOrToTheirMenuByTheChoiceTheyLeave) {
  const std::string print = Cmd(Command::kPrint), copy = Cmd(Command::kCopy);
  const CommandCase cases[] = {
      // From the main menu: escaped commands show the main menu again.
      {{4}, 1, {"menu1", print}},
      {{4, 0}, 0, {"menu1", print, "menu1"}},
      {{10, 0}, 0, {"menu1", copy, "menu1"}},
      // System returns to READY whatever it leaves.
      {{8}, 0, {"menu1", Cmd(Command::kSystem)}},
      // Worksheet Titles, Global ColWidth, Column Set-Width: their own menu again when escaped.
      {{1, 4, 0, 0}, 0, {"menu1", "menu34", Cmd(Command::kTitles), "menu34", "menu1"}},
      {{1, 1, 2}, 1, {"menu1", "menu34", "menu4", Cmd(Command::kGlobalColumnWidth)}},
      {{1, 2, 5, 0, 0, 0},
       0,
       {"menu1", "menu34", "menu39", Cmd(Command::kColumnWidth, 5), "menu39", "menu34", "menu1"}},
      // Worksheet Erase follows the main menu's rule.
      {{1, 3, 0}, 0, {"menu1", "menu34", Cmd(Command::kClearInputCells), "menu1"}},
      // Default keeps its menu after each setting until Quit.
      {{1, 1, 5, 1, 3, 4},
       1,
       {"menu1", "menu34", "menu4", "menu44", Cmd(Command::kPrintDefaults), "menu44",
        Cmd(Command::kOtherDefaults), "menu44"}},
      // Range: an escaped command shows the Range menu, a finished one refreshes the cell.
      {{2, 3, 0, 0}, 0, {"menu1", "menu28", Cmd(Command::kRangeName), "menu28", "menu1"}},
      {{2, 1}, 1, {"menu1", "menu28", Cmd(Command::kRangeErase), "recalc", "cell"}},
      {{2, 8}, 1, {"menu1", "menu28", Cmd(Command::kRangeFormat), "cell"}},
      // Data recalculates after a command that ran.
      {{5, 2}, 1, {"menu1", "menu25", Cmd(Command::kSort), "recalc"}},
      {{5, 2, 0, 0}, 0, {"menu1", "menu25", Cmd(Command::kSort), "menu25", "menu1"}},
      // File: after a command its menu again when escaped.
      {{3, 2}, 1, {"menu1", "menu5", Cmd(Command::kFileSave)}},
      {{3, 2, 0, 0}, 0, {"menu1", "menu5", Cmd(Command::kFileSave), "menu5", "menu1"}},
      {{3, 10, 2}, 1, {"menu1", "menu5", "menu52", Cmd(Command::kXtract, 2)}},
      {{3, 10, 0, 0, 0}, 1, {"menu1", "menu5", "menu52", "menu5", "menu1"}},
      // Graph: drawn and asked again as long as the dialogue asks to view.
      {{12}, 1, {"menu1", Cmd(Command::kGraph)}},
      // An unknown code restores the panel and returns.
      {{99}, 1, {"menu1"}},
  };
  for (const CommandCase& c : cases) {
    command_choice = c.command_choice;
    // The queue is filled by hand because Run takes an initializer list and these choices are in a
    // vector; the check for leftovers is repeated below for the same reason.
    choices.assign(c.choices.begin(), c.choices.end());
    trace.clear();
    menu.Run();
    EXPECT_EQ(trace, c.trace) << ::testing::PrintToString(c.choices);
    EXPECT_TRUE(choices.empty()) << ::testing::PrintToString(c.choices);
  }
}

TEST_F(Dispatcher, TheGraphIsDrawnWhileTheDialogueAsksForIt) {
  int dialogues = 0;
  commands.run = [&](Command c, int) {
    Note(c == Command::kGraph ? "graph-menu" : "draw");
    // The count is raised before the comparison, so the first two dialogues ask for a view and the
    // third does not. That gives three dialogues with two drawings between them.
    if (c == Command::kGraph) menu.graph_view_request = ++dialogues < 3;
    return static_cast<int16_t>(1);
  };
  EXPECT_EQ(Run({12}), (Trace{"menu1", "graph-menu", "draw", "graph-menu", "draw", "graph-menu"}));
}

TEST_F(Dispatcher, CommandsNotBuiltYetSayIt) {
  const commands::CommandRegistry none;
  // This menu has an empty registry but copies the fixture's hooks, so its menus and messages go
  // into the same trace and take their choices from the same queue. A command without an entry
  // gives message 109; in the Range menu it then counts as escaped and the menu returns.
  CommandMenu bare(none, menu.Hooks());
  for (const auto& [script, expected] : std::vector<std::pair<std::vector<int16_t>, Trace>>{
           {{2, 10, 0, 0}, {"menu1", "menu28", "msg109", "menu28", "menu1"}},
           // Item 7 is not in the delivered menus; the dialogue ends after the message.
           {{7}, {"menu1", "msg109"}}}) {
    choices.assign(script.begin(), script.end());
    trace.clear();
    bare.Run();
    EXPECT_EQ(trace, expected);
  }
}

// The two settings the quit dialogue reads, the user's answers in order and the expected trace.
struct QuitCase {
  bool confirm;
  bool changed;
  std::vector<bool> answers;
  Trace trace;
};

// Question 31 comes first in every case, and a no ends the dialogue there. Question 30 follows a
// yes when the worksheet has changed and confirm is true; with confirm false the program ends
// after the first yes despite the changes.
TEST_F(Dispatcher, QuitAsksOnceAndAgainOnlyForUnsavedChanges) {
  const QuitCase cases[] = {
      {true, false, {false}, {"menu1", "ask31"}},
      {true, false, {true}, {"menu1", "ask31", "end"}},
      {true, true, {true, false}, {"menu1", "ask31", "ask30"}},
      {true, true, {true, true}, {"menu1", "ask31", "ask30", "end"}},
      {false, true, {true}, {"menu1", "ask31", "end"}},
  };
  for (const QuitCase& c : cases) {
    confirm = c.confirm;
    changed = c.changed;
    answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(Run({6}), c.trace) << c.confirm << c.changed;
  }
}

TEST_F(Dispatcher, GlobalSettingsOfTheDispatcherItself) {
  EXPECT_EQ(Run({1, 1, 3, 2}), (Trace{"menu1", "menu34", "menu4", "menu42", "manual"}));
  EXPECT_EQ(Run({1, 1, 3, 3}),
            (Trace{"menu1", "menu34", "menu4", "menu42", Cmd(Command::kIteration)}));
  EXPECT_EQ(Run({1, 1, 4, 1}), (Trace{"menu1", "menu34", "menu4", "menu45", "protect-on"}));
  EXPECT_EQ(Run({1, 1, 6, 2}), (Trace{"menu1", "menu34", "menu4", "menu43", "zero1:", "redraw"}));
  // One text serves one prompt. The first run below uses it up, so the prompt of the second finds
  // the queue empty and counts as escaped.
  texts = {"n/a"};
  EXPECT_EQ(Run({1, 1, 6, 3}),
            (Trace{"menu1", "menu34", "menu4", "menu43", "prompt146", "zero2:n/a", "redraw"}));
  // An escaped label offers the Zero menu again.
  EXPECT_EQ(Run({1, 1, 6, 3, 0, 0, 0, 0}), (Trace{"menu1", "menu34", "menu4", "menu43", "prompt146",
                                                  "menu43", "menu4", "menu34", "menu1"}));
}

TEST_F(Dispatcher, HideAndDisplayTakeAPointedRange) {
  EXPECT_EQ(Run({1, 2, 3}), (Trace{"menu1", "menu34", "menu39", "point238", "hide2-4", "redraw"}));
  EXPECT_EQ(Run({1, 2, 4}), (Trace{"menu1", "menu34", "menu39", "point239", "show2-4", "redraw"}));
  // Unprotecting is a registered command, so the dispatcher does not point a range for it, and
  // "cell" is the refresh that follows a finished Range command.
  EXPECT_EQ(Run({2, 7}), (Trace{"menu1", "menu28", Cmd(Command::kUnprotectRange), "cell"}));
  // Escaping the pointing hides nothing and redraws nothing; the menu it was chosen from comes
  // back.
  point_ok = false;
  EXPECT_EQ(Run({1, 2, 3, 0, 0, 0}),
            (Trace{"menu1", "menu34", "menu39", "point238", "menu39", "menu34", "menu1"}));
}

TEST_F(Dispatcher, FileGetAndCombine) {
  // A retrieved file marks the sheet as changed and then recalculates. The combine further down
  // marks the change too but does not recalculate.
  texts = {"BUDGET"};
  EXPECT_EQ(Run({3, 1}),
            (Trace{"menu1", "menu5", "file26.QSF", "get:BUDGET", "changed", "recalc"}));
  // An empty name shows the File menu again.
  texts = {""};
  EXPECT_EQ(Run({3, 1, 0, 0}), (Trace{"menu1", "menu5", "file26.QSF", "menu5", "menu1"}));
  // The texts are used in order, first for the range name and then for the file name. The 22
  // characters of the range name are cut to 16, "a-very-long-rang", before the request is made.
  texts = {"a-very-long-range-name", "OTHER"};
  EXPECT_EQ(Run({3, 9, 3, 2}),
            (Trace{"menu1", "menu5", "menu53", "menu54", "prompt247", "file288.QSF",
                   "combine-1a-very-long-rang:OTHER", "changed"}));
  // The mode was -1 during the combine and is back to 0 afterwards, so a later retrieve does not
  // inherit it.
  EXPECT_EQ(menu.combine_mode, 0);
  // Esc in the second Combine menu goes back to the first.
  EXPECT_EQ(Run({3, 9, 2, 0, 0, 0, 0}),
            (Trace{"menu1", "menu5", "menu53", "menu54", "menu53", "menu5", "menu1"}));
}

TEST_F(Dispatcher, FileEraseAndListLeaveByTheChoiceTheCommandLeaves) {
  // Erase: 1 when it ran (READY), 0 back to the File menu. List: -1 when a name was looked at.
  const std::string erase = Cmd(Command::kFileErase), list = Cmd(Command::kFileList);
  command_choice = 1;
  EXPECT_EQ(Run({3, 3}), (Trace{"menu1", "menu5", erase}));
  command_choice = -1;
  EXPECT_EQ(Run({3, 6}), (Trace{"menu1", "menu5", list}));
  // Both commands return 0 in this run, so a single script can go through erase and list, with the
  // File menu shown after each.
  command_choice = 0;
  EXPECT_EQ(Run({3, 3, 6, 0, 0}),
            (Trace{"menu1", "menu5", erase, "menu5", list, "menu5", "menu1"}));
}

TEST_F(Dispatcher, FileModeSetsTheSaveModeAndRetrAsksForAReload) {
  EXPECT_EQ(Run({3, 8, 3, 0, 0}), (Trace{"menu1", "menu5", "menu21", "menu5", "menu1"}));
  EXPECT_EQ(menu.save_mode, -1);
  // Item 2 gives 1 where item 3 gave -1. The zeros are needed because choosing a mode leads back
  // to the File menu.
  Run({3, 8, 2, 0, 0});
  EXPECT_EQ(menu.save_mode, 1);
  EXPECT_EQ(Run({3, 11}), (Trace{"menu1", "menu5", Cmd(Command::kRetrieveProgram)}));
  EXPECT_TRUE(menu.reload_request);
  // The request stays set until someone clears it. Without this line the last check could not tell
  // a new request from the old one.
  menu.reload_request = false;
  // An escaped command redraws the screen and returns to the File menu without asking for a
  // reload.
  command_choice = 0;
  EXPECT_EQ(Run({3, 11, 0, 0}),
            (Trace{"menu1", "menu5", Cmd(Command::kRetrieveProgram), "redraw", "menu5", "menu1"}));
  EXPECT_FALSE(menu.reload_request);
}

}  // namespace
}  // namespace sheetrun::start
