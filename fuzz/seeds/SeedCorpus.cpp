// Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from the program's own
// writers, so that the seeds are files this program really makes and read as it reads them, plus
// a few damaged ones made from them by hand-picked edits (names starting "bad-"). Run it again
// (make fuzz-seeds) after a format changes. Files named "found-*" beside them are inputs the
// fuzzers once broke a reader with, kept as they were found; this program leaves them alone.
//
//   fuzz_seeds CORPUS-DIR
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "commands/ColourFile.h"
#include "files/DifWriter.h"
#include "files/WorksheetFormat.h"
#include "files/WorksheetRecordWriter.h"
#include "files/WorksheetStream.h"
#include "formula/Compiler.h"
#include "formula/MapCells.h"
#include "maker/AppSource.h"
#include "maker/HelpSource.h"
#include "maker/Lister.h"
#include "maker/ProgramBuilder.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/MenuSection.h"
#include "program/ProgramCells.h"
#include "program/ProgramSection.h"
#include "program/ProgramSectionWriter.h"

namespace sheetrun::fuzz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Bytes written to an in-memory file by fill.
Bytes Written(const std::function<void(program::CodecFile&)>& fill) {
  // The vector is shared with the in-memory file, so it outlives it. The inner block ends the
  // file's life before the copy is taken, so the result is what stands once the file is gone.
  auto bytes = std::make_shared<Bytes>();
  {
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    fill(file);
  }
  return *bytes;
}

Bytes Text(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// Some targets take a parameter from the first byte: wksfile_fuzz.cpp tests bit 0 of data[0] and
// reads the file from data + 1. Without the prefix such a seed would lose its own first byte.
Bytes Prefixed(uint8_t first, const Bytes& rest) {
  Bytes b{first};
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

// Only ever shortens: a keep at or above the size leaves the bytes as they are. That includes a
// caller's subtraction that wraps below zero, since it gives a huge size_t.
Bytes Cut(Bytes b, size_t keep) {
  if (keep < b.size()) b.resize(keep);
  return b;
}

// Low byte first: 0x7FF0 at 8 puts F0 at 8 and 7F at 9. If both bytes do not fit, neither is
// written. The argument is a copy, so one good file can serve for several damaged seeds.
Bytes Poke16(Bytes b, size_t at, uint16_t v) {
  if (at + 2 <= b.size()) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  return b;
}

// Also low byte first and on a copy, but it writes as many bytes as fit, where Poke16 writes both
// or none.
Bytes Poke32(Bytes b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4 && at + i < b.size(); ++i)
    b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  return b;
}

// Text with some repetition and some spread, so that the codec's dictionary grows through every
// code width and fills up.
Bytes Varied(size_t n) {
  Bytes b;
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    // Positions 0, 3, 6 and so on take the top eight bits, so any byte value; the two between take
    // the top four, 'a' to 'p'. The low bits of such a generator repeat after a few steps.
    b.push_back(i % 3 == 0 ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>('a' + (x >> 28)));
  }
  return b;
}

// One encoder serves all the streams. EncoderStart begins each on the same file, so they follow
// one another with no separator added here, and end_code decides whether each is closed by
// EncoderFinish or EncoderFlush.
Bytes Packed(const std::vector<Bytes>& streams, bool end_code) {
  return Written([&](program::CodecFile& f) {
    program::Encoder e;
    for (const Bytes& s : streams) {
      e.EncoderStart(f);
      e.EncoderWrite(s);
      if (end_code)
        e.EncoderFinish();
      else
        e.EncoderFlush();
    }
  });
}

// Each Add writes one file at root/target/name. A failed write sets a flag and is not thrown, so
// the remaining seeds are still tried and Main turns the flag into the exit status.
class Corpus {
 public:
  explicit Corpus(fs::path root) : root_(std::move(root)) {}

  void Add(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(root_ / target);
    // Binary mode keeps \r\n and a lone \n as given, which the line-end seeds need. An older seed
    // of the same name is replaced; one whose name is no longer used stays.
    std::ofstream out(root_ / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << (root_ / target / name).string() << ": cannot write\n";
      failed_ = true;
    }
    total_ += bytes.size();
  }
  bool Failed() const { return failed_; }
  size_t Total() const { return total_; }

