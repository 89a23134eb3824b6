/*
 * Checks the loading of a program from its menu and program sections into the cell store and the
 * loaded state. The helpers build files in memory, and hooks write each step into a trace, so that
 * the order of steps can be compared as a list. A runner takes its menus from its own file and the
 * program from a second one, while a stand-alone program has both in one file. A test opens the
 * program file, calls SetBuild and then LoadProgram; a load that cannot go on throws ProgramEnd.
 * The last tests save parameters and load them again, and check the naming rules.
 */
#include "start/ProgramLoader.h"

#include <gtest/gtest.h>

#include "cells/StoreHarness.h"
#include "program/SampleProgram.h"
#include "start/EndProgram.h"
#include "start/ProgramParameters.h"

namespace sheetrun::start {
namespace {

using program::testing::Bytes;

// Keeps messages as text with the number in front, so message 105 for SHEETRUN reads "105
// SHEETRUN". Status lines and redraws are dropped, since no test here looks at them.
struct Messages : OvrMessages {
  std::vector<std::string> shown;
  void ShowMessage(int n, std::string_view name) override {
    shown.push_back(std::to_string(n) + " " + std::string(name));
  }
  void ShowErrorText(int n, std::string_view name) override {
    shown.push_back("err " + std::to_string(n) + " " + std::string(name));
  }
  void ShowFileError(host::DosError) override { shown.push_back("file error"); }
  void ShowStatus(int) override {}
  void RedrawMessageArea() override {}
};

// Records the opening, each stored text and the closing in one list, which also shows that texts
// are stored only in between.
struct Texts : MenuTextSink {
  std::vector<std::string> trace;
  void OpenMenuTextStore() override { trace.push_back("open"); }
  void StoreMenuText(int item, std::string_view text) override {
    // The text is cut at its first zero byte. Without one, find returns npos and substr keeps all
    // of it.
    trace.push_back(std::to_string(item) + ":" + std::string(text.substr(0, text.find('\0'))));
  }
  void CloseMenuTextStore() override { trace.push_back("close"); }
};

std::string AsText(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// The program access refers to the harness files and to messages, so it is declared after them.
// The loader built by Loader refers to the members here, which therefore have to outlive it.
class ProgramLoaderTest : public ::testing::Test {
 protected:
  cells::testing::StoreHarness h;
  Messages messages;
  Texts texts;
  ProgramFileAccess program{h.files, messages};
  ProgramPaths paths;
  LoadedProgram loaded;
  std::vector<std::string> trace;
  program::ProgramSection section = program::testing::SampleSection();

  void SetUp() override { h.files.SetFreeSpace(3, 1 << 30, 1 << 30); }

  // Puts 123 filler bytes in front as the executable, then the menus, then the program, so a menu
  // section begins at offset 123. The program section comes last because it is located from the
  // end of the file. Changes to section must be made before this call to be in the bytes.
  Bytes Sections(bool with_menu, bool with_program, const program::MenuSection& menus) {
    program::testing::MemoryStream m;
    Bytes exe(123, 0xE9);
    m.file.Write(exe.data(), exe.size());
    if (with_menu) program::WriteMenuSection(m.file, menus);
    if (with_program) program::WriteProgramSection(m.file, section);
    m.file.Flush();
    return *m.bytes;
  }

  // Each hook adds one entry to trace. The two hooks for the data file are left unset, and the
  // test that needs them sets them through Hooks. An internal error would show up as an extra
  // entry and break a comparison of the whole trace.
  ProgramLoader Loader() {
    LoadHooks hooks;
    hooks.apply_display_settings = [&](const program::SettingsBlock&, bool keep) {
      trace.push_back(keep ? "display detected" : "display stored");
    };
    hooks.show_start_screen = [&](const auto& lines) { trace.push_back("screen " + lines[0]); };
    hooks.show_loading_message = [&](int c, int r) {
      trace.push_back("loading " + std::to_string(c) + "," + std::to_string(r));
    };
    hooks.menu_texts = &texts;
    hooks.load_formulas = [&](const auto& f) {
      trace.push_back("formulas " + std::to_string(f.size()));
    };
    hooks.reset_windows = [&] { trace.push_back("windows"); };
    hooks.opening_pause = [&](int, int, int) { trace.push_back("pause"); };
    hooks.open_help_file = [&](const std::string& n) { trace.push_back("help " + n); };
    hooks.redraw = [&] { trace.push_back("redraw"); };
    hooks.start_macros = [&] { trace.push_back("macros"); };
    hooks.internal_error = [&](int line) { trace.push_back("internal " + std::to_string(line)); };
    return ProgramLoader(h.store, program, h.files, paths, loaded, hooks);
  }
};

// The expected trace is the order a load must keep: display settings before the start screen,
// formulas before the windows are reset, and macros last, when everything they can act on is
// there.
TEST_F(ProgramLoaderTest, RunnerLoadsEverythingInOrder) {
  section.settings.SetWord(program::settings_offset::kStartMessageColumn, 30);
  section.settings.SetWord(program::settings_offset::kStartMessageRow, 12);
  section.settings.SetWord(program::settings_offset::kStartMode, 2);
  // A stored prefix that the load must not take over: after it the prefix is an apostrophe again.
  section.state.SetWord(program::state_offset::kDefaultLabelPrefix, 'x');
  h.files.AddFile("C:\\SHEETRUN.EXE",
                  AsText(Sections(true, false, program::testing::SampleMenus())));
  // The load makes the directory of the data file the current one, so it has to exist.
  h.files.AddDirectory("C:\\APP");
  h.files.AddFile("C:\\APP\\BUDGET.OVR", AsText(Sections(false, true, {})));
  paths.program_file = "C:\\APP\\BUDGET.OVR";
  ASSERT_TRUE(program.Open(paths.program_file, 0));
  ProgramLoader loader = Loader();
  loader.SetBuild("SHEETRUN", true, "C:\\SHEETRUN.EXE");
  loader.LoadProgram();

  EXPECT_EQ(trace, (std::vector<std::string>{"display detected", "screen {3}  Household budget",
                                             "loading 30,12", "formulas 1", "windows", "pause",
                                             "help BUDGET.HLP", "redraw", "macros"}));
  // Item 3 is unavailable (FFh) and item 7's flag came from the state: neither is stored.
  EXPECT_EQ(texts.trace,
            (std::vector<std::string>{"open", "1:Worksheet", "2:Quit", "4:Erase", "close"}));
  EXPECT_EQ(loaded.state.Availability(3), 2);
  EXPECT_EQ(loaded.menus.Item(3).item_code, 7);
  ASSERT_TRUE(h.store.FindCell(1, 1));
  EXPECT_EQ(h.Text(), "Budget 1992");
  EXPECT_EQ(loaded.state.Word(program::state_offset::kDefaultLabelPrefix), '\'');
  // No data file was given, so its name is the program's path with the extension replaced.
  EXPECT_EQ(paths.data_file, "C:\\APP\\BUDGET.QSF");
  std::string dir;
  // The file system returns the directory without drive and leading backslash, hence "APP" and not
  // "C:\APP".
  h.files.CurrentDirectory(3, dir);
  EXPECT_EQ(dir, "APP");
  EXPECT_EQ(program.State(), ProgramFileState::kClosed) << "{SAVEOVROFF}: the file is closed";
  EXPECT_EQ(loaded.loaded_save_switch, -1);
  EXPECT_TRUE(loaded.display_flags_were_zero);
}

// The own file passed to SetBuild is empty, because the menus lie in the program file that is
// already open. One display flag is not zero here, so the stored display settings are used instead
// of detected ones.
TEST_F(ProgramLoaderTest, StandAloneFindsItsMenusInItsOwnFile) {
  section.settings.SetWord(program::settings_offset::kSaveParametersOff, 0);
  section.settings.SetWord(program::settings_offset::kEgaDisplay, -1);
  section.settings.SetWord(program::settings_offset::kStartMessageColumn,
                           81);  // out of range: no message
  section.settings.SetWord(program::settings_offset::kStartMessageRow, 1);
  h.files.AddFile("C:\\BUDGET.EXE", AsText(Sections(true, true, program::testing::SampleMenus())));
  paths.program_file = "C:\\BUDGET.EXE";
  paths.data_file = "C:\\BUDGET";
  ASSERT_TRUE(program.Open(paths.program_file, 0));
  ProgramLoader loader = Loader();
  loader.SetBuild("BUDGET", false, "");
  loader.LoadProgram();
  EXPECT_EQ(trace.front(), "display stored");
  // Column 81 lies outside the accepted range, so the message is left out, although row 1 alone
  // would be valid.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "loading 81,1"), 0);
  EXPECT_EQ(loaded.menus.ItemCount(), 4);
  EXPECT_EQ(paths.data_file, "C:\\BUDGET.QSF");
  EXPECT_EQ(program.State(), ProgramFileState::kReading) << "{SAVEOVRON}: the file stays open";
  ASSERT_TRUE(h.store.FindCell(798, 1));
  EXPECT_EQ(h.Text(), "TOTAL");
}

// One changed byte at offset 123, right behind the filler, makes the menu section unrecognisable.
// The message names the application and not the program file, as BUDGET.OVR itself is in order.
TEST_F(ProgramLoaderTest, WrongMenusEndTheProgramWithTheAppName) {
  program::MenuSection menus = program::testing::SampleMenus();
  Bytes exe = Sections(true, false, menus);
  exe[123] ^= 0xFF;  // the menu magic
  h.files.AddFile("C:\\SHEETRUN.EXE", AsText(exe));
  h.files.AddFile("C:\\BUDGET.OVR", AsText(Sections(false, true, {})));
  paths.program_file = "C:\\BUDGET.OVR";
  ASSERT_TRUE(program.Open(paths.program_file, 0));
  ProgramLoader loader = Loader();
  loader.SetBuild("SHEETRUN", true, "C:\\SHEETRUN.EXE");
  EXPECT_THROW(loader.LoadProgram(), ProgramEnd);
  EXPECT_EQ(messages.shown.back(), "105 SHEETRUN");
}

TEST_F(ProgramLoaderTest, ARunnerThatCannotReadItsOwnMenusSaysWhichFile) {
  h.files.AddFile("C:\\BUDGET.OVR", AsText(Sections(false, true, {})));
  paths.program_file = "C:\\BUDGET.OVR";
  // The first path names a file that is not there, so the message shows that path. The second is
  // empty, and the name is then formed from the application name as SHEETRUN.EXE.
  for (const char* own : {"C:\\GONE.EXE", ""}) {
    ASSERT_TRUE(program.Open(paths.program_file, 0));
    ProgramLoader loader = Loader();
    loader.SetBuild("SHEETRUN", true, own);
    EXPECT_THROW(loader.LoadProgram(), ProgramEnd);
    ASSERT_FALSE(messages.shown.empty()) << own;
    EXPECT_NE(messages.shown.back().find(*own ? "GONE.EXE" : "SHEETRUN.EXE"), std::string::npos)
        << messages.shown.back();
    // The next round opens the same file again, so this one has to be closed first.
    program.Close();
  }
}

// A name that fails to load leads to a question, and the answer gets the default extension before
// it is tried: C:\MINE.QSF fails, "C:\OTHER" becomes C:\OTHER.QSF and loads. An empty answer ends
// the program.
TEST_F(ProgramLoaderTest, DataFileIsAskedForUntilItLoadsOrTheAnswerIsEmpty) {
  h.files.AddFile("C:\\SHEETRUN.EXE",
                  AsText(Sections(true, false, program::testing::SampleMenus())));
  h.files.AddFile("C:\\BUDGET.OVR", AsText(Sections(false, true, {})));
  paths.program_file = "C:\\BUDGET.OVR";
  paths.data_file = "C:\\MINE";
  ASSERT_TRUE(program.Open(paths.program_file, 0));
  ProgramLoader loader = Loader();
  loader.SetBuild("SHEETRUN", true, "C:\\SHEETRUN.EXE");
  std::vector<std::string> tried;
  std::vector<std::string> answers = {"C:\\OTHER", ""};
  loader.Hooks().load_data_file = [&](const std::string& n) {
    tried.push_back(n);
    return n == "C:\\OTHER.QSF";
  };
  loader.Hooks().ask_data_file_name = [&](const std::string& ext) {
    EXPECT_EQ(ext, ".QSF");
    // Answers are used up from the front, and front needs at least one, so a test has to supply as
    // many as the load will ask for.
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
  loader.LoadProgram();
  EXPECT_EQ(tried, (std::vector<std::string>{"C:\\MINE.QSF", "C:\\OTHER.QSF"}));

  // The sample's save switch is -1, so the load above closed the program file, and it must be
  // opened again.
  program.Open(paths.program_file, 0);
  tried.clear();
  answers = {""};
  loader.Hooks().load_data_file = [&](const std::string& n) {
    tried.push_back(n);
    return false;
  };
  EXPECT_THROW(loader.LoadProgram(), ProgramEnd);
  EXPECT_EQ(tried.size(), 1u);
}

// Runs the whole circle of load, change, save and load. The switch is set to 0 in the stored
// section so that the first load leaves the program file open for the saver.
TEST_F(ProgramLoaderTest, SavedParametersAreThereAtTheNextLoad) {
  section.settings.SetWord(program::settings_offset::kSaveParametersOff, 0);
  h.files.AddFile("C:\\SHEETRUN.EXE",
                  AsText(Sections(true, false, program::testing::SampleMenus())));
  h.files.AddFile("C:\\BUDGET.OVR", AsText(Sections(false, true, {})));
  paths.program_file = "C:\\BUDGET.OVR";
  ASSERT_TRUE(program.Open(paths.program_file, 0));
  ProgramLoader loader = Loader();
  loader.SetBuild("SHEETRUN", true, "C:\\SHEETRUN.EXE");
  loader.LoadProgram();
  // The user changes a label, a setting and a string; then a worksheet save saves parameters.
  ASSERT_TRUE(h.store.FindCell(1, 2));
  ASSERT_TRUE(h.store.StoreCellText("Rent and heating"));
  loaded.state.SetWord(program::state_offset::kRecalcMode, 0);
  loaded.strings.SetSlot(program::StringSlots::kFooterLine, "page #");
  loaded.settings.SetWord(program::settings_offset::kSaveParametersOff,
                          -1);  // {SAVEOVROFF} meanwhile
  // Presents the live cell store and loaded state to the saver, so the changes above need no
  // further step to be included.
  ProgramParameters parameters(h.store, loaded);
  ParameterSaver saver(h.files, program, messages);
  ASSERT_TRUE(saver.SaveParameters(parameters));

  LoadedProgram next;
  // The second load gets its own store, state and program access, so what it finds can only come
  // from the file. It still reads through h.files, where the save was made.
  cells::testing::StoreHarness h2;
  ProgramFileAccess program2{h.files, messages};
  ASSERT_TRUE(program2.Open(paths.program_file, 0));
  // No hooks are passed here: a load has to work without them.
  ProgramLoader again(h2.store, program2, h.files, paths, next);
  again.SetBuild("SHEETRUN", true, "C:\\SHEETRUN.EXE");
  // The first load filled in this name. Cleared, it is worked out anew from the program file.
  paths.data_file.clear();
  again.LoadProgram();
  ASSERT_TRUE(h2.store.FindCell(1, 2));
  EXPECT_EQ(h2.Text(), "Rent and heating");
  EXPECT_EQ(next.state.Word(program::state_offset::kRecalcMode), 0);
  EXPECT_EQ(next.strings.Slot(program::StringSlots::kFooterLine), "page #");
  EXPECT_EQ(next.settings.Word(program::settings_offset::kSaveParametersOff), 0)
      << "saved as loaded";
  EXPECT_EQ(next.formulas, loaded.formulas);
}

// Without a given name, a runner uses the program's path with the new extension, and a stand-alone
// program uses the bare application name. A given name gets the extension only if its last part
// has none: the dot in "X.Y" does not count, the one in "DATA.DAT" does.
TEST(ProgramLoaderNames, DataFileAndDirectoryRules) {
  EXPECT_EQ(ProgramLoader::SettleDataFileName("", "C:\\APP\\BUDGET.OVR", "X", true, ".QSF"),
            "C:\\APP\\BUDGET.QSF");
  EXPECT_EQ(ProgramLoader::SettleDataFileName("", "C:\\BUDGET.EXE", "BUDGET", false, ".QSF"),
            "BUDGET.QSF");
  EXPECT_EQ(ProgramLoader::SettleDataFileName("D:\\X\\DATA", "", "", true, ".WK1"),
            "D:\\X\\DATA.WK1");
  EXPECT_EQ(ProgramLoader::SettleDataFileName("D:\\X.Y\\DATA.DAT", "", "", true, ".WK1"),
            "D:\\X.Y\\DATA.DAT");
  EXPECT_EQ(ProgramLoader::DirectoryOf("C:\\DATA\\BUDGET.QSF"), "C:\\DATA");
  // The root keeps its backslash, because "C:" alone would mean the current directory of that
  // drive.
  EXPECT_EQ(ProgramLoader::DirectoryOf("C:\\BUDGET.QSF"), "C:\\");
  EXPECT_EQ(ProgramLoader::DirectoryOf("BUDGET.QSF"), "\\");
}

}  // namespace
}  // namespace sheetrun::start
