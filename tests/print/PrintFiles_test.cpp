// Print files and printer output byte for byte, for the layouts where printing goes wrong most
// easily: margins with headers and footers and their page numbers, page breaks, strips with
// border rows and columns, control rows, bold runs and setup codes, double spacing, line ends,
// and the margins and borders that leave no line for the range.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "print/PrintRun.h"

namespace sheetrun::print_test {
namespace {

constexpr char kPrintToFile[] = "/PFOUT~GQ";  // Print File OUT.PRN, Go, Quit

TEST_F(PrintRun, HeaderAndFooterCarryThePageNumberWithinTheMarginsAcrossAPageBreak) {
  Make(
      "A1: 'Alpha\nA2: 'Beta\nA3: |::\nA4: 'Gamma\n"
      "set print-range = A1..A4\nset print-left-margin = 2\nset print-right-margin = 20\n"
      "set print-top-margin = 1\nset print-bottom-margin = 1\nset print-page-length = 12\n"
      "set print-header = \"Page #||End\"\nset print-footer = \"|-#-\"\n"
      "set print-line-feed = yes\n");
  Run(kPrintToFile);
  // Header on line 2, body from line 5, footer on line 11 of the 12, centred in the 18
  // positions between the margins; the last page is not ejected.
  const std::string expected = Blank(1) + Lines({"  Page 1         End"}) + Blank(2) +
                               Lines({"  Alpha", "  Beta"}) + Blank(4) + Lines({"          -1-"}) +
                               Blank(1) + Blank(1) + Lines({"  Page 2         End"}) + Blank(2) +
                               Lines({"  Gamma"});
  EXPECT_EQ(Bytes("out.prn"), expected);
}

TEST_F(PrintRun, ColumnsBeyondTheRightMarginPrintInStripsEachOnANewPageWithItsBorders) {
  Make(
      "A1: 'Name\nB1: 'Jan\nC1: 'Feb\nD1: 'Mar\nE1: 'Apr\nF1: 'May\n"
      "A2: 'Rent\nB2: 1\nC2: 2\nD2: 3\nE2: 4\nF2: 5\n"
      "A3: 'Food\nB3: 6\nC3: 7\nD3: 8\nE3: 9\nF3: 10\n"
      "set print-range = B2..F3\nset print-borders = A1..A1\nset print-left-margin = 0\n"
      "set print-right-margin = 30\nset print-top-margin = 0\nset print-bottom-margin = 0\n"
      "set print-page-length = 10\nset print-line-feed = yes\n");
  Run(kPrintToFile);
  auto page = [](const std::string& months, const std::string& rent, const std::string& food) {
    return Blank(3) + Lines({"Name     " + months, "Rent     " + rent, "Food     " + food});
  };
  // Each page: the empty header and two blank lines, the border row, two rows; the next strip
  // ends the page first (three blank lines and the empty footer on line 10).
  const std::string expected = page("Jan      Feb", "       1        2", "       6        7") +
                               Blank(4) +
                               page("Mar      Apr", "       3        4", "       8        9") +
                               Blank(4) + page("May", "       5", "      10");
  EXPECT_EQ(Bytes("out.prn"), expected);
}

TEST_F(PrintRun, AControlRowAtTheEndOfAStripLeavesTheNextStripToFollow) {
  Make(
      "A1: 'One\nB1: 'Two\nC1: 'Three\nA2: |hidden row\nset print-range = A1..C2\n"
      "set print-left-margin = 0\nset print-right-margin = 20\nset print-unformatted = yes\n"
      "set print-page-length = 4\nset print-line-feed = yes\n");
  Run(kPrintToFile);
  // The second strip starts a new page: the rest of the first page is blank lines.
  EXPECT_EQ(Bytes("out.prn"), Lines({"One      Two"}) + Blank(3) + Lines({"Three"}));
}

TEST_F(PrintRun, PageWaitsForEnterWhenPaperIsLoadedByHandAndOtherKeysOnlyBeep) {
  Make("A1: 'x\nset print-wait = yes\nset print-page-length = 10\nset print-line-feed = yes\n");
  // Page ejects an empty page (its empty footer on line 8), then waits: X beeps, Enter goes on.
  const std::vector<std::string> screen = Run("/PFOUT~PX~Q");
  EXPECT_EQ(Bytes("out.prn"), Blank(10));
  EXPECT_FALSE(Shows(screen, "Press ENTER When Paper is Loaded"));
}

TEST_F(PrintRun, AnExistingPrintFileIsReplacedWholeOrKeptWhenCancelled) {
  Make(
      "A1: 'New\nset print-range = A1..A1\nset print-unformatted = yes\n"
      "set print-left-margin = 0\n");
  { std::ofstream(scratch / "out.prn") << "an old report that is longer than the new one\r\n"; }
  Run("/PFOUT~C");  // menu 75: Cancel
  EXPECT_EQ(Bytes("out.prn"), "an old report that is longer than the new one\r\n");
  Run("/PFOUT~RGQ");  // Replace
  EXPECT_EQ(Bytes("out.prn"), "New\r");
  Run("/PFOUT~BGQ");  // Backup: the old file keeps its text under the BAK name
  EXPECT_EQ(Bytes("out.bak"), "New\r");
  EXPECT_EQ(Bytes("out.prn"), "New\r");
}

TEST_F(PrintRun, ControlRowsSetupCodesAndBoldRunsReachThePrinterButNotAPrintFile) {
  Make(
      "A1: 'Item\nB1: 5\nC1: 7\nA2: ||\\027E\nA3: |skip me\nA4: 'End\nunprotect B1\n"
      "set printer = \"LPT1:\"\nset print-setup = \"\\\\027@\"\n"
      "set print-bold-on = \"<\"\nset print-bold-off = \">\"\nset print-range = A1..C4\n"
      "set print-unformatted = yes\nset print-left-margin = 0\nset print-line-feed = yes\n");
  Run("/PPGQ", {"--printer-file", "LPT1=lpt1.txt"});
  // The bold run is the unprotected B1, closed where the protected C1 begins; a "|" row with
  // "|\027E" sends ESC E and prints nothing; a "|" row with other text is left out.
  EXPECT_EQ(Bytes("lpt1.txt"), "\x1b@" + Lines({"Item     <       5 >       7"}) +
                                   "\x1b"
                                   "E" +
                                   Lines({"End"}));
  Run(kPrintToFile);
  EXPECT_EQ(Bytes("out.prn"), Lines({"Item            5        7"}) +
                                  "\x1b"
                                  "E" +
                                  Lines({"End"}));
}

TEST_F(PrintRun, DoubleSpacingDoublesBodyRowsOnlyAndLinesEndWithAReturnAloneWithoutLineFeed) {
  Make(
      "A1: 'One\nA2: 'Two\nset print-range = A1..A2\nset print-left-margin = 0\n"
      "set print-top-margin = 0\nset print-bottom-margin = 0\nset print-page-length = 20\n"
      "set print-double-space = yes\n");
  Run(kPrintToFile);
  EXPECT_EQ(Bytes("out.prn"), "\r\r\rOne\r\nTwo\r\n");
}

TEST_F(PrintRun, MarginsThatLeaveOneBodyLinePrintARowAPageAndTighterOnesAreRefused) {
  const std::string rows =
      "A1: 'One\nA2: 'Two\nset print-range = A1..A2\nset print-left-margin = 0\n"
      "set print-page-length = 20\nset print-bottom-margin = 7\nset print-line-feed = yes\n";
  Make(rows + "set print-top-margin = 7\n");
  EXPECT_TRUE(Shows(Run("/PFOUT~G"), "Top and Bottom Margins too big"));
  EXPECT_EQ(Bytes("out.prn"), "");

  Make(rows + "set print-top-margin = 6\n");
  Run(kPrintToFile);
  // Header on line 7, the one body line on line 10, footer on line 13, the page ends on 20; the
  // row that fills the last page ends it too.
  auto page = [](const std::string& row) {
    return Blank(6) + Blank(1) + Blank(2) + Lines({row}) + Blank(2) + Blank(1) + Blank(7);
  };
  EXPECT_EQ(Bytes("out.prn"), page("One") + page("Two"));
}

TEST_F(PrintRun, GoIsRefusedWhenBorderRowsFillThePageOrTheMarginsCross) {
  const std::string rows = "A1: 'Head\nA2: 'Row\nset print-range = A2..A2\n";
  Make(rows +
       "set print-borders = A1..A1\nset print-page-length = 20\nset print-top-margin = 6\n"
       "set print-bottom-margin = 7\n");
  EXPECT_TRUE(Shows(Run("/PFOUT~G"), "Border rows leave no line on the page"));
  Make(rows + "set print-left-margin = 50\nset print-right-margin = 40\n");
  EXPECT_TRUE(Shows(Run("/PFOUT~G"), "Left Margin must be less than Right Margin"));
  EXPECT_EQ(Bytes("out.prn"), "");
}

TEST_F(PrintRun, DeviceTextsOpenDosDevicesAndAFileUnderTheNameIsAddedToNotOverwritten) {
  const std::string body =
      "A1: 'Hello\nset print-range = A1..A1\nset print-unformatted = yes\n"
      "set print-left-margin = 0\nset print-line-feed = yes\n";
  Make(body + "set printer = \"LPT3\"\n");
  Run("/PPGQ", {"--printer-file", "LPT3=lpt3.txt"});
  EXPECT_EQ(Bytes("lpt3.txt"), "Hello\r\n");

  Make(body + "set printer = \"NOSUCH.TXT\"\n");
  EXPECT_TRUE(Shows(Run("/PP"), "Printer error"));

  { std::ofstream(scratch / "exist.txt") << "an old first line that is longer\r\n"; }
  Make(body + "set printer = \"EXIST.TXT\"\n");
  Run("/PPGQ");
  EXPECT_EQ(Bytes("exist.txt"), "an old first line that is longer\r\nHello\r\n");
}

TEST_F(PrintRun, TheDemoPrintsItsBudgetWithItsHeaderAndTheValuesTyped) {
  std::ifstream demo(std::string(SHEETRUN_SOURCE_DIR) + "/examples/demo.src");
  Make(std::string(std::istreambuf_iterator<char>(demo), std::istreambuf_iterator<char>()));
  Run("{DOWN 3}{RIGHT}2500~/PFBUDGET~GQ");
  const std::string report = Bytes("budget.prn");
  // The header fills the 72 positions between the margins; the typed salary is in the total.
  EXPECT_NE(report.find("    Household budget" + std::string(50, ' ') + "Page 1\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("    Total income        $2,500.00\r\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace sheetrun::print_test
