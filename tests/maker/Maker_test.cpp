/*
 * Makes worksheet programs from source text and checks the result field by field, by its error
 * messages and by its bytes. Most of the path runs in memory: a text is read, built into a program
 * section, written, then located from the end of the bytes and read back. The listing tests turn
 * that section into text again and make it a second time, and equal bytes show that nothing was
 * lost. The tests of the command itself work on real files under the temporary directory, with
 * names that hold the process id. Cells are looked up by column and row, where columns above the
 * worksheet's own hold records such as formulas, links and names.
 */
#include "maker/Maker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/WorksheetFormat.h"
#include "formula/LinkEntry.h"
#include "maker/AppSource.h"
#include "maker/DefaultMenus.h"
#include "maker/Lister.h"
#include "maker/ProgramBuilder.h"
#include "program/BuildSettings.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/OvrTrailer.h"
#include "program/ProgramCells.h"
#include "program/ProgramSectionReader.h"
#include "program/ProgramSectionWriter.h"

namespace sheetrun::maker {
namespace {

using Bytes = std::vector<uint8_t>;
namespace so = program::settings_offset;
namespace st = program::state_offset;

// The file and the test share one byte buffer, so what is written through file can be read from
// bytes after a Flush. The order of the fields matters: bytes must exist before file is
// initialised from it.
struct Memory {
  std::shared_ptr<Bytes> bytes = std::make_shared<Bytes>();
  program::CodecFile file{std::make_unique<program::CodecMemoryFile>(bytes)};
};

// Makes the source, writes the section and reads it back from the bytes.
program::ProgramSection MakeAndRead(std::string_view text, bool standalone = false,
                                    Bytes* written = nullptr) {
  AppSource source;
  SourceError error;
  BuiltProgram built;
  // These are EXPECT checks because the function returns a value, and gtest's ASSERT macros need a
  // void function. A failure is reported with its source line and the function still goes on.
  EXPECT_TRUE(ReadSource(text, source, error)) << error.line << ": " << error.message;
  EXPECT_TRUE(BuildProgram(source, standalone, built, error))
      << error.line << ": " << error.message;
  Memory m;
  program::WriteProgramSection(m.file, built.section);
  m.file.Flush();
  // The copy is taken after the flush and before anything is read back, so callers compare exactly
  // what the writer put out.
  if (written) *written = *m.bytes;
  // LocateSection looks for a section that ends at the file's current position, so the file must
  // stand at its end first.
  m.file.Seek(m.file.Size());
  program::LocatedSection at;
  program::ProgramSection back;
  EXPECT_TRUE(program::LocateSection(m.file, program::SectionKind::kProgram, at));
  EXPECT_TRUE(program::ReadProgramSection(m.file, at, back));
  return back;
}

// Gives the first cell with this column and row, or null when there is none. The pointer leads
// into the caller's vector and holds only until that vector is changed.
const program::ProgramCell* CellAt(const std::vector<program::ProgramCell>& cells, int column,
                                   int row) {
  for (const auto& c : cells)
    if (c.column == column && c.row == row) return &c;
  return nullptr;
}

constexpr const char* kSource = R"(# a test application
set interface = boxes
set start-mode = pause
set printer = "LPT2:"
set help-file = "SHOP.HLP"
set colours-mono = 07 0F 70 70 70 07 07 07 07 70 0F 70 07 07 0F 01 70 07 70 07 0F 70 07 11
set recalculation = manual
set label-prefix = "^"
set print-header = "Page #"
set zero-label = "-"
screen 1: {2}Shop
screen 25: last line   
width B 14
hide-column D
A1: Heading
A2: 'Left
A3: "Right
A4: \-
B1: +C1*2
C1: +D1+1
D1: 41
B3: 12.5
input B5..B6 periods
format B1..B3 F2
format B5 D1
typeover B1
unprotect A2
name TOTAL B1
name ITEMS B5..B6
menu remove 5.11
)";

TEST(Maker, SourceReadsBackFieldForField) {
  program::ProgramSection p = MakeAndRead(kSource);
  EXPECT_EQ(p.settings.Word(so::kInterfaceStyle), -1);
  EXPECT_EQ(p.settings.Word(so::kStartMode), 2);
  EXPECT_EQ(p.settings.PrinterDevice(), "LPT2:");
  EXPECT_EQ(p.settings.HelpFileName(), "SHOP.HLP");
  // The source line gives 24 bytes, so index 23 is the last one. Finding 0x11 there shows that the
  // whole table was taken.
  EXPECT_EQ(p.settings.ColourTableBytes(so::kMonochromeColours)[23], 0x11);
  EXPECT_EQ(p.settings.DataExtension(), ".QSF") << "the delivered settings stay";
  EXPECT_EQ(p.state.Word(st::kRecalcMode), -1);
  EXPECT_EQ(p.state.Word(st::kDefaultLabelPrefix), '^');
  EXPECT_EQ(p.strings.Slot(program::StringSlots::kHeaderLine), "Page #");
  EXPECT_EQ(p.strings.Slot(program::StringSlots::kZeroLabel), "-");
  EXPECT_EQ(p.start_screen[0], "{2}Shop");
  EXPECT_EQ(p.start_screen[24], "last line   ") << "a line is kept as written";
  // Widths are one byte a column, counted from column A at 0, so B is at 1 and D at 3. The second
  // window's table starts 256 bytes after the first.
  EXPECT_EQ(p.state.Byte(st::kColumnWidths + 1), 14);
  EXPECT_EQ(p.state.Byte(st::kColumnWidths + 256 + 1), 14) << "both windows";
  // A hidden column is kept as 0x80 in its width byte.
  EXPECT_EQ(p.state.Byte(st::kColumnWidths + 3), 0x80);

  std::vector<program::ProgramCell> cells = program::ListProgramCells(p.state, p.cells, p.texts);
  // Labels are fixed labels: kind 3, prefix in the flags, protected unless unprotected.
  struct Label {
    int row;
    uint16_t flags;
    const char* text;
  };
  // The expected flags add up from the label kind, the prefix and the protection. Heading has no
  // prefix of its own and takes the "^" set as default, 0x20, so its flags are 0x0600 + 0x20 +
  // 0x0800 = 0x0E20. Left has prefix bits of 0 and lacks 0x0800, because A2 is unprotected.
  for (Label l :
       {Label{1, 0x0600 | 0x20 | 0x0800, "Heading"}, Label{2, 0x0600, "Left"},
        Label{3, 0x0600 | 0x10 | 0x0800, "Right"}, Label{4, 0x0600 | 0x30 | 0x0800, "-"}}) {
    const program::ProgramCell* c = CellAt(cells, 1, l.row);
    ASSERT_NE(c, nullptr) << l.row;
    EXPECT_EQ(c->flags, l.flags) << l.row;
    EXPECT_EQ(c->text, l.text) << l.row;
  }
  // Values and formulas are formula cells with a formula record beside them.
  const program::ProgramCell* b1 = CellAt(cells, 2, 1);
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(b1->flags & 0xFF00, 0x8800);
  // A formula record lies 536 columns to the right of its cell in the same row, so B1, column 2,
  // has its record in column 538.
  ASSERT_NE(CellAt(cells, 2 + 536, 1), nullptr);
  EXPECT_EQ(CellAt(cells, 2 + 536, 1)->flags, kFormulaRecordFlags);
  // The low byte of a cell's flags is an index into the attribute table, whose entries are three
  // words, 6 bytes, long. Index 5 would start 30 bytes into the table. The word at + 4 holds the
  // display format.
  int b1_words = st::kAttributeTable + 6 * (b1->flags & 0xFF);
  EXPECT_EQ(p.state.Word(b1_words) & 0x0400, 0x0400) << "type-over";
  EXPECT_EQ(p.state.Word(b1_words + 4), 2 | 0x20) << "fixed, two decimals";
  // Input cells: blank, unprotected, with their fill; a date format.
  const program::ProgramCell* b5 = CellAt(cells, 2, 5);
  ASSERT_NE(b5, nullptr);
  // The high byte is 0x10 alone: the protection bit 0x08 that B1 has in its 0x88 must be missing,
  // or nobody could type into the input cell.
  EXPECT_EQ(b5->flags & 0xFF00, 0x1000);
  int b5_words = st::kAttributeTable + 6 * (b5->flags & 0xFF);
  EXPECT_EQ(p.state.Word(b5_words) & 0x6000, 0x6000);
  EXPECT_EQ(p.state.Word(b5_words + 4), 1 | 0x0800);
  // Formulas in calculation order: D1 before C1 before B1; B3 has no precedent.
  ASSERT_EQ(p.formulas.size(), 4u);
  std::vector<std::pair<int, int>> order;
  // Taking 536 off the record's column gives back the worksheet column, so the pairs below read as
  // cells: (4, 1) is D1.
  for (const auto& f : p.formulas) order.push_back({f.column - 536, f.row});
  auto pos = [&](int c, int r) {
    return std::find(order.begin(), order.end(), std::make_pair(c, r)) - order.begin();
  };
  EXPECT_LT(pos(4, 1), pos(3, 1));
  EXPECT_LT(pos(3, 1), pos(2, 1));
  // Names, sorted, with their ranges.
  const program::ProgramCell* n1 = CellAt(cells, 798, 1);
  ASSERT_NE(n1, nullptr);
  // Names lie in column 798 from row 1 on. ITEMS comes first there although the source gives TOTAL
  // before it.
  EXPECT_EQ(n1->text.substr(0, 5), "ITEMS");
  EXPECT_EQ(p.state.Word(st::kNameCount), 2);
  // File Retr (menu 5, code 11) is item 35 of the delivered tree.
  program::MenuSection menus = DefaultMenus();
  int retr = 0;
  // Availability is asked for by an item's place in the whole menu tree, while the source names it
  // by menu and code, so the place is looked up in the delivered menus. EndItem is one past the
  // menu's last item.
  for (int i = menus.FirstItem(5); i < menus.EndItem(5); ++i)
    if (menus.Item(i).item_code == 11) retr = i;
  // The value 2 is what "menu remove 5.11" leaves for an item in a program that is not
  // stand-alone.
  EXPECT_EQ(p.state.Availability(retr), 2);
}

TEST(Maker, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* words;
  };
  for (Case c : std::vector<Case>{
           {"A1: 'x\nset nothing = 1\n", 2, "unknown setting"},
           {"A1: 'x\nA1: 'y\n", 2, "given twice"},
           {"B2: +A1+\n", 1, "not understood"},
           {"format A1 Q7\n", 1, "unknown format"},
           {"A1: 'x\ninput A1\n", 2, "already holds"},
           {"menu remove 1.99\n", 1, "no item"},
           {"menu rename 1.6 \"Exit\"\n", 1, "--standalone"},
           {"screen 26: x\n", 1, "1 to 25"},
           {"hello\n", 1, "unknown line"},
           {"A1: 'x\nIW1: 'y\n", 2, "IW1 is outside the worksheet"},
           {"A32001: 5\n", 1, "A32001 is outside the worksheet"},
           {"A1 5\n", 1, "A1 has no \": \" before its entry"},
           {"A1: 5\nformat B7..B9 F2\n", 2, "format over B7..B9, where no cell is"},
           {"set printer = \"a very long printer device name here\"\n", 1, "at most 30"},
           {"A1:\n", 1, "no entry"},
           {"A1: 'x\nB1: +<<PRICES>>A1*2\n", 2, "not a formula of its own"},
           {"B1: +<<PR?CES>>A1\n", 1, "cannot hold"},
           {"set print-page-length = 0\n", 1, "from 1 to 100"},
           {"set print-left-margin = 241\n", 1, "from 0 to 240"},
           {"set print-range = A0..B2\n", 1, "a range"},
       }) {
    AppSource source;
    SourceError error;
    BuiltProgram built;
    // An error may come from reading or from building. The build runs only when reading succeeded,
    // so error keeps the message of the step that failed first.
    bool ok = ReadSource(c.text, source, error) && BuildProgram(source, false, built, error);
    EXPECT_FALSE(ok) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.words), std::string::npos) << c.text << " -> " << error.message;
  }
}

