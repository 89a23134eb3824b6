// The file chooser's keys over a small directory tree: the default name, the list and its
// movement, directories and the parent, typed names, patterns and cancelling; File List's list
// in a box only and its fixed list of names.
#include "files/FileChooser.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "host/memory/MemoryHost.h"

namespace sheetrun::files {
namespace {

namespace key = screen::key;

struct ScriptedScreen : ChooserScreen {
  std::deque<screen::KeyCode> keys;
  std::deque<std::string> edits;  // what the user makes of each edited text; "<esc>" leaves
  std::vector<std::string> shown;
  std::vector<std::string> last_list;
  int last_highlight = -1;
  bool full = false;
  int beeps = 0;
  bool box = false;
  bool pending_break = false;

  screen::KeyCode GetKey() override {
    if (keys.empty()) return key::kBreak;
    screen::KeyCode k = keys.front();
    keys.pop_front();
    return k;
  }
  void ShowDefault(int, std::string_view name) override {
    shown.push_back("default " + std::string(name));
  }
  void ShowList(int, const std::vector<std::string>& entries, int highlight,
                bool full_view) override {
    last_list = entries;
    last_highlight = highlight;
    full = full_view;
  }
  bool Edit(int, std::string& text) override {
    shown.push_back("edit " + text);
    if (edits.empty() || edits.front() == "<esc>") return false;
    text = edits.front();
    edits.pop_front();
    return true;
  }
  void Beep() override { ++beeps; }
  bool TakeBreak() override {
    bool b = pending_break;
    pending_break = false;
    return b;
  }
  bool BoxStyle() const override { return box; }
  std::vector<bool> forced;
  void ForceBox(bool on) override { forced.push_back(on); }
};

class FileChooserTest : public ::testing::Test {
 protected:
  FileChooserTest() {
    fs.AddFile("C:\\DATA\\A.QSF", "a");
    fs.AddFile("C:\\DATA\\B.QSF", "b");
    fs.AddFile("C:\\DATA\\C.PRN", "c");
    fs.AddFile("C:\\DATA\\SUB\\X.QSF", "x");
    fs.AddFile("C:\\DATA\\SUB\\Y.PRN", "y");
    fs.AddFile("C:\\DATA\\D.WK1", "d");
    fs.AddFile("C:\\DATA\\E.WKS", "e");
  }
  std::string Choose(std::initializer_list<screen::KeyCode> keys, std::string default_name = "",
                     std::initializer_list<std::string> edits = {}) {
    screen.keys = keys;
    screen.edits = edits;
    return chooser.Choose(20, default_name, ".QSF");
  }