 private:
  fs::path root_;
  bool failed_ = false;
  size_t total_ = 0;
};

// The first byte picks the size of each read (1 + byte % 64).
void CodecSeeds(Corpus& c) {
  Bytes text =
      Text("{3}  Household budget\r\nPress any key\r\nRent 450.00 Food 300.00 Rent 450.00");
  c.Add("codec", "text", Prefixed(7, Packed({text}, false)));
  c.Add("codec", "empty", Prefixed(0, Packed({Bytes()}, false)));
  c.Add("codec", "one-byte", Prefixed(0, Packed({Bytes{0x41}}, false)));
  c.Add("codec", "end-code", Prefixed(63, Packed({text}, true)));
  c.Add("codec", "two-streams", Prefixed(15, Packed({text, Varied(300)}, false)));
  c.Add("codec", "same-byte", Prefixed(40, Packed({Bytes(3000, 0x20)}, false)));
  Bytes full = Packed({Varied(9000)}, false);  // past the dictionary's 3276 entries
  c.Add("codec", "dictionary-full", Prefixed(63, full));
  c.Add("codec", "bad-cut-in-a-code", Prefixed(5, Cut(full, 1001)));
  Bytes flipped = Packed({text}, false);
  // Positions 3 and 9 are used without a check, so the packed text must be at least ten bytes
  // long. 0x10 turns one bit, 0x81 the top and the bottom one.
  flipped[3] ^= 0x10;
  flipped[9] ^= 0x81;
  c.Add("codec", "bad-flipped", Prefixed(9, flipped));
  c.Add("codec", "bad-all-ff", Prefixed(1, Bytes(64, 0xFF)));
}

std::string Dif(const std::function<void(files::DifWriter&)>& fill) {
  Bytes b = Written([&](program::CodecFile& f) {
    files::DifWriter w(f);
    fill(w);
  });
  return std::string(b.begin(), b.end());
}

void DifSeeds(Corpus& c) {
  std::string table = Dif([](files::DifWriter& w) {
    w.Header(3, 2);
    w.BeginTuple();
    w.Number(1.5);
    w.Text("a, \"b\"");
    w.Empty();
    w.BeginTuple();
    w.Number(-1e300);
    w.Na();
    w.Err();
    w.End();
  });
  c.Add("dif", "table", Text(table));
  c.Add("dif", "no-tuples", Text(Dif([](files::DifWriter& w) {
          w.Header(0, 0);
          w.End();
        })));
  c.Add("dif", "bad-cut-in-a-tuple", Text(table.substr(0, table.size() - 30)));
  // The first "-1,0" opens the first tuple, so this keeps just the header. bad-items puts its own
  // data behind it, so that the trouble starts only after a good header.
  std::string header = table.substr(0, table.find("-1,0"));
  c.Add("dif", "bad-header-only", Text(header));
  c.Add("dif", "bad-items",
        Text(header + "-1,0\r\nBOT\r\n0,1.5E+99999\r\nV\r\n0,\r\nTRUE\r\n"
                      "1,0\r\n\"open text\r\n2,0\r\nstrange\r\n-1,0\r\nODD\r\n"
                      "0,12\r\nV\r\n-1,0\r\nEOD\r\n"));
  c.Add("dif", "bad-lf-only",
        Text("TABLE\n0,1\n\"\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n"
             "0,0\n\"\"\n-1,0\nBOT\n0,7\nV\n-1,0\nEOD\n"));
}

