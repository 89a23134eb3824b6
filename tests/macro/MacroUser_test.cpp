// The commands that talk to the user, the keys that start macros (Alt+letter, the function-key
// table, Run Macro), pauses, and breaks with and without {BREAKOFF}.
#include <gtest/gtest.h>

#include "macro/MacroRun.h"

namespace sheetrun::macro::testing {
namespace {

class MacroUser : public MacroRunTest {};

std::string Macro(const std::string& text) {
  return "name \\0 A50\nA50: '" + text + "\n";
}

TEST_F(MacroUser, GetStoresTheKeyAsMacroText) {
  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"~", "~"},         {"{DOWN}", "{DOWN}"},    {"{BS}", "{BACKSPACE}"},
      {"a", "a"},         {"{TAB}", "{BIGRIGHT}"}, {"{ESC}", "{ESC}"},
      {"{INS}", "{INS}"}, {"/", "{MENU}"},         {"{F11}", ""},
      {"{{}", "{"},
  };
  for (const Case& c : cases) {
    MacroRunResult r = Run(Macro("{GET B1}{LET B2,1}"), c.key);
    EXPECT_EQ(r.Stored("B1"), c.text) << c.key;
    EXPECT_EQ(r.Stored("B2"), "1") << c.key;
  }
  // {LOOK} describes the first key waiting and leaves it there.
  MacroRunResult look = Run(Macro("{LOOK B1}{GET B2}{LOOK B3}"), "{UP}");
  EXPECT_EQ(look.Stored("B1"), "{UP}");
  EXPECT_EQ(look.Stored("B2"), "{UP}");
  EXPECT_EQ(look.Stored("B3"), "");
}

TEST_F(MacroUser, PromptsTakeALabelOrANumber) {
  MacroRunResult r = Run(Macro("{GETLABEL \"Your name: \",B1}{GETNUMBER \"Age: \",B2}"
                               "{GETNUMBER B3}{GETNUMBER \"Again: \",B4}{GETLABEL B5}"),
                         "Ann Lee~20+2~x~~{ESC}{ESC}");
  EXPECT_EQ(r.Stored("B1"), "Ann Lee");
  EXPECT_EQ(r.Kind("B1"), "label");
  EXPECT_EQ(r.Stored("B2"), "22");
  EXPECT_EQ(r.State("B3"), "ERR");      // not a number
  EXPECT_EQ(r.State("B4"), "ERR");      // nothing typed
  EXPECT_EQ(r.Stored("B5"), "<none>");  // Esc leaves it
  // The prompt shows on the panel while the user answers.
  MacroRunResult asking = Run(Macro("{GETLABEL \"Your name: \",B1}"), "An");
  EXPECT_EQ(asking.Row(2), "Your name:");
  EXPECT_EQ(asking.Row(3), "An");
}

constexpr const char* kMenu =
    "name \\0 A50\nA50: '{MENUBRANCH M1}{LET B9,escaped}\n"
    "M1: 'Add\nN1: 'Delete\nO1: 'Quit\n"
    "M2: 'Add a record\nN2: 'Delete a record\nO2: 'Leave\n"
    "M3: '{LET B1,add}\nN3: '{LET B1,delete}\nO3: '{LET B1,quit}\n";

TEST_F(MacroUser, AMacroMenuBranchesToTheChosenItemsColumn) {
  struct Case {
    const char* keys;
    const char* b1;
    const char* b9;
  };
  const Case cases[] = {
      {"~", "add", "<none>"},
      {"{RIGHT}~", "delete", "<none>"},
      {"q", "quit", "<none>"},
      {"{ESC}", "<none>", "escaped"},
  };
  for (const Case& c : cases) {
    MacroRunResult r = Run(kMenu, c.keys);
    EXPECT_EQ(r.Stored("B1"), c.b1) << c.keys;
    EXPECT_EQ(r.Stored("B9"), c.b9) << c.keys;
  }
  // Shown: the items on line 2, the chosen one's description on line 3.
  MacroRunResult shown = Run(kMenu, "{RIGHT}");
  EXPECT_EQ(shown.Row(2), "Add Delete Quit");
  EXPECT_EQ(shown.Row(3).substr(0, 15), "Delete a record");
  EXPECT_EQ(shown.Mode(), "MENU");
  // {MENUCALL} comes back after the command.
  std::string call = kMenu;
  call.replace(call.find("MENUBRANCH"), 10, "MENUCALL");
  MacroRunResult called = Run(call, "~");
  EXPECT_EQ(called.Stored("B1"), "add");
  EXPECT_EQ(called.Stored("B9"), "escaped");
  // The location must be a label.
  MacroRunResult wrong = Run(Macro("{MENUBRANCH B7}"), "");
  EXPECT_EQ(wrong.Row(1).substr(0, 30), "Target cell is of wrong type: ");
}