  host::MemoryHost host;
  host::MemoryFileSystem& fs = host.Files();
  ScriptedScreen screen;
  FileChooser chooser{fs, screen,
                      [](std::string_view name) -> std::optional<std::string> {
                        std::string n = FileChooser::Upper(name);
                        if (n.find(':') == std::string::npos) n = "C:\\DATA\\" + n;
                        return n;
                      },
                      [] { return std::string("C:\\DATA"); }};
};

TEST_F(FileChooserTest, TheDefaultNameIsAcceptedOrLeftForTheList) {
  EXPECT_EQ(Choose({key::kEnter}, "budget"), "C:\\DATA\\BUDGET.QSF");
  EXPECT_EQ(screen.shown.front(), "default BUDGET.QSF");
  EXPECT_EQ(Choose({key::kBreak}, "budget"), "");
  EXPECT_EQ(Choose({key::kF1, key::kEsc, key::kRight, key::kEnter}, "budget"), "C:\\DATA\\B.QSF");
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_EQ(screen.last_list, (std::vector<std::string>{"A.QSF", "B.QSF", "\\SUB\\"}));
  // A typed character starts a new name in the current directory.
  EXPECT_EQ(Choose({'n'}, "budget", {"C:\\DATA\\NEW"}), "C:\\DATA\\NEW.QSF");
  EXPECT_EQ(screen.shown.back(), "edit C:\\DATA\\n");
}

TEST_F(FileChooserTest, TheListMovesWrapsAndEntersDirectories) {
  // Left from the first wraps to the last entry, the directory; its list; Backspace goes back up.
  EXPECT_EQ(Choose({key::kLeft, key::kEnter, key::kEnter}), "C:\\DATA\\SUB\\X.QSF");
  EXPECT_EQ(Choose({key::kEnd, key::kEnter, key::kBackspace, key::kHome, key::kEnter}),
            "C:\\DATA\\A.QSF");
  EXPECT_EQ(Choose({' ', ' ', ' ', key::kEnter}), "C:\\DATA\\A.QSF");  // Space wraps too
  EXPECT_EQ(Choose({key::kDown, key::kEnter, key::kEnter}),
            "C:\\DATA\\SUB\\X.QSF");  // down: the end
  // F3 switches to the full view, except with pop-up boxes.
  Choose({key::kF3, key::kEnter});
  EXPECT_TRUE(screen.full);
  screen.box = true;
  int beeps = screen.beeps;
  Choose({key::kF3, key::kEnter});
  EXPECT_EQ(screen.beeps, beeps + 1);
}

TEST_F(FileChooserTest, TypedNamesPatternsAndDirectories) {
  // A character in the list starts the typed name with the directory.
  EXPECT_EQ(Choose({'z'}, "", {"C:\\DATA\\ZED"}), "C:\\DATA\\ZED.QSF");
  EXPECT_EQ(screen.shown.back(), "edit C:\\DATA\\z");
  // A pattern lists what matches it; a directory lists itself.
  EXPECT_EQ(Choose({key::kEsc, key::kEnter}, "", {"C:\\DATA\\*.PRN"}), "C:\\DATA\\C.PRN");
  EXPECT_EQ(screen.last_list, (std::vector<std::string>{"C.PRN", "\\SUB\\"}));
  EXPECT_EQ(Choose({key::kEsc, key::kEnter}, "", {"C:\\DATA\\SUB"}), "C:\\DATA\\SUB\\X.QSF");
  EXPECT_EQ(Choose({key::kEsc, key::kEnter}, "", {"C:\\DATA\\SUB\\"}), "C:\\DATA\\SUB\\X.QSF");
  // Esc while typing cancels; Esc in the list with a break pending cancels too.
  EXPECT_EQ(Choose({key::kEsc}, "", {"<esc>"}), "");
  screen.pending_break = true;
  EXPECT_EQ(Choose({key::kEsc}), "");
}

TEST_F(FileChooserTest, FileListShowsItsListInABoxOnly) {
  screen.keys = {key::kF3, key::kRight, key::kEnter};
  EXPECT_EQ(chooser.ListFiles(32, ".WK?"), "C:\\DATA\\E.WKS");
  EXPECT_EQ(screen.last_list, (std::vector<std::string>{"D.WK1", "E.WKS", "\\SUB\\"}));
  EXPECT_EQ(screen.beeps, 1);  // no full view in a box
  EXPECT_FALSE(screen.full);
  EXPECT_EQ(screen.forced, (std::vector<bool>{true, false}));
  // Afterwards the ordinary chooser has its full view again.
  EXPECT_EQ(Choose({key::kF3, key::kEnter}), "C:\\DATA\\A.QSF");
  EXPECT_TRUE(screen.full);
  screen.keys = {key::kEsc};
  screen.edits = {"<esc>"};
  EXPECT_EQ(chooser.ListFiles(32, ".*"), "");
  EXPECT_EQ(screen.last_list.size(), 6u);
}

TEST_F(FileChooserTest, AFixedListOfNamesTakesNoTypingAndNoParent) {
  const std::vector<std::string> names = {"SALES.WK1", "C:\\OTHER\\COSTS.WK1", "X.QSF"};
  screen.keys = {'a', key::kBackspace, key::kLeft, key::kEnter};
  EXPECT_EQ(chooser.ShowNames(32, names), 2);
  EXPECT_EQ(screen.beeps, 2);
  EXPECT_EQ(screen.last_list, names);
  EXPECT_TRUE(screen.shown.empty());  // never the line editor
  screen.keys = {key::kEnd, key::kEsc};
  EXPECT_EQ(chooser.ShowNames(32, names), std::nullopt);
  // An empty list has nothing to choose: Enter beeps, Esc leaves.
  screen.keys = {key::kEnter, key::kDown, key::kEnd, key::kEsc};
  EXPECT_EQ(chooser.ShowNames(32, {}), std::nullopt);
  EXPECT_EQ(screen.beeps, 3);
  EXPECT_EQ(screen.last_highlight, 0);
}

TEST_F(FileChooserTest, AnEmptyDirectoryGoesStraightToTyping) {
  fs.AddDirectory("C:\\EMPTY");
  FileChooser chooser_in_empty{
      fs, screen,
      [](std::string_view n) -> std::optional<std::string> { return FileChooser::Upper(n); },
      [] { return std::string("C:\\EMPTY"); }};
  screen.edits = {"C:\\EMPTY\\FIRST"};
  EXPECT_EQ(chooser_in_empty.Choose(20, "", ".QSF"), "C:\\EMPTY\\FIRST.QSF");
  EXPECT_EQ(screen.shown.back(), "edit C:\\EMPTY\\");
}

TEST_F(FileChooserTest, SubdirectoriesAloneAreNoListToChooseFrom) {
  fs.AddDirectory("C:\\TREE\\SUB");
  fs.AddFile("C:\\TREE\\NOTES.TXT", "n");
  FileChooser chooser_in_tree{
      fs, screen,
      [](std::string_view n) -> std::optional<std::string> { return FileChooser::Upper(n); },
      [] { return std::string("C:\\TREE"); }};
  screen.edits = {"C:\\TREE\\FIRST"};
  EXPECT_EQ(chooser_in_tree.Choose(20, "", ".QSF"), "C:\\TREE\\FIRST.QSF");
  EXPECT_EQ(screen.shown, std::vector<std::string>{"edit C:\\TREE\\"});
  EXPECT_TRUE(screen.last_list.empty());
  // The same for a typed pattern that matches only the subdirectory.
  EXPECT_EQ(Choose({key::kEsc}, "", {"C:\\DATA\\*.XYZ", "C:\\DATA\\NEW"}), "C:\\DATA\\NEW.QSF");
  EXPECT_EQ(screen.shown.back(), "edit C:\\DATA\\");
  EXPECT_EQ(screen.last_list, (std::vector<std::string>{"A.QSF", "B.QSF", "\\SUB\\"}));
}

}  // namespace
}  // namespace sheetrun::files