// Each formula goes as one byte (its length - 1) and then its stored code, the way the target
// splits its input.
void FormulaCodeSeeds(Corpus& c) {
  formula::MapCells cells;
  cells.SetName("TAB", 1, 1, 2, 3);
  formula::ReaderSettings settings;
  formula::Compiler compiler(cells, settings);
  const std::vector<std::vector<const char*>> groups = {
      {"1+2", "A1+B2", "A1-B2*C3", "2^3^2", "-A1", "A1/3", "70000-A1"},
      {"A1=1", "A1<>B1", "A1#AND#1", "#NOT#(A1=1)", "A1&\"x\"", "@NA+@ERR", "@PI"},
      {"@SUM(A1..A10)", "@AVG(A1..A3,1)", "@COUNT(A1..B9)", "@MIN(A1..A3,0)", "@MAX(1,2)"},
      {"@IF(A1>0,\"p\",\"n\")", "@CHOOSE(A1,1,2+3,\"x\")", "@VLOOKUP(A1,B1..C9,1)",
       "@INDEX(A1..C3,1,2)"},
      {"@DATE(95,1,2)", "@TIME(1,2,3)", "@HOUR(A1)", "@STRING(A1,2)", "@MID(\"abc\",1,1)",
       "@LEFT(A1,2)"},
      {"@NPV(0.1,A1..A9)", "@IRR(0.1,A1..A9)", "@PMT(A1,B1,C1)", "@DSUM(A1..C9,1,E1..E2)",
       "@@(\"A1\")"},
      {"@SUM(TAB)", "@ROUND(A1,2)", "@MOD(A1,B1+1)", "1E+300*A1", "@CELL(\"type\",A1..A1)"},
  };
  // Goes up inside the Add call: while the first group is compiled it is 0, which the integer test
  // looks for, but the file is named group-1 and the tests after Add count from 1.
  int group = 0;
  for (const auto& g : groups) {
    Bytes seed;
    int row = 0;
    for (const char* text : g) {
      Bytes code;
      ++row;
      // A few integer formulas (prologue 258) among the first group.
      bool integer = group == 0 && row % 2 == 0;
      // The length byte holds size - 1, so 1 to 64 bytes become 0 to 63; for empty code it would
      // wrap to 255. A formula that fails is reported and skipped. row has gone up by then, so a
      // skip does not change which formulas of the first group are compiled as integer: the even
      // ones, such as A1+B2 and 2^3^2.
      if (compiler.CompileFormula(text, 3, row, integer, code) != 0 || code.empty() ||
          code.size() > 64) {
        std::cerr << "formula_code seed: \"" << text << "\" compiles to nothing that fits\n";
        continue;
      }
      seed.push_back(static_cast<uint8_t>(code.size() - 1));
      seed.insert(seed.end(), code.begin(), code.end());
    }
    c.Add("formula_code", "group-" + std::to_string(++group), seed);
    if (group == 1) c.Add("formula_code", "bad-cut", Cut(seed, seed.size() / 2 + 1));
    if (group == 3) {
      Bytes smashed = seed;
      // Overwrites bytes 4, 13, 22 and so on, whether they are lengths or code. The bound leaves
      // the last byte alone.
      for (size_t i = 4; i + 1 < smashed.size(); i += 9) smashed[i] = 0xFF;
      c.Add("formula_code", "bad-smashed", smashed);
    }
  }
}

void FormulaTextSeeds(Corpus& c) {
  const char* const texts[] = {
      "1+2*3",
      "+A1..B2",
      "-(A1+1)^2",
      "A1<=1#OR#B1>2",
      "\"a\"\"b\"&\"c\"",
      "@SUM(A1..A10,TAB,3)",
      "@IF(@ISERR(A1),0,A1)",
      "@CHOOSE(1,@CHOOSE(0,1,2),3)",
      "@HLOOKUP(\"k\",B1..C9,1)",
      "@DATEVALUE(\"12/31/99\")",
      "@TIMEVALUE(\"12:30:15\")",
      "@REPLACE(\"abc\",0,1,\"z\")",
      "@DDB(1,2,3,4)",
      "@STD(A1..A4)+@VAR(A1..A4)",
      "@CELLPOINTER(\"row\")",
      "@APP(1,2,\"X\")",
      "$1,234.50%",
      "1.5E-3",
      "$A$1+B$2",
      "@NOW",
      "@RAND*0",
      "@LENGTH(B1)&@UPPER(\"x\")",
      "@S(A1..A1)&@N(B2..B2)",
      "@ROWS(TAB)*@COLS(A1..C3)",
      "@EXP(709)*@LN(0)",
      "@SQRT(-1)",
      "@FIND(\"b\",\"abc\",0)",
      "@TRIM(\"  a  \")",
      "@REPEAT(\"ab\",3)",
      "@VALUE(\"1.5\")",
  };
  int n = 0;
  // Names follow the place in the table, from text-1, so a text put in the middle renames the
  // seeds after it.
  for (const char* t : texts) c.Add("formula_text", "text-" + std::to_string(++n), Text(t));
  c.Add("formula_text", "bad-open", Text("@SUM(A1..B2"));
  c.Add("formula_text", "bad-quote", Text("\"no end&A1"));
  c.Add("formula_text", "bad-number", Text("1E+99999+A1"));
  c.Add("formula_text", "bad-deep", Text(std::string(60, '(') + "1" + std::string(60, ')')));
  c.Add("formula_text", "bad-long", Text("\"" + std::string(238, 'x') + "\""));
  // On a worksheet of 256 columns and 8192 rows IV8192 is the last cell; A0 lies above the first
  // row, and ZZ would be column 702.
  c.Add("formula_text", "bad-range", Text("@SUM(IV8192..A0)+ZZ1"));
}

