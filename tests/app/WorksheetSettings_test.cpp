// The Worksheet menu's settings in whole runs over the memory host: column widths with their
// stepping prompt, the global width, the iteration limit, the international defaults and the
// bell, Worksheet Erase, and the Status screen against the cell store.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/MemoryRun.h"
#include "commands/StatusScreen.h"
#include "entry/EntryValue.h"
#include "program/StateImage.h"

namespace sheetrun::app {
namespace {

namespace st = program::state_offset;

// B2, B3 and B4 carry a punctuated, a currency and a date format, so one international setting can
// be seen in each. They are also the input cells that Erase clears, while A5 is a fixed label it
// must leave.
constexpr const char* kSource = R"(A1: 'Settings
A2: 'Amount
input B2..B4 underline
format B2 ,2
format B3 C2
format B4 D4
A5: 'Fixed
)";

// The column header line with each column at the global width of 9.
const char* const kLetters =
    "        A        B        C        D        E        F        G        H";

class WorksheetSettingsRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    made_ = new testing::MadeProgram(testing::MadeProgram::Of(kSource));
  }
  static void TearDownTestSuite() { delete made_; }
  void SetUp() override { ASSERT_EQ(made_->error, ""); }

  // Only builds the run; the test must call Run() on it before looking at the screen or the state.
  // Host options are passed on for tests that need other hardware, such as expanded memory.
  std::unique_ptr<testing::MemoryRun> Run(std::string_view keys,
                                          host::MemoryHostOptions host_options = {}) {
    auto run = std::make_unique<testing::MemoryRun>(
        *made_, keys, std::map<std::string, std::string>{}, host_options);
    return run;
  }
  static int Bells(const testing::MemoryRun& run) {
    return static_cast<int>(run.host->Sound().Tones().size());
  }
  // The cells as text, one line each with address, kind, state and value, such as
  // "B2,integer,plain,5".
  static std::string Cells(testing::MemoryRun& run) {
    std::ostringstream out;
    run.runtime->WriteCells(out);
    return out.str();
  }

  static testing::MadeProgram* made_;
};
testing::MadeProgram* WorksheetSettingsRun::made_ = nullptr;

TEST_F(WorksheetSettingsRun, RightAtTheWidthPromptWidensTheColumnAtOnceAndEscPutsItBack) {
  // Each Right adds one to the offered width, 9 + 3 = 12, and the sheet is redrawn while the
  // prompt is still open. The letter A moves one place to stay centred, and B moves three, from
  // offset 17 to 20.
  auto open = Run("/WCS{RIGHT 3}");
  open->Run();
  EXPECT_EQ(open->Row(2), "Enter column width (0-240)");
  EXPECT_EQ(open->Row(3), "12");
  EXPECT_EQ(open->Row(4),
            "         A          B        C        D        E        F        G        H");
  auto escaped = Run("/WCS{RIGHT 3}{ESC}{ESC}{ESC}{ESC}");
  escaped->Run();
  EXPECT_EQ(escaped->Row(4), kLetters);
  // Zero means that the column has no width of its own and follows the global one, so Esc has to
  // restore the zero and not write a 9.
  EXPECT_EQ(escaped->Worksheet().Loaded().state.Byte(st::kColumnWidths), 0);
}

TEST_F(WorksheetSettingsRun, WidthsOutsideOneTo240BeepAndTheBoundIsOffered) {
  auto run = Run("/WCS0~");
  run->Run();
  EXPECT_EQ(run->Row(3), "1");
  EXPECT_EQ(Bells(*run), 1);
  // 300 is refused and 240 offered in its place; the second Enter accepts that offer.
  auto wide = Run("/WCS300~~");
  wide->Run();
  EXPECT_EQ(wide->Worksheet().Display().columns.column_width[0], 240);
  // A width above 127 is kept whole in the worksheet state.
  const program::StateImage& state = wide->Worksheet().Loaded().state;
  // The width is split in the state: 240 = 128 + 112, so the low seven bits hold 112 and the
  // eighth bit is kept apart, in bit 0 of the high-bit bytes for column A.
  EXPECT_EQ(state.Byte(st::kColumnWidths) & 0x7F, 240 - 128);
  EXPECT_EQ(state.Byte(st::kColumnWidthHighBits) & 1, 1);
}