TEST_F(MacroUser, PauseForEnterLetsTheUserType) {
  MacroRunResult r = Run(Macro("{?}~{LET B1,1}"), "abc~");
  EXPECT_EQ(r.Stored("A1"), "abc");
  EXPECT_EQ(r.Stored("B1"), "1");
}

TEST_F(MacroUser, WaitSleepsUntilItsTime) {
  MacroRunResult r = Run(Macro("{LET B1,@NOW}{WAIT @NOW+3/86400}{LET B2,@NOW}"), "");
  const double seconds = (std::stod(r.Stored("B2")) - std::stod(r.Stored("B1"))) * 86400;
  EXPECT_NEAR(seconds, 3, 0.1);
  MacroRunResult text = Run(Macro("{WAIT \"soon\"}"), "");
  EXPECT_EQ(text.Row(1), "Error in macro command: A50 {WAIT \"soon\"}");
  MacroRunResult err = Run(Macro("{WAIT @ERR}"), "");
  EXPECT_EQ(err.Row(1), "Error in macro command: A50 {WAIT @ERR}");
}

TEST_F(MacroUser, AltLettersStartTheirMacrosAtTheKeyboardOnly) {
  const std::string source = "name \\A A50\nA50: '{LET B1,B1+1}\nname \\Z A60\nA60: '{LET B2,1}\n";
  MacroRunResult r = Run(source, "{ALT+A}{ALT+A}{ALT+Q}");
  EXPECT_EQ(r.Stored("B1"), "2");
  EXPECT_EQ(r.tones.size(), 1u);  // Alt+Q: no macro \Q
  // While a macro runs an Alt+letter only beeps.
  MacroRunResult running = Run(source + "name \\0 A70\nA70: '{GET C1}{LET B3,1}\n", "{ALT+Z}~");
  EXPECT_EQ(running.Stored("B2"), "<none>");
  EXPECT_EQ(running.Stored("B3"), "1");
}

TEST_F(MacroUser, RunMacroStartsANamedOrPointedMacro) {
  const std::string source = "name \\A A50\nA50: '{LET B1,1}\nname other A60\nA60: '{LET B2,1}\n";
  MacroRunResult named = Run(source, "{ALT+F3}other~");
  EXPECT_EQ(named.Stored("B2"), "1");
  // The first name of the list, in byte order: OTHER before \A.
  MacroRunResult chosen = Run(source, "{ALT+F3}~");
  EXPECT_EQ(chosen.Stored("B2"), "1");
  MacroRunResult second = Run(source, "{ALT+F3}{RIGHT}~");
  EXPECT_EQ(second.Stored("B1"), "1");
  MacroRunResult unknown = Run(source, "{ALT+F3}nowhere~");
  EXPECT_EQ(unknown.Row(1), "Invalid cell or range address");
  // Without names the first cell is pointed at.
  MacroRunResult pointed = Run("A60: '{LET B2,1}\n", "{ALT+F3}A60~");
  EXPECT_EQ(pointed.Stored("B2"), "1");
  MacroRunResult cancelled = Run(source, "{ALT+F3}{ESC}{ESC}");
  EXPECT_EQ(cancelled.Stored("B1"), "<none>");
}