void ImportSeeds(Corpus& c) {
  c.Add("import", "numbers",
        Text("1, 2.5, -3E+2, $1,234.50, 50%\r\n\"Rent\" 450 \"Food\" 300\r\n"));
  c.Add("import", "tabs", Text("a\tb\t\"c d\"\t1.5\n\t\t9\n"));
  c.Add("import", "bad-long-line",
        Text(std::string(700, '7') + "\n" + std::string(520, ' ') + "1\n"));
  // The length is given because the text holds a NUL, where the string would otherwise end. The
  // literal has 15 characters; the 16th is its closing NUL, which lands between the line end and
  // the open quote. A larger count would read past the literal.
  c.Add("import", "bad-controls",
        Text(std::string("1\x01\x02 2\x1a\x7f 3\0 4\r\r\n", 16) + "\"open"));
  c.Add("import", "bad-numbers", Text("1.2.3 --4 1E+400 .e5 1,,2 $$5\n"));
}

// An application source with every kind of statement.
constexpr std::string_view kSource = R"(# A small budget with one of everything.
set data-extension = ".QSF"
set help-file = "BUDGET.HLP"
set confirm-quit = yes
set recalculation = manual
set label-prefix = "^"
set title-first = "Budget \x41\"1\""
set colours-colour = 07 70 0F 1F 07 70 0F 1F 07 70 0F 1F 07 70 0F 1F 07 70 0F 1F 07 70 0F 1F
set start-message-row = 20
screen 1: {3}  Household budget
screen 25: last line   
width A 18
hide-column D
A1: 'Household budget
A2: \=
B1: "Right
C1: ^Centre
D1: 41
A3 hex: 27 41 00 42
B4: 1.5E+3
B5: @SUM(B3..B4)*2
B6: +B5-@IF(B4>0,B4,0)
B7: @CHOOSE(1,"a","b")&"c"
input B8..B9 underline
input C8.C9 periods
unprotect A2
format B4..B6 C2
format B7 ,0 parentheses
typeover B6
hide B7
tabstop B8..B9
name TOTAL B5
name \0 A20
A20: '{HOME}{DOWN}~
menu remove 1.8
menu rename 1.6 "Leave"
menu describe 1.6 "Leave the budget"
E5: 7
flags E5 0x1004
E6: +A1
code E6 01 01 00 02 00
record 536:100 0x0600 0 43 3A
raw settings 450 5A
raw state 5400 D2 04
)";