TEST(Maker, ListingMakesTheSameProgramSection) {
  Bytes first;
  program::ProgramSection p = MakeAndRead(kSource, false, &first);
  // Bytes that no readable line gives: a settings byte nobody names, a state word of another
  // part, a record in a table column.
  p.settings.MutableBytes()[450] = 0x5A;
  // The word 1234 is 0x04D2 and is stored low byte first, as D2 04.
  p.state.SetWord(5400, 1234);
  std::vector<program::ProgramCell> cells = program::ListProgramCells(p.state, p.cells, p.texts);
  // Column 536 is where the links to other files are kept, but this text is no entry the maker
  // would write, so the listing has to carry it as a record.
  cells.push_back({536, 100, 0x0600, 0, "C:\\LINKED.WK1"});
  // The cells were unpacked into a list, so they must be packed back into the section before it is
  // written. Without this the added record would not reach the bytes.
  program::BuildProgramCells(cells, p.state, p.cells, p.texts);
  Memory m;
  program::WriteProgramSection(m.file, p);
  m.file.Flush();
  Bytes original = *m.bytes;

  std::string listing = ListProgram(p, nullptr);
  Bytes again;
  MakeAndRead(listing, false, &again);
  // The expected bytes are those of the changed section, so a listing that dropped any of the
  // three changes would fail here.
  EXPECT_EQ(again, original) << listing;
}

