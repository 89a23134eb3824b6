// The File commands driven by a script of prompts and menus: Save and Get by name, Xtract with a
// range, the reservation menu's messages, DIF both ways, Import and the directory.
#include "files/FileCommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "files/FileRun.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::files {
namespace {

namespace key = screen::key;

struct ScriptUi : FileCommandUi {
  std::deque<std::string> names;
  std::deque<int> menus;
  std::deque<CellBlock> ranges;
  std::deque<screen::KeyCode> keys;
  std::deque<std::string> texts;
  std::vector<std::string> asked;
  int column = 1, row = 1;

  std::string ChooseFile(int msg_no, std::string_view default_name, std::string_view ext) override {
    asked.push_back("file " + std::to_string(msg_no) + " " + std::string(default_name) + " " +
                    std::string(ext));
    std::string n = names.empty() ? "" : names.front();
    if (!names.empty()) names.pop_front();
    return n;
  }
  int ShowMenu(int menu_no) override {
    asked.push_back("menu " + std::to_string(menu_no));
    int c = menus.empty() ? 0 : menus.front();
    if (!menus.empty()) menus.pop_front();
    return c;
  }
  bool PointRange(int msg_no, CellBlock& block) override {
    asked.push_back("range " + std::to_string(msg_no));
    if (ranges.empty()) return false;
    block = ranges.front();
    ranges.pop_front();
    return true;
  }
  screen::KeyCode AskKey(int msg_no) override {
    asked.push_back("key " + std::to_string(msg_no));
    screen::KeyCode k = keys.empty() ? key::kEsc : keys.front();
    if (!keys.empty()) keys.pop_front();
    return k;
  }
  bool EditText(int msg_no, std::string& text) override {
    asked.push_back("edit " + std::to_string(msg_no) + " " + text);
    if (texts.empty()) return false;
    text = texts.front();
    texts.pop_front();
    return true;
  }
  int PointerColumn() override { return column; }
  int PointerRow() override { return row; }
};

struct Entries : EntryTarget {
  testing::MemoryWorksheet& sheet;
  explicit Entries(testing::MemoryWorksheet& s) : sheet(s) {}
  int LastColumn() const override { return sheet.last_column; }
  int LastRow() const override { return sheet.last_row; }
  int StoreEntry(int c, int r, const LoadValue& v) override {
    return sheet.StoreLoaded(c, r, v) ? 0 : -1;
  }
};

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
  ScriptUi other_ui;
  Entries other_entries(other.sheet);
  FileCommands other_commands{other.files,  other.reservation, other.messages, other_ui,
                              other.sheet,  other_entries,     other.opener,   other.errors,
                              host.Files(), other.settings,    other.change};
  other_ui.names = {"C:\\PART.QSF"};
  other.messages.answer_yes = true;
  EXPECT_EQ(other_commands.Get(), 0);
  EXPECT_EQ(other.sheet.At(1, 1)->number, 5);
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

}  // namespace
}  // namespace sheetrun::files