void SourceSeeds(Corpus& c) {
  c.Add("source", "every-statement", Text(kSource));
  maker::AppSource source;
  maker::SourceError error;
  maker::BuiltProgram built;
  // BuildProgram runs only if ReadSource succeeded, and error then holds the line and message of
  // whichever failed. On failure the seeds below are not made, but every-statement is already
  // written.
  if (!maker::ReadSource(kSource, source, error) ||
      !maker::BuildProgram(source, true, built, error)) {
    std::cerr << "source seed: line " << error.line << ": " << error.message << "\n";
    return;
  }
  // What the lister writes back includes the exact forms (attribute sets, records).
  c.Add("source", "listed", Text(maker::ListProgram(built.section, &built.menus)));
  std::string text(kSource);
  c.Add("source", "bad-statement", Text(text + "frobnicate A1\n"));
  // Each address is one step outside: IW is column 257, row 0 comes before the first and row 8193
  // after the last.
  c.Add("source", "bad-address", Text("IW1: 'x\nA0: 1\nA8193: 2\n"));
  c.Add("source", "bad-quote", Text("set help-file = \"open\nset currency = \"\\x4\"\n"));
  c.Add("source", "bad-numbers",
        Text("width A 300\nset iterations = 0x\nset last-row = 99999999999\n"
             "code B1 01 0\nrecord 536:100 0x0600 0 4\nraw state 99999 00\n"));
  c.Add("source", "bad-formula",
        Text("B1: @SUM(A1..\nB2: (((((((((((((((((((((((((((((((((((((((((1\n"));
}

void OvrSeeds(Corpus& c) {
  program::ProgramSection s;
  s.start_screen[0] = "{3}  Household budget";
  s.start_screen[24] = "Press any key";
  s.strings.SetSlot(program::StringSlots::kFirstTitle, "Expenses");
  s.strings.SetSlot(program::StringSlots::kCurrency, "$");
  s.settings.SetHelpFileName("BUDGET.HLP");
  std::vector<program::ProgramCell> cells = {
      {1, 1, 0x0600 | 0x0800, 0, "Budget 1992"},
      {1, 2, 0x0600 | 0x0020, 0, "Rent"},
      {2, 1, 0x0003, 0, ""},
      {2, 2, 0x8000, 0, ""},
      {2, 4, 0x0602 | 0x1000, 5, ""},
      {538, 2, 0x0608 | 0x4000, 0, "formula record"},
      {798, 1, 0x0600, 0, "TOTAL"},
  };
  program::BuildProgramCells(cells, s.state, s.cells, s.texts);
  formula::MapCells map;
  formula::ReaderSettings settings;
  formula::Compiler compiler(map, settings);
  Bytes code;
  if (compiler.CompileFormula("@SUM(A1..A3)*2", 2, 2, false, code) == 0)
    s.formulas.push_back({538, 2, code});
  program::MenuSection m;
  m.items = {
      {1, 2, program::MenuItem::MakeText("Worksheet", ":2")},
      {2, 0, program::MenuItem::MakeText("Quit", "End the program")},
      {7, program::MenuItem::kUnavailable, ""},
      {1, 0, program::MenuItem::MakeText("Erase", "Clear all input cells")},
  };
  m.start = {1, 1, 4, 5};
  // The order is fixed: 64 bytes in front, the menu section, the program section. The count pokes
  // below rely on the menu section starting at 64, and the sums with n rely on the program
  // section's trailer ending the file.
  Bytes both = Written([&](program::CodecFile& f) {
    Bytes exe(64, 0xE9);  // the run time's own bytes in front
    f.Write(exe.data(), exe.size());
    WriteMenuSection(f, m);
    WriteProgramSection(f, s);
  });
  c.Add("ovr_section", "menu-and-program", both);
  program::ProgramSection plain;
  Bytes program_only = Written([&](program::CodecFile& f) { WriteProgramSection(f, plain); });
  c.Add("ovr_section", "program-only", program_only);
  size_t n = both.size();
  // The length stands eight bytes before the end. A length of n + 100 reaches back beyond the
  // first byte of the file.
  c.Add("ovr_section", "bad-length-before-start",
        Poke32(both, n - 8, static_cast<uint32_t>(n + 100)));
  c.Add("ovr_section", "bad-cut-trailer", Cut(both, n - 3));
  // The program section's trailer gives its length + 1; its streams follow its 512-byte
  // settings block.
  uint32_t program_length = 0;
  for (size_t i = 0; i < 4; ++i)
    program_length |= static_cast<uint32_t>(both[n - 8 + i]) << (8 * i);
  // With n = 3000 and a stored 1001 the section's length is 1000 and it starts at 3000 - 8 - 1000
  // = 1992.
  size_t program_start = n - 8 - (program_length - 1);
  Bytes damaged = both;
  // Starts three bytes into the streams and stops before the trailer, so the settings and the
  // length stay good and only the streams are damaged. XOR with 0x5A never gives back the old
  // value.
  for (size_t at = program_start + program::SettingsBlock::kSize + 3; at < n - 8; at += 37)
    damaged[at] ^= 0x5A;
  c.Add("ovr_section", "bad-streams", damaged);
  Bytes counts = both;
  // The counts lie at 4 and 6 within the menu section. They now claim 65535 items and 768 menus
  // where four items are stored. The second call takes the first one's result, so the seed carries
  // both.
  counts = Poke16(counts, 64 + 4, 0xFFFF);  // menu items
  counts = Poke16(counts, 64 + 6, 0x0300);  // menus
  c.Add("ovr_section", "bad-menu-counts", counts);
  // A stand-alone application as the maker makes it, with the delivered menus.
  maker::AppSource source;
  maker::SourceError error;
  maker::BuiltProgram built;
  if (maker::ReadSource(kSource, source, error) &&
      maker::BuildProgram(source, true, built, error)) {
    c.Add("ovr_section", "made", Written([&](program::CodecFile& f) {
            WriteMenuSection(f, built.menus);
            WriteProgramSection(f, built.section);
          }));
  }
}