TEST(Maker, PrintSettingsGoToTheStateAndListBack) {
  const std::string source =
      "A1: 'x\nset print-range = B2..F20\nset print-borders = A1..A3\n"
      "set print-left-margin = 0\nset print-right-margin = 132\nset print-top-margin = 3\n"
      "set print-bottom-margin = 4\nset print-page-length = 72\nset print-extra-spaces = 1\n"
      "set print-double-space = yes\nset print-line-feed = yes\nset print-wait = yes\n"
      "set print-unformatted = yes\nset print-default-page-length = 60\n"
      "set print-header = \"Page #|x|@\"\nset printer = \"COM1: 9600,N,8,1,ASC,LF\"\n";
  program::ProgramSection p = MakeAndRead(source);
  // The numbers are byte offsets into the state image. Columns and rows are kept counted from 1,
  // so B2..F20 gives 2 for its first column and 20 for its last row.
  EXPECT_EQ(p.state.Word(5914), 2);   // print range: first column B
  EXPECT_EQ(p.state.Word(5920), 20);  // last row
  EXPECT_EQ(p.state.Word(5890), 3);   // last border row
  EXPECT_EQ(p.state.Word(5900), 132);
  EXPECT_EQ(p.state.Word(5896), 72);
  EXPECT_EQ(p.state.Word(5928), -1);
  const std::string listing = ListProgram(p, nullptr);
  for (const char* line :
       {"set print-range = B2..F20", "set print-borders = A1..A3", "set print-right-margin = 132",
        "set print-wait = yes", "set print-default-page-length = 60"}) {
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
  }
  Bytes first, again;
  // The source is made a second time just to get its bytes, which the program made from the
  // listing must match.
  MakeAndRead(source, false, &first);
  MakeAndRead(listing, false, &again);
  EXPECT_EQ(again, first) << listing;
}

