// Help in whole runs over the memory host, with help files made from their text as sheetmk makes
// them: the box over the worksheet and the screen put back, links, pages, the contexts of READY,
// menus and prompts and the application's own, where the file is looked for, and a file that is
// missing or damaged.
#include <gtest/gtest.h>

#include <string>

#include "app/MemoryRun.h"
#include "maker/HelpSource.h"

namespace sheetrun::app {
namespace {

// The help file is named without a directory, which leaves the search for it to the run: most
// tests put it in C:\, and one puts it beside the program or on PATH.
constexpr const char* kSource = "set help-file = \"BUDGET.HLP\"\nA1: 'Budget\ninput B2..B3\n";
// Without a help-file setting the run starts with no message even when no help file exists, and F1
// gives a single bell. The same start from kSource gives two, one of them for the message.
constexpr const char* kNoHelpSource = "A1: 'Budget\n";

// Runs the text through the maker's own reader and writer, so the tests follow any change of the
// file format. A mistake in the text fails the test but does not stop it. The bytes come back as a
// string because that is how the runs take their files.
std::string HelpBytes(const std::string& text) {
  maker::HelpPages pages;
  maker::SourceError error;
  EXPECT_TRUE(maker::ReadHelpSource(text, pages, error)) << error.message;
  const std::vector<uint8_t> bytes = maker::WriteHelpFile(pages);
  return std::string(bytes.begin(), bytes.end());
}

// Page 1 with two links, page 2 linking back, page 3 empty, page 4 without links, and the
// Worksheet menu's page 34.
std::string Pages() {
  std::string text =
      "page 1\nIndex\nlink 2: Income\nlink 4: Printing\n"
      "page 2\nType your income.\nlink 1: Back to the index\n"
      "page 4\nPrinting has no links.\n";
  text += "page 34\nThe Worksheet menu\n";
  return text;
}

// Four blanks, then a border 66 columns wide. Each border character takes three bytes in UTF-8, so
// a single char cannot be repeated and a loop builds the 64 middle ones.
const std::string kBoxTop = "    \xE2\x95\x94" + [] {
  std::string s;
  for (int i = 0; i < 64; ++i) s += "\xE2\x95\x90";
  return s;
}() + "\xE2\x95\x97";

// The padding counts bytes, so the text must be ASCII and at most 64 characters long; anything
// longer is cut. The result is 4 + 3 + 64 + 3 = 74 bytes for 70 columns.
std::string BoxLine(const std::string& text) {
  std::string inner = text;
  inner.resize(64, ' ');
  return "    \xE2\x95\x91" + inner + "\xE2\x95\x91";
}

class HelpRun : public ::testing::Test {
 protected:
  // Both programs are made once for the suite and shared by its tests, which is why the pointers
  // are static.
  static void SetUpTestSuite() {
    made_ = new testing::MadeProgram(testing::MadeProgram::Of(kSource));
    plain_ = new testing::MadeProgram(testing::MadeProgram::Of(kNoHelpSource));
  }
  static void TearDownTestSuite() {
    delete made_;
    delete plain_;
  }
  // A fatal failure here keeps the test body from running, so a program that could not be made
  // shows the maker's error instead of a row of wrong screens.
  void SetUp() override {
    ASSERT_EQ(made_->error, "");
    ASSERT_EQ(plain_->error, "");
  }
  // A null program means the one with help, and the tail is the command line the run gets. The
  // finished run is returned so that its last screen and its host can still be read.
  std::unique_ptr<testing::MemoryRun> Run(std::string_view keys,
                                          std::map<std::string, std::string> files,
                                          const testing::MadeProgram* made = nullptr,
                                          std::string_view tail = "APP") {
    auto run = std::make_unique<testing::MemoryRun>(made ? *made : *made_, keys, files);
    run->Run(tail);
    return run;
  }
  std::unique_ptr<testing::MemoryRun> Run(std::string_view keys) {
    return Run(keys, {{"C:\\BUDGET.HLP", HelpBytes(Pages())}});
  }
  // Counts every tone whatever its pitch, so a test that expects 0 also rules out other sounds.
  static int Bells(const testing::MemoryRun& run) {
    return static_cast<int>(run.host->Sound().Tones().size());
  }