// Start has to come before the first record and Finish after the last. The packed flag goes to the
// output alone, so one fill can produce both forms.
Bytes Worksheet(bool packed, const std::function<void(files::WorksheetRecordWriter&)>& fill) {
  return Written([&](program::CodecFile& f) {
    files::WorksheetOutput out(f, packed);
    out.Start();
    files::WorksheetRecordWriter w(out);
    fill(w);
    out.Finish();
  });
}

// Two words go first, low byte first: the type, then the body's length, so nine bytes of body give
// 09 00. A body of 65536 bytes or more would not fit its length word.
Bytes RawRecord(uint16_t type, const Bytes& body) {
  Bytes out = {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8),
               static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8)};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The first byte says whether the rest is the packed form (bit 0).
void WorksheetSeeds(Corpus& c) {
  auto records = [](files::WorksheetRecordWriter& w) {
    w.Bof();
    w.Range({0, 0, 3, 9});
    // wksfile_fuzz.cpp asks for a range called TOTAL in one of its combine requests and among its
    // linked values, so under another name this seed would not answer them.
    w.Name("TOTAL", {1, 2, 1, 4});
    w.Override(1, 3);
    w.Integer(1, 3, -2);
    w.Blank(0, 1);
    w.Label(2, 0, '\'', "Rent");
    w.Label(2, 1, '^', std::string(300, 'x'));
    w.Number(3, 3, 1.25e-7);
    w.Value(3, 4, 40000);
    w.Err(0, 2);
    w.Na(0, 3);
    w.Eof();
  };
  Bytes plain = Worksheet(false, records);
  Bytes packed = Worksheet(true, records);
  c.Add("wksfile", "plain", Prefixed(0, plain));
  c.Add("wksfile", "packed", Prefixed(1, packed));
  // The BOF record is 6 bytes; the RANGE record's length word follows at 8.
  c.Add("wksfile", "bad-length-past-end", Prefixed(0, Poke16(plain, 8, 0x7FF0)));
  // The range's coordinates take eight bytes from 10 on. With a length of 3 the next record header
  // would be looked for at 13, inside them.
  c.Add("wksfile", "bad-short-range", Prefixed(0, Poke16(plain, 8, 3)));
  c.Add("wksfile", "bad-no-eof", Prefixed(0, Cut(plain, plain.size() - 4)));
  c.Add("wksfile", "bad-packed-cut", Prefixed(1, Cut(packed, packed.size() / 2)));
  c.Add("wksfile", "bad-plain-as-packed", Prefixed(1, plain));
  Bytes label = Worksheet(false, [](files::WorksheetRecordWriter& w) {
    w.Bof();
    w.Label(0, 0, '"', "no end");
    w.Eof();
  });
  // The label's closing NUL becomes a letter.
  for (size_t i = 6; i + 4 < label.size(); ++i)
    if (label[i] == 0 && label[i - 1] == 'd') label[i] = 'x';
  c.Add("wksfile", "bad-label-without-nul", Prefixed(0, label));
  // Records other programs write and this one only reads: a FORMULA with its value and code, its
  // STRING, the other NAME record, and one nobody here knows.
  Bytes others = RawRecord(files::wks::kBof, {0x04, 0x04});
  // FORMULA and STRING begin with the same five bytes, so both speak of one cell. The 3, 0 in the
  // FORMULA counts the three code bytes behind it. The end record stays last.
  for (const Bytes& r : {
           RawRecord(files::wks::kFormula,
                     {0x7F, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F, 3, 0, 0x01, 0x02, 0x03}),
           RawRecord(files::wks::kString, {0x7F, 1, 0, 2, 0, 'a', 'b', 'c', 0}),
           RawRecord(files::wks::kName2,
                     {'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 1, 0, 4, 0}),
           RawRecord(0x0096, {1, 2, 3, 4, 5}),
           RawRecord(files::wks::kEof, {}),
       })
    others.insert(others.end(), r.begin(), r.end());
  c.Add("wksfile", "records-read-only", Prefixed(0, others));
}

// Help files as sheetmk makes them, their texts, and damaged files.
void HelpSeeds(Corpus& c) {
  // The page numbers skip 3, and the line with page 9 begins with a backslash, which sets it apart
  // from the lines that open a page.
  const std::string text =
      "page 1\nIndex\nlink 2: Income\nlink 4: Printing\n\\page 9 is text\n"
      "page 2\nType your income.\nlink 1: Back\n"
      "page 4\nLast page\n";
  maker::HelpPages pages;
  maker::SourceError error;
  if (!maker::ReadHelpSource(text, pages, error)) return;
  const Bytes file = maker::WriteHelpFile(pages);
  c.Add("help", "pages", file);
  c.Add("help", "text", Text(text));
  c.Add("help", "bad-cut-index", Cut(file, file.size() - 2));
  c.Add("help", "bad-line-past-page", Poke16(file, 6, 0x7000));
  c.Add("help", "bad-index-past-end", Poke16(file, 2, 0x7FFF));
}

// A colour file as the Video menu writes it, and others that are not one.
void ColourFileSeeds(Corpus& c) {
  commands::ColourFileTables tables;
  // The colour entries count up from 0x10 and the black-and-white ones down from 0x70, so mixed-up
  // tables or entries would show in the bytes.
  for (size_t i = 0; i < tables.colour.size(); ++i) {
    tables.colour[i] = static_cast<uint8_t>(0x10 + i);
    tables.black_and_white[i] = static_cast<uint8_t>(0x70 - i);
    tables.monochrome[i] = 0x07;
  }
  program::CodecMemoryFile file;
  host::DosError ignored = host::DosError::kNone;
  commands::WriteColourFile(file, tables, ignored);
  const Bytes bytes = *file.Bytes();
  c.Add("colourfile", "tables", bytes);
  c.Add("colourfile", "bad-cut", Cut(bytes, bytes.size() - 8));
  Bytes longer = bytes;
  longer.push_back(0x55);
  c.Add("colourfile", "bad-longer", longer);
}

// Returns 2 for a wrong call, 1 if a seed could not be written and otherwise 0. A formula or
// source that does not compile prints a message but leaves the status alone. The seed functions
// share only c, so their order is free.
int Main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " CORPUS-DIR\n";
    return 2;
  }
  Corpus c(argv[1]);
  CodecSeeds(c);
  DifSeeds(c);
  FormulaCodeSeeds(c);
  FormulaTextSeeds(c);
  ImportSeeds(c);
  OvrSeeds(c);
  WorksheetSeeds(c);
  SourceSeeds(c);
  HelpSeeds(c);
  ColourFileSeeds(c);
  std::cout << "seeds written: " << c.Total() << " bytes\n";
  return c.Failed() ? 1 : 0;
}

}  // namespace
}  // namespace sheetrun::fuzz

int main(int argc, char** argv) {
  return sheetrun::fuzz::Main(argc, argv);
}