// Compatible files are the plain ones, as {QSFCOMPATIBLEON} makes them: the setting's yes is the
// word the data files' layer reads as plain, its no the packed form, and each lists back as made.
TEST(Maker, CompatibleFilesYesMeansPlainRecordFiles) {
  struct Case {
    const char* line;
    int16_t word;
    bool packed;
    const char* listed;  // the listing's line, or nothing for the delivered value
  };
  const Case cases[] = {
      {"", 0, false, nullptr},
      {"set compatible-files = yes\n", 0, false, nullptr},
      {"set compatible-files = no\n", -1, true, "set compatible-files = no\n"},
  };
  for (const Case& c : cases) {
    program::ProgramSection p = MakeAndRead(std::string(c.line) + "A1: 'x\n");
    EXPECT_EQ(p.settings.Word(so::kCompatibleFiles), c.word) << c.line;
    EXPECT_EQ(files::UsesPackedForm(p.settings.Word(so::kCompatibleFiles), "C:\\DATA.QSF"),
              c.packed)
        << c.line;
    const std::string listing = ListProgram(p, nullptr);
    // Both sides are truth values, so this checks two things at once: a changed setting must be
    // listed, and one that equals the delivered value must not be.
    EXPECT_EQ(listing.find("compatible-files") != std::string::npos, c.listed != nullptr)
        << listing;
    if (c.listed) {
      EXPECT_NE(listing.find(c.listed), std::string::npos) << listing;
    }
  }
}