TEST_F(WorksheetSettingsRun, ColumnRangeAndResetWidth) {
  // The range runs from A to C and is set to 15; the pointer then moves to B, where the reset
  // touches that column alone.
  auto run = Run("/WCCS.{RIGHT 2}~15~{RIGHT}/WCR");
  run->Run();
  const screen::WorksheetColumns& columns = run->Worksheet().Display().columns;
  EXPECT_EQ(columns.column_width[0], 15);
  EXPECT_EQ(columns.column_width[1], 0) << "B went back to the global width";
  EXPECT_EQ(columns.column_width[2], 15);
  // The second window's widths start 256 bytes after the first's, and 2 is column C counted from
  // zero.
  EXPECT_EQ(run->Worksheet().Loaded().state.Byte(st::kColumnWidths + 256 + 2), 15)
      << "both windows' widths in the state";
}

TEST_F(WorksheetSettingsRun, GlobalColumnWidthIsTheWindowsWidth) {
  auto run = Run("/WGC{RIGHT}~");
  run->Run();
  // At width 10 seven columns fill 4 + 70 of the 80 screen columns, so H no longer fits.
  EXPECT_EQ(run->Row(4), "        A         B         C         D         E         F         G");
  EXPECT_EQ(run->Worksheet().Loaded().state.Word(st::kGlobalColumnWidth), 10);
}

TEST_F(WorksheetSettingsRun, IterationLimitRange) {
  struct Case {
    std::string keys;
    int count;
    int bells;
  } cases[] = {{"/WGRI1~", 1, 0}, {"/WGRI50~", 50, 0}, {"/WGRI51~~", 50, 1}};
  // The limits 1 and 50 are accepted silently. 51 beeps and offers 50, which the second Enter
  // takes. The engine and the state are both checked, since a limit kept in only one of them would
  // not last or not act.
  for (const Case& c : cases) {
    auto run = Run(c.keys);
    run->Run();
    EXPECT_EQ(run->Worksheet().Engine().Recalc().IterationCount(), c.count) << c.keys;
    EXPECT_EQ(run->Worksheet().Loaded().state.Word(st::kIterationCount), c.count) << c.keys;
    EXPECT_EQ(Bells(*run), c.bells) << c.keys;
  }
}

TEST_F(WorksheetSettingsRun, InternationalSettingsShowInTheCellsAndTheTypedNumbers) {
  struct Case {
    std::string keys;  // the settings, back to READY, then an entry
    int row;
    std::string shown;
  } cases[] = {
      {"/WGDOIPD{ESC 6}{DOWN}{RIGHT}1234,5~", 2, "2   Amount   1.234,50"},
      {"/WGDOICF~S{ESC 6}{DOWN 2}{RIGHT}12.5~", 3, "3              12.50F"},
      {"/WGDOIDD{ESC 6}{DOWN 3}{RIGHT}@DATE(99,12,31)~", 4, "4            99-12-31"},
      {"/WGDOINS{ESC 6}{DOWN}{RIGHT}-5~", 2, "2   Amount      -5.00"},
      {"{DOWN}{RIGHT}-5~", 2, "2   Amount      (5.00)"},
  };
  // The column headers take screen row 4, so worksheet row r is on screen row 4 + r. The last case
  // changes no setting and shows the default parentheses that the minus sign replaces in the case
  // before it.
  for (const Case& c : cases) {
    auto run = Run(c.keys);
    run->Run();
    EXPECT_EQ(run->Row(4 + c.row), c.shown) << c.keys;
  }
  auto run = Run("/WGDOIPD");
  run->Run();
  EXPECT_EQ(run->Worksheet().Settings().ArgumentSeparator(), ';');
  // The slot holds the decimal character, the argument separator and the thousands character, in
  // that order.
  EXPECT_EQ(run->Worksheet().Loaded().strings.Slot(program::StringSlots::kPunctuation), ",;.");
}

TEST_F(WorksheetSettingsRun, TheBellCanBeSwitchedOff) {
  auto run = Run("/WGDOBN{ESC 3}{LEFT 2}");
  run->Run();
  EXPECT_EQ(run->Worksheet().Loaded().state.Word(st::kBellOff), -1);
  // The Left at column A after the bell went off made no sound.
  EXPECT_EQ(Bells(*run), 0);
  // The same key with the bell left on does sound, so the silence above comes from the setting.
  auto on = Run("{LEFT}");
  on->Run();
  EXPECT_EQ(Bells(*on), 1);
}

