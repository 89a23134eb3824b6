// The File commands driven by a script of prompts and menus: Save and Get by name, Xtract with a
// range, Erase with its confirmation, List of files and of links, the reservation menu's messages
// and the program file it reserves, DIF both ways, Import and the directory.
#include "files/FileCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "files/FileRun.h"
#include "files/ScriptedFileUi.h"
#include "host/memory/MemoryHost.h"
#include "program/SampleProgram.h"

namespace sheetrun::files {
namespace {

namespace key = screen::key;
using testing::Entries;
using testing::ScriptUi;

constexpr const char* kProgramFile = "C:\\APP\\BUDGET.OVR";

// The bytes of a loadable program file.
std::string ProgramFileBytes() {
  program::testing::MemoryStream m;
  program::ProgramSection section = program::testing::SampleSection();
  program::WriteProgramSection(m.file, section);
  m.file.Flush();
  return std::string(m.bytes->begin(), m.bytes->end());
}

class FileCommandsTest : public ::testing::Test {
 protected:
  FileCommandsTest() { run.settings.SetDataExtension(".QSF"); }
  host::MemoryHost host;
  testing::FileRun run{host.Files()};
  ScriptUi ui;
  Entries entries{run.sheet};
  FileCommands commands{run.files,  run.reservation, run.messages, ui,           run.sheet, entries,
                        run.opener, run.errors,      host.Files(), run.settings, run.change};
};

TEST_F(FileCommandsTest, SaveOffersTheDataFileAndAsksBeforeReplacing) {
  run.data_file = "C:\\APP";
  run.sheet.Number(1, 1, 5);
  ui.names = {"C:\\APP.QSF"};
  EXPECT_EQ(commands.Save(2), 1);
  EXPECT_EQ(ui.asked, std::vector<std::string>{"file 20 C:\\APP .QSF"});
  ui.asked.clear();
  ui.names = {"C:\\APP.QSF"};
  ui.menus = {1};  // Cancel
  EXPECT_EQ(commands.Save(2), 0);
  EXPECT_EQ(ui.asked, (std::vector<std::string>{"file 20 C:\\APP.QSF .QSF", "menu 75"}));
  ui.names = {""};
  EXPECT_EQ(commands.Save(2), 0);

  ui.names = {"C:\\PART.QSF"};
  ui.ranges = {{1, 1, 2, 2}};
  EXPECT_EQ(commands.Save(10), 1);
  EXPECT_EQ(run.data_file, "C:\\APP.QSF");

  testing::FileRun other(host.Files());
  other.messages.answer_yes = true;
  EXPECT_EQ(other.files.Retrieve("C:\\PART.QSF", LoadRequest{}), 0);
  EXPECT_EQ(other.sheet.At(1, 1)->number, 5);
}

TEST_F(FileCommandsTest, EraseAsksTheKindTheNameAndACapitalY) {
  host.Files().AddFile("C:\\OLD.PRN", "x");
  // Esc in menu 98 goes back to the File menu.
  ui.menus = {0};
  EXPECT_EQ(commands.Erase(), 0);
  // Ctrl+Break there leaves the whole dialogue, as in every menu of the tree.
  ui.menus = {-1};
  EXPECT_EQ(commands.Erase(), -1);
  // An empty name asks for the kind again; a small y keeps the file.
  ui.asked.clear();
  ui.menus = {1, 2};
  ui.names = {"", "C:\\OLD.PRN"};
  ui.keys = {'y'};
  EXPECT_EQ(commands.Erase(), 0);
  // The first kind is this program's data files.
  EXPECT_EQ(ui.asked, (std::vector<std::string>{"menu 98", "file 27  .QSF", "menu 98",
                                                "file 27  .PRN", "ask 28 C:\\OLD.PRN 130"}));
  EXPECT_TRUE(host.Files().Exists("C:\\OLD.PRN"));
  ui.asked.clear();
  ui.menus = {4};
  ui.names = {"C:\\OLD.PRN"};
  ui.keys = {'Y'};
  EXPECT_EQ(commands.Erase(), 1);
  EXPECT_EQ(ui.asked[1], "file 27  .*");
  EXPECT_FALSE(host.Files().Exists("C:\\OLD.PRN"));
  EXPECT_TRUE(run.TakeMessages().empty());
}

TEST_F(FileCommandsTest, EraseKeepsAFileThatAReservationProtects) {
  run.sheet.Number(1, 1, 1);
  ASSERT_TRUE(run.Save("C:\\A.QSF"));  // the data file, reserved by this run
  testing::FileRun other(host.Files());
  ScriptUi other_ui;
  Entries other_entries(other.sheet);
  FileCommands other_commands{other.files,  other.reservation, other.messages, other_ui,
                              other.sheet,  other_entries,     other.opener,   other.errors,
                              host.Files(), other.settings,    other.change};
  // Another run cannot erase it while it is reserved here.
  other_ui.menus = {4};
  other_ui.names = {"C:\\A.QSF"};
  other_ui.keys = {'Y'};
  EXPECT_EQ(other_commands.Erase(), 1);
  EXPECT_EQ(other.TakeMessages(), std::vector<std::string>{"M63"});
  EXPECT_TRUE(host.Files().Exists("C:\\A.QSF"));
  // Nor can this run once it has released its own data file.
  run.reservation.Release();
  ui.menus = {4};
  ui.names = {"C:\\A.QSF"};
  ui.keys = {'Y'};
  EXPECT_EQ(commands.Erase(), 1);
  EXPECT_EQ(run.TakeMessages(), std::vector<std::string>{"M51"});
  EXPECT_TRUE(host.Files().Exists("C:\\A.QSF"));
  // With the reservation taken again it goes, and the reservation with it.
  ASSERT_EQ(run.reservation.ReserveFile("C:\\A.QSF"), Reservation::Reserve::kReserved);
  ui.menus = {4};
  ui.names = {"C:\\A.QSF"};
  ui.keys = {'Y'};
  EXPECT_EQ(commands.Erase(), 1);
  EXPECT_TRUE(run.TakeMessages().empty());
  EXPECT_FALSE(host.Files().Exists("C:\\A.QSF"));
  EXPECT_FALSE(run.reservation.Held());
}

TEST_F(FileCommandsTest, ListShowsOneKindOfFileForLooking) {
  struct Case {
    int item;
    const char* extension;
  };
  // The first kind is this program's data files, as in File Erase.
  for (const Case& c : {Case{1, ".QSF"}, Case{2, ".PRN"}, Case{3, ".PIC"}, Case{4, ".*"}}) {
    ui.asked.clear();
    ui.menus = {c.item};
    ui.names = {"C:\\SOME.FIL"};
    EXPECT_EQ(commands.List(), -1) << c.item;  // a name chosen: back to READY
    EXPECT_EQ(ui.asked,
              (std::vector<std::string>{"menu 99", std::string("list 32 ") + c.extension}));
    ui.menus = {c.item};
    ui.names = {""};
    EXPECT_EQ(commands.List(), 0) << c.item;  // Esc: the File menu
  }
  // Settings that name no data-file extension list the worksheet files of every kind.
  run.settings.SetDataExtension("");
  ui.asked.clear();
  ui.menus = {1};
  ui.names = {""};
  EXPECT_EQ(commands.List(), 0);
  EXPECT_EQ(ui.asked, (std::vector<std::string>{"menu 99", "list 32 .WK?"}));
  ui.menus = {0};
  EXPECT_EQ(commands.List(), 0);
  ui.menus = {-1};
  EXPECT_EQ(commands.List(), -1);
  EXPECT_TRUE(run.TakeMessages().empty());
}

TEST_F(FileCommandsTest, ListLinkedShowsEachRunOfLinksToOneFileOnce) {
  commands.GetHooks().current_directory = [] { return std::string("C:\\DATA"); };
  commands.GetHooks().link_entries = [] {
    return std::vector<LinkEntry>{{"C:\\DATA\\SALES.WK1", "A1"},
                                  {"c:\\data\\sales.wk1", "TOTAL"},
                                  {"C:\\OTHER\\COSTS.WK1", "B2"},
                                  {"C:\\DATA\\SUB\\X.QSF", "C3"},
                                  {"C:\\DATA\\SALES.WK1", "D4"}};
  };
  ui.menus = {5, 5};
  ui.chosen = {true, false};
  EXPECT_EQ(commands.List(), -1);
  EXPECT_EQ(commands.List(), 0);
  EXPECT_EQ(ui.asked[1], "names 32 SALES.WK1 C:\\OTHER\\COSTS.WK1 C:\\DATA\\SUB\\X.QSF SALES.WK1");
  // Without links the list is empty.
  commands.GetHooks().link_entries = [] { return std::vector<LinkEntry>{}; };
  ui.asked.clear();
  ui.menus = {5};
  EXPECT_EQ(commands.List(), 0);
  EXPECT_EQ(ui.asked[1], "names 32");
}

TEST_F(FileCommandsTest, TheReservationMenu) {
  run.data_file = "C:\\NONE.QSF";
  ui.menus = {1, 1, 2, 0};  // Reservation, Get, Release, Esc
  commands.ReservationMenu();
  EXPECT_EQ(run.TakeMessages(), (std::vector<std::string>{"E15:C:\\NONE.QSF", "M51"}));

  run.sheet.Number(1, 1, 1);
  ASSERT_TRUE(run.Save("C:\\A.QSF"));
  bool closed = false;
  commands.GetHooks().close_program_file = [&] { closed = true; };
  ui.menus = {1, 1, 2, 2, 1, 1, 0};  // Get while held, Release, Release again, Get, Get again
  commands.ReservationMenu();
  EXPECT_EQ(run.TakeMessages(), (std::vector<std::string>{"M114", "M51", "M114"}));
  EXPECT_TRUE(closed);
  EXPECT_TRUE(run.reservation.Held());

  testing::FileRun other(host.Files());
  other.data_file = "C:\\A.QSF";
  ScriptUi other_ui;
  Entries other_entries(other.sheet);
  FileCommands other_commands{other.files,  other.reservation, other.messages, other_ui,
                              other.sheet,  other_entries,     other.opener,   other.errors,
                              host.Files(), other.settings,    other.change};
  other_ui.menus = {1, 1, 0};
  other_commands.ReservationMenu();
  EXPECT_EQ(other.TakeMessages(), std::vector<std::string>{"M63"});
}

TEST_F(FileCommandsTest, DifBothWaysAndImport) {
  run.sheet.Number(1, 1, 1);
  run.sheet.Label(2, 1, "two");
  ui.menus = {1};
  ui.names = {"C:\\T.DIF"};
  ui.ranges = {{1, 1, 2, 1}};
  ui.keys = {'x', 'c'};  // a wrong key beeps and asks again
  commands.Dif();
  EXPECT_EQ(run.TakeMessages(), std::vector<std::string>{"B"});
  ASSERT_TRUE(host.Files().Exists("C:\\T.DIF"));

  run.sheet.cells.clear();
  ui.menus = {2};
  ui.names = {"C:\\T.DIF"};
  ui.keys = {'C'};
  ui.column = 3;
  ui.row = 4;
  commands.Dif();
  EXPECT_EQ(run.sheet.At(3, 4)->number, 1);
  EXPECT_EQ(run.sheet.At(4, 4)->text, "two");
  EXPECT_EQ(run.change.state, 99);

  ui.menus = {2};
  ui.names = {"C:\\MISSING.DIF"};
  commands.Dif();
  EXPECT_EQ(run.TakeMessages(), std::vector<std::string>{"E35:C:\\MISSING.DIF"});

  host.Files().AddFile("C:\\LIST.PRN", "10 20\n\"x\" 30\n");
  ui.menus = {2};
  ui.names = {"C:\\LIST.PRN"};
  ui.column = 1;
  ui.row = 10;
  EXPECT_TRUE(commands.Import());
  EXPECT_EQ(run.sheet.At(2, 10)->number, 20);
  EXPECT_EQ(run.sheet.At(1, 11)->text, "x");
  EXPECT_EQ(run.sheet.At(2, 11)->number, 30);
  ui.menus = {0};
  EXPECT_FALSE(commands.Import());
}

TEST_F(FileCommandsTest, DifAndAdminTellTheFileMenuWhereToGoOn) {
  int refreshed = 0;
  commands.GetHooks().link_refresh = [&] { ++refreshed; };
  struct Case {
    bool admin;  // File Admin, else File #
    std::deque<int> menus;
    int choice;  // 0: the File menu again, -1: READY, 1: done
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {true, {0}, 0, {"menu 96"}},
      {true, {-1}, -1, {"menu 96"}},
      {true, {1, 0, 0}, 0, {"menu 96", "menu 97", "menu 96"}},  // Esc in 97: menu 96 again
      {true, {1, 2, -1}, -1, {"menu 96", "menu 97", "menu 97"}},
      {true, {2}, 1, {"menu 96"}},
      {false, {0}, 0, {"menu 12"}},
      {false, {-1}, -1, {"menu 12"}},
      {false, {1}, 0, {"menu 12", "file 154  .DIF"}},  // the file name given up
      {false, {2}, 0, {"menu 12", "file 157  .DIF"}},
  };
  for (const Case& c : cases) {
    ui.asked.clear();
    ui.menus = c.menus;
    const int choice = c.admin ? commands.ReservationMenu() : commands.Dif();
    EXPECT_EQ(choice, c.choice) << c.asked.back();
    EXPECT_EQ(ui.asked, c.asked);
  }
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(run.TakeMessages(), std::vector<std::string>{"M51"});  // Release without one
}

TEST_F(FileCommandsTest, DifLoadLooksAtTheHeaderBeforeAskingTheOrder) {
  const std::string header =
      "TABLE\n0,1\n\"\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n";
  struct Case {
    const char* what;
    std::string text;
    bool order_asked;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"empty", "", false, {"M144"}},
      {"inside the header", "TABLE\n0,1\n\"\"\nVECTORS\n", false, {"M144"}},
      {"no EOD", header + "-1,0\nBOT\n0,5\nV\n", true, {"M144"}},
      {"not V", header + "-1,0\nBOT\n0,5\nX\n", true, {"M160"}},
      {"whole", header + "-1,0\nBOT\n0,5\nV\n-1,0\nEOD\n", true, {}},
  };
  for (const Case& c : cases) {
    host.Files().AddFile("C:\\IN.DIF", c.text);
    ui.asked.clear();
    ui.menus = {2};
    ui.names = {"C:\\IN.DIF"};
    ui.keys = {'R'};
    EXPECT_EQ(commands.Dif(), 1) << c.what;
    const bool asked = std::find(ui.asked.begin(), ui.asked.end(), "key 158") != ui.asked.end();
    EXPECT_EQ(asked, c.order_asked) << c.what;
    EXPECT_EQ(run.TakeMessages(), c.messages) << c.what;
  }
  EXPECT_EQ(run.sheet.At(1, 1)->number, 5);
}

// A device (here one of endless zero bytes) or a directory is no file to import or to load as
// DIF: the file-error text with its name, at once, and nothing read, asked or stored.
TEST_F(FileCommandsTest, ImportAndDifLoadRefuseDevicesAndDirectories) {
  ASSERT_TRUE(host.Files().AddDevice("C:\\ZERO.PRN"));
  ASSERT_TRUE(host.Files().AddDevice("C:\\ZERO.DIF"));
  ASSERT_TRUE(host.Files().AddDirectory("C:\\DIR.PRN"));
  ASSERT_TRUE(host.Files().AddDirectory("C:\\DIR.DIF"));
  struct Case {
    bool dif;  // File # Load, else Import Numbers
    const char* name;
  };
  const Case cases[] = {{false, "C:\\ZERO.PRN"},
                        {false, "C:\\DIR.PRN"},
                        {true, "C:\\ZERO.DIF"},
                        {true, "C:\\DIR.DIF"}};
  for (const Case& c : cases) {
    ui.asked.clear();
    ui.menus = {2};
    ui.names = {c.name};
    ui.keys = {'R'};
    EXPECT_EQ(c.dif ? commands.Dif() : (commands.Import() ? 1 : 0), 1) << c.name;
    EXPECT_EQ(run.TakeMessages(), std::vector<std::string>{"E33:" + std::string(c.name)});
    EXPECT_EQ(ui.asked.size(), 2u) << c.name << ": the menu and the name only";
    EXPECT_NE(run.change.state, 99) << c.name;
  }
  EXPECT_TRUE(run.sheet.cells.empty());
}

TEST_F(FileCommandsTest, TheDirectory) {
  std::string current = "C:\\DATA";
  commands.GetHooks().current_directory = [&] { return current; };
  commands.GetHooks().change_directory = [&](std::string_view d) {
    if (d == "C:\\NOWHERE") return false;
    current = std::string(d);
    return true;
  };
  ui.texts = {"C:\\WORK", "C:\\NOWHERE"};
  commands.Directory();
  EXPECT_EQ(current, "C:\\WORK");
  commands.Directory();
  EXPECT_EQ(run.TakeMessages(), std::vector<std::string>{"E36"});
  commands.Directory();  // Esc keeps it
  EXPECT_EQ(current, "C:\\WORK");
}

TEST_F(FileCommandsTest, TheProgramFileChangesOnlyWhileOpenForUpdate) {
  enum class Held { kClosed, kReading, kUpdate };
  struct Operation {
    const char* name;
    int code;      // 0 Erase, 2 Save, 10 Xtract
    int existing;  // menu 75: 2 Replace, 3 Backup
  };
  const std::string program = ProgramFileBytes();
  const std::string backup = "C:\\APP\\BUDGET.BAK";
  run.sheet.Number(1, 1, 5);
  for (Held held : {Held::kClosed, Held::kReading, Held::kUpdate}) {
    for (const Operation& op :
         {Operation{"erase", 0, 0}, Operation{"save replace", 2, 2}, Operation{"save backup", 2, 3},
          Operation{"xtract replace", 10, 2}, Operation{"xtract backup", 10, 3}}) {
      SCOPED_TRACE(std::string(op.name) + " with the program file in state " +
                   std::to_string(static_cast<int>(held)));
      host.Files().Delete(backup);
      ASSERT_TRUE(host.Files().AddFile(kProgramFile, program));
      run.reservation.Release();
      run.data_file = "C:\\APP\\BUDGET.QSF";
      // Closed is how {SAVEOVROFF} and Reservation Release leave it.
      ASSERT_TRUE(run.program.Open(kProgramFile, held == Held::kUpdate ? 1 : 0));
      if (held == Held::kClosed) run.program.Close();
      const start::ProgramFileState before = run.program.State();

      ui.names = {kProgramFile};
      if (op.code == 0) {
        ui.menus = {4};
        ui.keys = {'Y'};
        EXPECT_EQ(commands.Erase(), 1);
      } else {
        ui.menus = {op.existing};
        ui.ranges = {{1, 1, 1, 1}};
        commands.Save(op.code);
      }

      const std::optional<std::string> now = host.Files().FileText(kProgramFile);
      if (held != Held::kUpdate) {
        EXPECT_EQ(run.TakeMessages(), std::vector<std::string>{"M51"});
        EXPECT_EQ(now, program);
        EXPECT_FALSE(host.Files().Exists(backup));
        EXPECT_EQ(run.program.State(), before);
        continue;
      }
      EXPECT_TRUE(run.TakeMessages().empty());
      if (op.code == 0) {
        EXPECT_FALSE(now.has_value());
      } else {
        EXPECT_TRUE(now.has_value() && *now != program) << "the worksheet took its place";
      }
      EXPECT_EQ(host.Files().FileText(backup),
                op.existing == 3 ? std::optional<std::string>(program) : std::nullopt);
      EXPECT_EQ(run.program.State(), start::ProgramFileState::kClosed);
    }
  }
}

TEST_F(FileCommandsTest, ReservationGetWithParametersSavedReopensTheProgramFileForUpdate) {
  ASSERT_TRUE(host.Files().AddFile(kProgramFile, ProgramFileBytes()));
  ASSERT_TRUE(run.program.Open(kProgramFile, 0));
  run.sheet.Number(1, 1, 1);
  ASSERT_TRUE(run.Save("C:\\APP\\BUDGET.QSF"));
  int reopened = 0;
  commands.GetHooks().reserve_program_file = [&] {
    ++reopened;
    run.program.OpenForUpdate();
  };
  commands.GetHooks().close_program_file = [&] { run.program.Close(); };
  // {SAVEOVROFF}: the data file alone is reserved.
  run.settings.SetWord(program::settings_offset::kSaveParametersOff, -1);
  ui.menus = {1, 2, 1, 0};  // Reservation, Release, Get, Esc
  commands.ReservationMenu();
  EXPECT_TRUE(run.reservation.Held());
  EXPECT_EQ(reopened, 0);
  EXPECT_EQ(run.program.State(), start::ProgramFileState::kClosed);
  // {SAVEOVRON}: Get holds the program file too, and Release lets it go.
  run.settings.SetWord(program::settings_offset::kSaveParametersOff, 0);
  ui.menus = {1, 2, 1, 0};
  commands.ReservationMenu();
  EXPECT_EQ(reopened, 1);
  EXPECT_EQ(run.program.State(), start::ProgramFileState::kUpdate);
  ui.menus = {1, 2, 0};
  commands.ReservationMenu();
  EXPECT_EQ(run.program.State(), start::ProgramFileState::kClosed);
  EXPECT_TRUE(run.TakeMessages().empty());
  // Get again while holding both only says so.
  ui.menus = {1, 1, 1, 0};
  commands.ReservationMenu();
  EXPECT_EQ(run.TakeMessages(), std::vector<std::string>{"M114"});
  EXPECT_EQ(reopened, 2);
}

}  // namespace
}  // namespace sheetrun::files