// A formula that links another file becomes an entry of the link column and a calculated cell
// without code; the entries of one file lie together, and the listing gives the formulas back.
TEST(Maker, FileLinksBecomeEntriesAndListAsTheirFormulas) {
  // C1 is given before B1 and spells the same file in small letters, so the entries can only come
  // out as expected if they are sorted and file names are compared without regard to case.
  constexpr const char* kLinks =
      "C1: +<<prices>>B3\nB1: +<<PRICES>>TOTAL\nB2: +<<C:\\D\\OTHER.WK1>>$A$1\n"
      "B3: +B1*2\nformat B1 F2\ntypeover B1\n";
  Bytes first;
  program::ProgramSection p = MakeAndRead(kLinks, false, &first);
  EXPECT_EQ(p.state.Word(st::kFileLinkCount), 3);
  std::vector<program::ProgramCell> cells = program::ListProgramCells(p.state, p.cells, p.texts);
  std::vector<formula::LinkEntryText> entries;
  // Link entries start at row 100 of column 536, one a row. Three links fill rows 100 to 102, and
  // row 103 must stay empty.
  for (int row = 100; row <= 102; ++row) {
    const program::ProgramCell* e = CellAt(cells, 536, row);
    ASSERT_NE(e, nullptr) << row;
    EXPECT_EQ(e->flags, kLabelFlags);
    formula::LinkEntryText entry;
    ASSERT_TRUE(formula::DecodeLinkEntry(e->text, entry)) << row;
    entries.push_back(entry);
  }
  // An entry holds the linked cell's column and row, the file and the place in it. OTHER.WK1 comes
  // before PRICES, and within PRICES the entry for B1 comes before that for C1, each with its file
  // name as written.
  EXPECT_EQ(entries, (std::vector<formula::LinkEntryText>{{2, 2, "C:\\D\\OTHER.WK1", "$A$1"},
                                                          {2, 1, "PRICES", "TOTAL"},
                                                          {3, 1, "prices", "B3"}}));
  EXPECT_EQ(CellAt(cells, 536, 103), nullptr);
  // The linked cells: calculated, protected, ERR until read, and without a formula record.
  ASSERT_NE(CellAt(cells, 2, 1), nullptr);
  // The mask leaves out the attribute index in the low byte, which differs here because B1 also
  // has a format and type-over.
  EXPECT_EQ(CellAt(cells, 2, 1)->flags & 0xFF00, kFormulaFlag | kProtectedFlag | kErrState);
  EXPECT_EQ(CellAt(cells, 2 + 536, 1), nullptr);
  EXPECT_NE(CellAt(cells, 2 + 536, 3), nullptr);
  // Only B3 is compiled. The three linked cells have no code and so no place in the calculation
  // list.
  EXPECT_EQ(p.formulas.size(), 1u);

  std::string listing = ListProgram(p, nullptr);
  EXPECT_NE(listing.find("B1: +<<PRICES>>TOTAL\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("C1: +<<prices>>B3\n"), std::string::npos) << listing;
  // Entries in the maker's own order can be rebuilt from the formulas, so no record line is needed
  // for them.
  EXPECT_EQ(listing.find("record"), std::string::npos) << listing;
  Bytes again;
  MakeAndRead(listing, false, &again);
  EXPECT_EQ(again, first) << listing;

  // Entries in an order the maker does not give are kept as the records they are.
  for (program::ProgramCell& c : cells)
    if (c.column == 536 && c.row == 100)
      c.text = formula::EncodeLinkEntry({3, 1, "prices", "B3"});
    else if (c.column == 536 && c.row == 102)
      c.text = formula::EncodeLinkEntry({2, 2, "C:\\D\\OTHER.WK1", "$A$1"});
  program::BuildProgramCells(cells, p.state, p.cells, p.texts);
  Memory m;
  program::WriteProgramSection(m.file, p);
  m.file.Flush();
  listing = ListProgram(p, nullptr);
  EXPECT_NE(listing.find("record 536:100"), std::string::npos) << listing;
  MakeAndRead(listing, false, &again);
  EXPECT_EQ(again, *m.bytes) << listing;
}

// Every attribute statement, and the odd flags and words only exact lines give, lists as lines
// that make the same program section again, without bytes patched by raw lines.
TEST(Maker, ListingKeepsEveryCellAttribute) {
  const char* kCases[] = {
      "B7: 1\nhide B7\n",
      "input B7\nhide B7\n",
      "B7: 1\nformat B7 hidden\n",
      "B7: 1\nformat B7 F2\nhide B7\n",
      "B7: 1\nhide B7\nformat B7 C0\n",
      "B7: 1\nformat B7 hidden\nhide B7\n",
      "input B4..B6 underline\nformat B4..B6 ,2 parentheses\ntabstop B5\nhide B6\n",
      "input B4 periods\ninput B5 blank\nformat B4 D4\nformat B5 P\n",
      "B1: 1\nB2: 2\ntypeover B1..B2\nhide B2\nformat B1 G\nformat B2 +/-\n",
      "B1: 1\nformat B1 logical\nunprotect B1\nprotect B1\n",
      "A1: 'x\nA2: ^y\nunprotect A1\ntabstop A2\nhide A1\nformat A2 F2\n",
      "E5: 1\nflags E5 0x1004\n",
      "input E5\nflags E5 0x1004\n",
      "A1: 'x\nflags A1 0x0E05\n",
      "B1: 1\nflags 538:1 0x060C\n",
      "B1: 1\nwords B1 0x0001 0x0200 0x0000\n",
      "input B2\nwords B2 0x2400 0x0200 0x0000\n",
      "B3: 1\nwords B3 0x4000 0x0200 0xFFFF\n",
      "input B2\nwords B2 0x0000 0x0200 0x0000\n",
      "B1: 1\nB2: 2\nformat B1 F2\nflags B2 0x8801\n",
      "attribute 0x0000 0x0200 0x0000\nattribute 0x0000 0x0200 0x0000\nB1: 1\nflags B1 0x8801\n",
      "width A 18\nhide-column D\nwidth D 3\nwidth IV 127\n",
      "name TOTAL B1..B3\nname \\0 A50\nB1: @SUM(TOTAL)\n",
      "set recalculation = manual\nset global-width = 12\nset security = 0x0105\nset zero-display "
      "= label\n",
  };
  for (const char* text : kCases) {
    Bytes first, again;
    program::ProgramSection p = MakeAndRead(text, false, &first);
    std::string listing = ListProgram(p, nullptr);
    // A raw line would make the bytes agree even if the lister did not understand an attribute, so
    // its absence is checked before the bytes are.
    EXPECT_EQ(listing.find("\nraw "), std::string::npos) << text << "--\n" << listing;
    MakeAndRead(listing, false, &again);
    EXPECT_EQ(again, first) << text << "--\n" << listing;
  }
}

TEST(Maker, FormulasListAsTextThatCompilesToTheSameCode) {
  // The formulas mix what a listing could easily lose: a name used as a range, brackets, operators
  // of different rank, strings, logical operators, a leading minus, functions with lists of
  // arguments, and absolute and half absolute addresses.
  constexpr const char* kFormulas = R"(name TOTAL B1..B3
B1: 1
B2: 2.5
B3: -3
C1: @SUM(TOTAL)
C2: +"abc"&"def"
C3: @IF(B1>2#AND#B2<3,1,0)
C4: @ROUND(B2*100/3,2)
C5: (B1+B2)*B3^2
C6: @VLOOKUP(B1,B1..C3,1)
C7: @DATE(92,1,31)
C8: @NPV(0.1,B1..B3)
C9: -B1
C10: @AVG(B1,B2,B3)
C11: $B$1+B$2
)";
  Bytes first, again;
  program::ProgramSection p = MakeAndRead(kFormulas, false, &first);
  std::string listing = ListProgram(p, nullptr);
  // A code line gives a formula as its bytes. None may appear, so every formula here was turned
  // back into text.
  EXPECT_EQ(listing.find("code "), std::string::npos) << listing;
  MakeAndRead(listing, false, &again);
  EXPECT_EQ(again, first) << listing;
}

// A cycle and what reads it go last, its first formula named for the run time to compute on
// every pass; a sheet without one names nothing. The listing gives the section back, and stored
// values other than those the formulas give come back as raw lines.
TEST(Maker, CyclesGoLastAndMarkTheSheetCircular) {
  program::ProgramSection plain = MakeAndRead("A1: +B1\nB1: 1\n");
  EXPECT_EQ(plain.state.Word(st::kCircularFlag), 0);
  EXPECT_EQ(plain.state.Word(st::kAlwaysComputeRow), 0);

  Bytes first;
  // The circle runs A1, E1, C1, B2 and back to A1. G1 reads C1 but nothing in the circle reads G1,
  // so it is no member and comes after it.
  constexpr const char* kCycle =
      "A1: +E1+1\nB2: +A1*2\nC1: +B2\nD1: 7\nE1: +C1\nF1: +D1\nG1: +C1\n";
  program::ProgramSection p = MakeAndRead(kCycle, false, &first);
  EXPECT_EQ(p.state.Word(st::kCircularFlag), -1);
  std::vector<std::pair<int, int>> order;
  for (const auto& f : p.formulas) order.push_back({f.column - 536, f.row});
  // D1 and F1 read no cycle; A1, B2, C1 and E1 make one, in the order of their cells; G1 reads it.
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                       {4, 1}, {6, 1}, {1, 1}, {2, 2}, {3, 1}, {5, 1}, {7, 1}}));
  // Column 1 and row 1 are A1, the first formula of the circle in the calculation order above.
  EXPECT_EQ(p.state.Word(st::kAlwaysComputeColumn), 1);
  EXPECT_EQ(p.state.Word(st::kAlwaysComputeRow), 1);
  std::string listing = ListProgram(p, nullptr);
  EXPECT_EQ(listing.find("raw "), std::string::npos) << listing;
  Bytes again;
  MakeAndRead(listing, false, &again);
  EXPECT_EQ(again, first) << listing;

  // These values contradict the formulas, which still form a circle starting at A1. Making the
  // listing would compute -1 and column 1 again, so raw lines must put the stored 0 and 3 back.
  p.state.SetWord(st::kCircularFlag, 0);
  p.state.SetWord(st::kAlwaysComputeColumn, 3);
  Memory m;
  program::WriteProgramSection(m.file, p);
  m.file.Flush();
  listing = ListProgram(p, nullptr);
  EXPECT_NE(listing.find("raw state " + std::to_string(st::kCircularFlag) + " "), std::string::npos)
      << listing;
  MakeAndRead(listing, false, &again);
  EXPECT_EQ(again, *m.bytes) << listing;
}