  static testing::MadeProgram* made_;
  static testing::MadeProgram* plain_;
};
testing::MadeProgram* HelpRun::made_ = nullptr;
testing::MadeProgram* HelpRun::plain_ = nullptr;

TEST_F(HelpRun, F1ShowsTheFirstPageInItsBoxAndEscPutsTheScreenBack) {
  // The keys end with the box still open, so the final screen shows it. No Esc may follow in a
  // test that looks at the page.
  auto shown = Run("{F1}");
  EXPECT_EQ(shown->Row(3), kBoxTop);
  // The box ends at column 70, so the worksheet's column letter H, at column 72, stays in sight
  // beside it.
  EXPECT_EQ(shown->Row(4), BoxLine("Index") + " H");
  EXPECT_EQ(shown->Row(5).substr(0, 4), "1   ");
  EXPECT_EQ(shown->Row(5).substr(4), BoxLine("Income").substr(4));
  // Plain, selected link, link, in the three help colours.
  const program::SettingsBlock& s = shown->Worksheet().Loaded().settings;
  // Gives colour n of the program's own table as two hex digits, the form Attributes returns; 0x1F
  // would be "1F". Reading the table keeps the test free of fixed colours.
  auto slot = [&](int n) {
    char hex[3];
    std::snprintf(
        hex, sizeof hex, "%02X",
        s.ColourTableBytes(program::settings_offset::kColourColours)[static_cast<size_t>(n)]);
    return std::string(hex);
  };
  // Column 6 is the first one inside the border. Row 4 is plain text, row 5 the first link,
  // selected as the page opens, and row 6 the second link.
  EXPECT_EQ(shown->Attributes(4, 6, 1), slot(19));
  EXPECT_EQ(shown->Attributes(5, 6, 1), slot(21));
  EXPECT_EQ(shown->Attributes(6, 6, 1), slot(20));

  // A run without keys gives the screen to compare with. The colours are compared too, since a box
  // removed by text alone would leave its own colours behind.
  auto before = Run("");
  auto after = Run("{F1}{ESC}");
  EXPECT_EQ(after->screen.text_rows, before->screen.text_rows);
  EXPECT_EQ(after->screen.attribute_rows, before->screen.attribute_rows);
  EXPECT_EQ(Bells(*after), 0);
}

TEST_F(HelpRun, LinksAndPages) {
  // The first line tells which page is left showing, and the bells count the refused keys. In
  // {F1}{DOWN}~{UP}{DOWN} the first Down selects the second link and Enter opens page 4; Up and
  // Down then beep once each, as that page has no link to move to.
  struct Case {
    std::string keys;
    std::string first_line;
    int bells;
  } cases[] = {
      {"{F1}~", "Type your income.", 0},             // the selected link
      {"{F1}{DOWN}~", "Printing has no links.", 0},  // the next link line
      {"{F1}{END}~~", "Printing has no links.", 0},  // page 4 has no link: Enter does nothing
      {"{F1}{DOWN}~{UP}{DOWN}", "Printing has no links.", 2},
      {"{F1}{DOWN}{DOWN}", "Index", 1},              // no link below the last
      {"{F1}{PGUP}", "Index", 1},                    // before page 1
      {"{F1}{PGDN}{PGDN}", "Type your income.", 1},  // page 3 is empty
      {"{F1}~~", "Index", 0},                        // page 2's link back
      {"{F1}x", "Index", 1},
  };
  for (const Case& c : cases) {
    auto run = Run(c.keys);
    EXPECT_EQ(run->Row(4), BoxLine(c.first_line) + " H") << c.keys;
    EXPECT_EQ(Bells(*run), c.bells) << c.keys;
  }
  auto last = Run("{F1}{DOWN}~{PGDN}");
  EXPECT_EQ(last->Row(4), BoxLine("Printing has no links.") + " H") << "page 5 is beyond the last";
}

TEST_F(HelpRun, F1InAMenuOpensTheMenusPageAndTheMenuGoesOn) {
  auto shown = Run("/W{F1}");
  EXPECT_EQ(shown->Row(4), BoxLine("The Worksheet menu") + " H");
  auto after = Run("/W{F1}{ESC}G");
  EXPECT_EQ(after->Row(2).substr(0, 21), "/WG: Format ColWidth ");
  // The second F1 must not open another box over the first. If it did, the two Escs would only
  // close the two boxes and the menu line would still be that of /W.
  auto inner = Run("/W{F1}{F1}{ESC}{ESC}");
  EXPECT_EQ(inner->Row(2).substr(0, 13), "/: Worksheet ")
      << "one viewer: the second Esc left the Worksheet menu";
}

TEST_F(HelpRun, F1AtAPromptAndTheAnswerGoesOn) {
  // Esc has to end the help alone. If the prompt saw it as well, the 12 would not arrive as the
  // width of column A, which has index 0.
  auto run = Run("/WCS{F1}{ESC}12~");
  EXPECT_EQ(run->Worksheet().Display().columns.column_width[0], 12);
  EXPECT_EQ(Bells(*run), 0);
}

TEST_F(HelpRun, TheApplicationsTopicComesBeforeTheMenusPage) {
  struct Case {
    std::string keys;
    int topic;  // what the application's help context or table gives
    std::string line;
  } cases[] = {
      {"{F1}", 4, "Printing has no links."},
      {"/W{F1}", 2, "Type your income."},
      {"/W{F1}", 0, "The Worksheet menu"},
      {"{F1}", 0, "Index"},
  };
  for (const Case& c : cases) {
    testing::MemoryRun run(*made_, c.keys, {{"C:\\BUDGET.HLP", HelpBytes(Pages())}});
    // The topic function has to be set after the run is built and before it starts, so this test
    // cannot use the fixture's Run. Topic 0 means the application has none, and the page of the
    // menu or the index is shown.
    run.Worksheet().Settings().SetApplicationHelpTopic([&c] { return c.topic; });
    run.Run();
    // 70 bytes are the four blanks, the left border and 63 of the 64 inner columns, which leaves
    // the right border and whatever lies beyond it out of the comparison.
    EXPECT_EQ(run.Row(4).substr(0, 70), BoxLine(c.line).substr(0, 70)) << c.keys << c.topic;
  }
}

TEST_F(HelpRun, TheFileIsFoundBesideTheProgramAndAlongPath) {
  auto beside = Run(
      "{F1}", {{"C:\\APPS\\APP.OVR", made_->program}, {"C:\\APPS\\BUDGET.HLP", HelpBytes(Pages())}},
      nullptr, "C:\\APPS\\APP");
  EXPECT_EQ(beside->Row(4), BoxLine("Index") + " H");

  testing::MemoryRun along(*made_, "{F1}", {{"C:\\TOOLS\\BUDGET.HLP", HelpBytes(Pages())}});
  // PATH is set before the run starts. Its first directory has no help file, so the search must go
  // on to the second.
  along.host->Env().Set("PATH", "C:\\BIN;C:\\TOOLS");
  along.Run();
  EXPECT_EQ(along.Row(4), BoxLine("Index") + " H");
}

TEST_F(HelpRun, AMissingOrDamagedHelpFileIsToldOnceAndF1OnlyBeeps) {
  auto missing = Run("", {});
  EXPECT_EQ(missing->Row(1), "Help File Not Found");
  // Enter clears the message, so the cell is back on the first row, and F1 after it may only beep.
  auto later = Run("~{F1}", {});
  EXPECT_EQ(later->Row(1), "A1:  (F) 'Budget");
  EXPECT_EQ(Bells(*later), 2) << "the message's bell and F1's";

  std::string damaged = HelpBytes(Pages());
  // Two bytes off the end make the file too short. It is still found, so the message names it with
  // its full path instead of saying that it is missing.
  damaged.resize(damaged.size() - 2);
  auto bad = Run("", {{"C:\\BUDGET.HLP", damaged}});
  EXPECT_EQ(bad->Row(1), "Not a valid input file: C:\\BUDGET.HLP");
  auto bad_later = Run("~{F1}", {{"C:\\BUDGET.HLP", damaged}});
  EXPECT_EQ(Bells(*bad_later), 2);
  EXPECT_EQ(bad_later->Row(3), "") << "no box";

  auto none = Run("{F1}", {}, plain_);
  EXPECT_EQ(none->Row(1), "A1:  (F) 'Budget");
  EXPECT_EQ(Bells(*none), 1);
}

}  // namespace
}  // namespace sheetrun::app