TEST_F(MacroUser, TheFunctionKeyTableSwitchesKeysAndRunsMacros) {
  const std::string source = Macro("{FOFF 5}{FDO 6,A60}{GET C1}") + "A60: '{LET B2,B2+1}\n";
  // F5 typed is refused; F6 runs A60 (also while the {GET} waits, the key does not reach it).
  MacroRunResult r = Run(source, "{F6}{F5}x{F6}");
  EXPECT_EQ(r.Stored("C1"), "x");
  EXPECT_EQ(r.Stored("B2"), "2");
  MacroRunResult back = Run(Macro("{FOFF 5}{FON 5}{GET C1}"), "{F5}");
  EXPECT_EQ(back.Stored("C1"), "{GOTO}");
  for (const char* bad : {"{FON 0}", "{FON 13}", "{FDO 13,A60}", "{FOFF @NA}"}) {
    MacroRunResult refused = Run(Macro(bad), "");
    EXPECT_EQ(refused.Row(1).substr(0, 24), "Error in macro command: ") << bad;
  }
}

TEST_F(MacroUser, SwitchesOfTheKeyboard) {
  // Esc off: the typed Esc is refused and does not reach {GET}. (Typed keys are read as they
  // come, so these come once the macro waits.)
  MacroRunResult esc =
      Run(Macro("{ESCAPEOFF}{GET B1}{ESCAPEON}{GET B2}"), "{PAUSE 10}{ESC}x{PAUSE 10}{ESC}");
  EXPECT_EQ(esc.Stored("B1"), "x");
  EXPECT_EQ(esc.Stored("B2"), "{ESC}");
  // "/" off: the user's slash beeps once the macro has ended, a macro's own still works.
  MacroRunResult slash = Run(Macro("{SLASHOFF}"), "/");
  EXPECT_EQ(slash.Mode(), "READY");
  EXPECT_EQ(slash.tones.size(), 1u);
}

// A break comes while the macro runs on: the shell command of {SYSTEM} presses it.
TEST_F(MacroUser, ABreakEndsTheMacroUnlessBreaksAreOff) {
  const Setup press = [](app::Runtime& runtime, host::MemoryHost& host) {
    runtime.Worksheet().Macro().Hooks().run_shell_command = [&host](const std::string&) {
      host.Break().Raise();
      return 0;
    };
  };
  const std::string loop = "{SYSTEM x}{FOR B1,1,50,1,A60}{LET B3,done}\nA60: '{LET B2,B2+1}\n";
  MacroRunResult broken = Run(Macro(loop), "{PAUSE 10}~", press);
  EXPECT_EQ(broken.Stored("B2"), "<none>");
  EXPECT_EQ(broken.Stored("B3"), "<none>");
  EXPECT_EQ(broken.Row(1), "A1:");  // "Break" was shown and Enter took it away
  MacroRunResult shown = Run(Macro(loop), "", press);
  EXPECT_EQ(shown.Row(1), "Break");
  MacroRunResult off = Run(Macro("{BREAKOFF}" + loop), "", press);
  EXPECT_EQ(off.Stored("B2"), "50");
  EXPECT_EQ(off.Stored("B3"), "done");
  EXPECT_EQ(off.tones.size(), 1u);  // the refused break's bell
  // The error branch takes a break as it takes a message.
  MacroRunResult caught = Run(Macro("{ONERROR A70,B4}" + loop) + "A70: '{LET B5,1}\n", "", press);
  EXPECT_EQ(caught.Stored("B4"), "Break");
  EXPECT_EQ(caught.Stored("B5"), "1");
}

TEST_F(MacroUser, ABreakTypedWhileAMacroWaitsForAKey) {
  MacroRunResult broken = Run(Macro("{GET B1}{LET B2,1}"), "{CTRL+BREAK}");
  EXPECT_EQ(broken.Stored("B1"), "<none>");
  EXPECT_EQ(broken.Stored("B2"), "<none>");
  MacroRunResult off = Run(Macro("{BREAKOFF}{GET B1}{LET B2,1}"), "{CTRL+BREAK}z");
  EXPECT_EQ(off.Stored("B1"), "z");
  EXPECT_EQ(off.Stored("B2"), "1");
}

}  // namespace
}  // namespace sheetrun::macro::testing