// Only builds the path and creates nothing. The process id in the name keeps test runs at the same
// time from using each other's files.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("sheetmk_test_" + std::to_string(getpid()) + "_" + name))
      .string();
}

TEST(Maker, StandAloneIsTheRunnerWithBothSections) {
  std::string dir = TempPath("standalone");
  std::filesystem::create_directories(dir);
  std::string src = dir + "/shop.src", exe = dir + "/SHOP";
  // The stream is a temporary that closes at the end of the statement, so the whole source is on
  // disk before the maker reads it.
  std::ofstream(src) << kSource << "menu rename 1.6 \"Leave\"\n";
  std::ostringstream out, err;
  ASSERT_EQ(MakerMain({src, "--standalone", "-o", exe, "--runner", SHEETRUN_BINARY}, "", out, err),
            0)
      << err.str();
  std::ifstream in(exe, std::ios::binary);
  Memory m;
  m.bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  EXPECT_TRUE(std::filesystem::status(exe).permissions() != std::filesystem::perms::none);
  m.file.Seek(m.file.Size());
  program::LocatedSection program, menu_at;
  ASSERT_TRUE(program::LocateSection(m.file, program::SectionKind::kProgram, program));
  // The program section is the last thing in the executable and the menu section ends where it
  // starts. The search for the menus therefore has to begin at program.start, not at the end of
  // the file.
  m.file.Seek(program.start);
  ASSERT_TRUE(program::LocateSection(m.file, program::SectionKind::kMenu, menu_at));
  program::MenuSection menus;
  ASSERT_TRUE(program::ReadMenuSection(m.file, menus));
  bool renamed = false, removed = false;
  // In a stand-alone program a removed item is marked in the menu section itself, and a rename is
  // stored there too, so both changes are looked for among the items.
  for (const auto& item : menus.items) {
    renamed |= item.Name() == "Leave";
    removed |= item.item_code == 11 && item.submenu == program::MenuItem::kUnavailable;
  }
  EXPECT_TRUE(renamed);
  EXPECT_TRUE(removed);
  // The runner's own menu section is gone; the build settings say stand-alone "SHOP".
  Bytes image(m.bytes->begin(), m.bytes->begin() + menu_at.start);
  program::BuildSettings wanted{"SHOP", false};
  std::string encoded = *wanted.EncodeBlock();
  Bytes block(encoded.begin(), encoded.end());
  EXPECT_NE(std::search(image.begin(), image.end(), block.begin(), block.end()), image.end());
  // From the start of the only menu section no other may be found directly before it, as one would
  // be if the runner's had been left in place.
  m.file.Seek(menu_at.start);
  program::LocatedSection none;
  EXPECT_FALSE(program::LocateSection(m.file, program::SectionKind::kMenu, none))
      << "only one menu section";
  // The listing of the executable keeps the menu changes.
  std::ostringstream listing;
  ASSERT_EQ(MakerMain({"--list", exe}, "", listing, err), 0);
  EXPECT_NE(listing.str().find("menu rename 1.6 \"Leave\""), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(Maker, FailedMakeWritesNothing) {
  std::string src = TempPath("bad.src"), ovr = TempPath("BAD.OVR");
  std::ofstream(src) << "A1: 'fine\nB1: @SUM(\n";
  std::ostringstream out, err;
  EXPECT_EQ(MakerMain({src, "-o", ovr}, "", out, err), 1);
  EXPECT_EQ(err.str().rfind(src + ":2: ", 0), 0u) << err.str();
  EXPECT_FALSE(std::filesystem::exists(ovr));
  std::filesystem::remove(src);
}

TEST(Maker, TheOutputIsWrittenBesideItWithoutFollowingPlantedLinks) {
  std::string dir = TempPath("links");
  std::filesystem::create_directories(dir);
  std::string src = dir + "/shop.src", ovr = dir + "/SHOP.OVR", victim = dir + "/victim";
  std::ofstream(src) << kSource;
  std::ofstream(victim) << "precious";
  // A maker that opened one of these likely working names for its output would write through the
  // link and replace the text in victim.
  for (const char* planted : {"/SHOP.OVR.tmp", "/SHOP.tmp", "/shop.ovr.tmp"}) {
    std::filesystem::create_symlink(victim, dir + planted);
  }
  std::ostringstream out, err;
  ASSERT_EQ(MakerMain({src, "-o", ovr}, "", out, err), 0) << err.str();
  // Made again over the first one: the old file's permissions stay.
  std::filesystem::permissions(ovr, std::filesystem::perms(0640));
  ASSERT_EQ(MakerMain({src, "-o", ovr}, "", out, err), 0) << err.str();
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  EXPECT_EQ(std::filesystem::status(ovr).permissions(), std::filesystem::perms(0640));
  size_t files = 0;
  // is_regular_file follows a link to its target, so the planted links would count as files
  // because victim is one. They are left out by name of their own kind.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files += entry.is_regular_file() && !entry.is_symlink();
  EXPECT_EQ(files, 3u) << "source, victim and the program; nothing left beside them";
  std::filesystem::remove_all(dir);
}

TEST(Maker, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "--version"}) {
    std::ostringstream out, err;
    EXPECT_EQ(MakerMain({option}, "", out, err), 0) << option;
    EXPECT_EQ(err.str(), "");
    // The option is compared as a std::string because comparing two char pointers would compare
    // addresses, not text.
    EXPECT_TRUE(
        out.str().starts_with(option == std::string("--help") ? "usage: sheetmk" : "sheetmk "))
        << out.str();
  }
}

TEST(Maker, RunnerCarriesTheDeliveredMenus) {
  std::ifstream in(SHEETRUN_BINARY, std::ios::binary);
  Memory m;
  m.bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The runner by itself ends with its menu section, so the search starts at the end of the file.
  // In a stand-alone program the program section would come first from there.
  m.file.Seek(m.file.Size());
  program::LocatedSection at;
  ASSERT_TRUE(program::LocateSection(m.file, program::SectionKind::kMenu, at));
  program::MenuSection menus;
  ASSERT_TRUE(program::ReadMenuSection(m.file, menus));
  EXPECT_EQ(menus, DefaultMenus());
  EXPECT_LE(menus.ItemCount(), 540);
}

}  // namespace
}  // namespace sheetrun::maker