TEST_F(WorksheetSettingsRun, EraseClearsTheInputCellsAndNothingElse) {
  // N is the counterpart that must leave the entries alone. After Y the cells still exist with a
  // number or label kind but are blank, and B2 shows its underline again.
  for (const std::string answer : {"Y", "N"}) {
    auto run = Run("{DOWN}{RIGHT}5~{DOWN}abc~/WE" + answer);
    // Through the run's own cell-erase routine, the range commands'.
    run->Run();
    const std::string cells = Cells(*run);
    if (answer == "Y") {
      EXPECT_NE(cells.find("B2,number,blank"), std::string::npos) << cells;
      EXPECT_NE(cells.find("B3,label,blank"), std::string::npos) << cells;
      EXPECT_EQ(run->Row(6), "2   Amount   ________");
    } else {
      EXPECT_NE(cells.find("B2,integer,plain,5"), std::string::npos) << cells;
    }
    EXPECT_NE(cells.find("A5,fixed-label,plain,Fixed"), std::string::npos) << cells;
  }
}

TEST_F(WorksheetSettingsRun, TheStatusScreenShowsTheStoresFigures) {
  host::MemoryHostOptions with_ems;
  with_ems.ems_pages = 8;
  auto run = Run("/WS", with_ems);
  run->Run();
  // The expected figures are read from the store after the run instead of being fixed numbers, so
  // the test follows whatever the store has in use.
  const commands::MemoryFigures f =
      commands::FiguresOf(run->Worksheet().Store().Memory(), run->host->Files());
  auto figure = [](const commands::MemoryFigure& m) {
    return std::to_string(m.free) + " of " + std::to_string(m.total) + " Bytes (" +
           std::to_string(m.PercentFree()) + "%)";
  };
  EXPECT_EQ(run->Row(1), "Available Memory:");
  EXPECT_EQ(run->Row(2), "   Conventional.... " + figure(f.conventional));
  EXPECT_EQ(run->Row(3), "   Expanded........ " + figure(f.expanded));
  EXPECT_EQ(run->Row(4), "   Virtual......... " + figure(f.disk));
  EXPECT_EQ(run->Row(6), "Math Co-processor   Yes");
  EXPECT_EQ(run->Row(9), "   Method.......... Automatic");
  EXPECT_EQ(run->Row(11), "   Iterations...... 1");
  EXPECT_EQ(run->Row(13), "Circular Reference: (None)");
  EXPECT_EQ(run->Row(16), "   Label Prefix.... '");
  EXPECT_EQ(run->Row(17), "   Column Width.... 9");
  EXPECT_EQ(run->Row(18), "   Zero Suppression Off");
  EXPECT_EQ(run->Row(19), "   Protection...... Off");
  // The memory host's budget and pages, as the store uses them.
  const cells::VirtualMemory& vm = run->Worksheet().Store().Memory();
  // The rows above only prove that the screen prints what FiguresOf returns; these checks tie
  // those figures to the store itself, with expanded memory counted in pages of 16384 bytes. The
  // last one makes sure that there was expanded memory to count.
  EXPECT_EQ(f.conventional.total,
            static_cast<uint64_t>(vm.ConventionalHeldBytes() + vm.ConventionalFreeBytes()));
  EXPECT_EQ(f.expanded.total, static_cast<uint64_t>(vm.UsableEmsPages()) * 16384);
  EXPECT_GT(vm.UsableEmsPages(), 0);
}

TEST(MemoryFigures, NothingDividesByZeroAndMissingKindsSayNone) {
  // A total of zero must give 0 percent instead of a division by zero. The second figure has
  // amounts far beyond 32 bits.
  commands::MemoryFigure empty{true, 0, 0};
  EXPECT_EQ(empty.PercentFree(), 0u);
  commands::MemoryFigure big{true, uint64_t{3} << 40, uint64_t{4} << 40};
  EXPECT_EQ(big.PercentFree(), 75u) << "64-bit amounts";
}

}  // namespace
}  // namespace sheetrun::app
