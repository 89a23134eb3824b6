// Files written here opened by other spreadsheet programs with the same values and texts, and
// their files read here: Gnumeric's ssconvert (worksheet and DIF files) where it is installed, and
// the npm package xlsx (SheetJS, WK1 both ways) where node runs and scripts/interop has put the
// package under the build directory (or SHEETRUN_NODE_MODULES names its node_modules).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/DifReader.h"
#include "files/DifWriter.h"
#include "files/FileRun.h"
#include "files/MemoryWorksheet.h"
#include "files/TextLines.h"
#include "files/WorksheetSaver.h"
#include "host/linux/LinuxFileSystem.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::files {
namespace {

namespace stdfs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

bool HaveSsconvert() {
  return std::system("command -v ssconvert >/dev/null 2>&1") == 0;
}

class Scratch {
 public:
  Scratch() {
    std::string pattern = (stdfs::temp_directory_path() / "sheetrun-interop-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~Scratch() { stdfs::remove_all(root_); }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }

 private:
  std::string root_;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A small CSV reader: quoted fields with doubled quotes, no line breaks inside fields.
Rows ReadCsv(const std::string& path) {
  Rows rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (quoted) {
        if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
          fields.back() += '"';
          ++i;
        } else if (c == '"') {
          quoted = false;
        } else {
          fields.back() += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    rows.push_back(fields);
  }
  return rows;
}

// Fields equal as numbers when both are numbers (another program may print more digits of the
// same double), else as texts.
void ExpectSameTable(const Rows& got, const Rows& expected, const std::string& context,
                     double relative = 0) {
  ASSERT_EQ(got.size(), expected.size()) << context;
  for (size_t r = 0; r < expected.size(); ++r) {
    for (size_t c = 0; c < expected[r].size(); ++c) {
      std::string field = c < got[r].size() ? got[r][c] : "";
      char* end_got = nullptr;
      char* end_expected = nullptr;
      double a = std::strtod(field.c_str(), &end_got);
      double b = std::strtod(expected[r][c].c_str(), &end_expected);
      if (!field.empty() && *end_got == '\0' && !expected[r][c].empty() && *end_expected == '\0') {
        EXPECT_NEAR(a, b, std::fabs(b) * relative) << r << "," << c << "\n" << context;
      } else {
        EXPECT_EQ(field, expected[r][c]) << r << "," << c << "\n" << context;
      }
    }
  }
}

bool Convert(const std::string& from, const std::string& to, const char* exporter) {
  std::string command =
      std::string("ssconvert -T ") + exporter + " '" + from + "' '" + to + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

testing::MemoryWorksheet Sample() {
  testing::MemoryWorksheet ws;
  ws.Number(1, 1, 32767);
  ws.Number(1, 2, -32768);
  ws.Number(1, 3, 1.5);
  ws.Number(1, 4, 1234567.875);
  ws.Label(2, 1, "hello, world");
  ws.Label(2, 2, "centred", '^');
  ws.Label(2, 3, "say \"hi\"", '"');
  ws.Number(3, 1, -0.001);
  ws.Number(3, 4, 32768);
  return ws;
}

const Rows kSampleRows = {
    {"32767", "hello, world", "-0.001"},
    {"-32768", "centred", ""},
    {"1.5", "say \"hi\"", ""},
    {"1234567.875", "", "32768"},
};

TEST(Interop, AWorksheetFileOpensInGnumericWithTheSameValues) {
  if (!HaveSsconvert()) GTEST_SKIP() << "ssconvert is not installed";
  Scratch scratch;
  testing::MemoryWorksheet ws = Sample();
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  {
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    WorksheetOutput out(file, false);
    out.Start();
    WorksheetRecordWriter writer(out);
    WorksheetSaver::WriteRecords(writer, ws, {1, 1, 256, 32000}, SaveMode::kInput);
    ASSERT_TRUE(out.Finish());
  }
  WriteBytes(scratch.Path("data.wk1"), *bytes);
  ASSERT_TRUE(Convert(scratch.Path("data.wk1"), scratch.Path("data.csv"), "Gnumeric_stf:stf_csv"));
  ExpectSameTable(ReadCsv(scratch.Path("data.csv")), kSampleRows, "worksheet file");
}

TEST(Interop, ADifFileOpensInGnumericAndGnumericsDifLoadsHere) {
  if (!HaveSsconvert()) GTEST_SKIP() << "ssconvert is not installed";
  Scratch scratch;
  // Order C: one tuple per row, as the sample's rows.
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  {
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    DifWriter writer(file);
    writer.Header(3, 4);
    for (const auto& row : kSampleRows) {
      writer.BeginTuple();
      for (const std::string& cell : row) {
        char* end = nullptr;
        double v = std::strtod(cell.c_str(), &end);
        if (!cell.empty() && *end == '\0') {
          writer.Number(v);
        } else {
          writer.Text(cell);
        }
      }
    }
    writer.End();
  }
  WriteBytes(scratch.Path("ours.dif"), *bytes);
  ASSERT_TRUE(Convert(scratch.Path("ours.dif"), scratch.Path("ours.csv"), "Gnumeric_stf:stf_csv"));
  ExpectSameTable(ReadCsv(scratch.Path("ours.csv")), kSampleRows, "DIF");

  // Gnumeric writes the same table as DIF; every value comes back here.
  ASSERT_TRUE(Convert(scratch.Path("ours.dif"), scratch.Path("theirs.dif"), "Gnumeric_dif:dif"));
  std::ifstream in(scratch.Path("theirs.dif"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto data = std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(data));
  TextLines lines(file);
  DifReader reader(lines);
  ASSERT_TRUE(reader.SkipHeader());
  Rows rows;
  for (;;) {
    DifItem item = reader.Next();
    if (item.kind == DifItem::Kind::kBot) {
      rows.emplace_back();
    } else if (item.kind == DifItem::Kind::kNumber) {
      ASSERT_FALSE(rows.empty());
      std::ostringstream s;
      s.precision(17);
      s << item.number;
      rows.back().push_back(s.str());
    } else if (item.kind == DifItem::Kind::kText) {
      ASSERT_FALSE(rows.empty());
      rows.back().push_back(item.text);
    } else {
      ASSERT_EQ(item.kind, DifItem::Kind::kEod) << text;
      break;
    }
  }
  // Gnumeric's DIF export keeps six significant digits.
  ExpectSameTable(rows, kSampleRows, text, 1e-5);
}

// ---- The npm package xlsx ----

// The node_modules folder that holds xlsx, or empty when node or the package is missing.
std::string XlsxModules() {
  if (std::system("command -v node >/dev/null 2>&1") != 0) return {};
  stdfs::path modules;
  if (const char* named = std::getenv("SHEETRUN_NODE_MODULES")) {
    modules = named;
  } else {
    modules = stdfs::path(SHEETRUN_BINARY).parent_path() / "interop" / "node_modules";
  }
  return stdfs::exists(modules / "xlsx" / "package.json") ? modules.string() : std::string();
}

// The node side of both directions. "write FILE" makes a WK1 file from the cells on standard
// input (lines: address, tab, n or s, tab, value); "list FILE" prints the cells of a worksheet
// file in the same form, in row order.
constexpr const char* kXlsxScript = R"(
const X = require('xlsx');
const [mode, file] = process.argv.slice(2);
if (mode === 'write') {
  const ws = {};
  let last = {r: 0, c: 0};
  for (const line of require('fs').readFileSync(0, 'latin1').split('\n')) {
    if (!line) continue;
    const [addr, type, value] = line.split('\t');
    ws[addr] = type === 'n' ? {t: 'n', v: Number(value)} : {t: 's', v: value};
    const at = X.utils.decode_cell(addr);
    last = {r: Math.max(last.r, at.r), c: Math.max(last.c, at.c)};
  }
  ws['!ref'] = X.utils.encode_range({s: {r: 0, c: 0}, e: last});
  const wb = X.utils.book_new();
  X.utils.book_append_sheet(wb, ws, 'Sheet1');
  X.writeFile(wb, file, {bookType: 'wk1'});
} else {
  const wb = X.readFile(file);
  const ws = wb.Sheets[wb.SheetNames[0]];
  const cells = Object.keys(ws).filter(k => k[0] !== '!').map(k => [X.utils.decode_cell(k), k]);
  cells.sort((a, b) => a[0].r - b[0].r || a[0].c - b[0].c);
  for (const [, k] of cells) {
    const cell = ws[k];
    if (cell.t === 'z') continue;
    process.stdout.write(k + '\t' + (cell.t === 'n' ? 'n\t' + String(cell.v) : 's\t' + cell.v) + '\n');
  }
}
)";

struct XlsxCell {
  int column;
  int row;
  bool number;
  double value;
  std::string text;
  char prefix = '\'';
};

std::string Address(int column, int row) {
  std::string letters;
  for (int c = column; c > 0; c = (c - 1) / 26) letters.insert(0, 1, char('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

// Whole numbers on both sides of the INTEGER limits, fractions that need all 17 digits, very
// large and small numbers (xlsx 0.18.5 writes numbers below about 1e-300 wrongly), texts with the
// separators of other formats, a text that looks like a number, and labels of every prefix.
const std::vector<XlsxCell> kXlsxCells = {
    {1, 1, true, 32767, ""},
    {2, 1, true, -32768, ""},
    {3, 1, true, 32768, ""},
    {4, 1, true, 1.5, ""},
    {5, 1, true, 0, ""},
    {1, 2, true, 0.1 + 0.2, ""},
    {2, 2, true, -0.001, ""},
    {3, 2, true, 123456789012.0, ""},
    {4, 2, true, 1e300, ""},
    {5, 2, true, -2.5e-200, ""},
    {1, 3, false, 0, "hello, world"},
    {2, 3, false, 0, "say \"hi\"", '"'},
    {3, 3, false, 0, "centred", '^'},
    {4, 3, false, 0, "12"},
    {5, 3, false, 0, "tab;semi|pipe"},
    {2, 5, true, 7, ""},
    {30, 5, false, 0, "column AD"},
};

// The node side's listing read back: numbers as doubles, texts as they are.
std::vector<XlsxCell> ParseListing(const std::string& listing) {
  std::vector<XlsxCell> cells;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    size_t tab1 = line.find('\t');
    size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) {
      ADD_FAILURE() << "listing line: " << line;
      continue;
    }
    std::string address = line.substr(0, tab1);
    size_t digits = address.find_first_of("0123456789");
    XlsxCell cell{0, 0, line[tab1 + 1] == 'n', 0, ""};
    for (size_t i = 0; i < digits; ++i) cell.column = cell.column * 26 + (address[i] - 'A' + 1);
    cell.row = std::atoi(address.c_str() + digits);
    if (cell.number) {
      cell.value = std::strtod(line.c_str() + tab2 + 1, nullptr);
    } else {
      cell.text = line.substr(tab2 + 1);
    }
    cells.push_back(cell);
  }
  return cells;
}

std::string Listing(const std::vector<XlsxCell>& cells) {
  std::ostringstream out;
  out.precision(17);
  for (const XlsxCell& c : cells) {
    out << Address(c.column, c.row) << '\t';
    if (c.number) {
      out << "n\t" << c.value << '\n';
    } else {
      out << "s\t" << c.text << '\n';
    }
  }
  return out.str();
}

class XlsxInterop : public ::testing::Test {
 protected:
  // The file system makes the scratch folder the working directory; it goes before the folder.
  void TearDown() override {
    std::error_code ignored;
    stdfs::current_path(start_directory_, ignored);
  }
  void SetUp() override {
    start_directory_ = stdfs::current_path();
    modules_ = XlsxModules();
    if (modules_.empty())
      GTEST_SKIP() << "node or the npm package xlsx is not there (scripts/interop)";
    std::ofstream(scratch_.Path("xlsx.js")) << kXlsxScript;
    fs_ =
        std::make_unique<host::LinuxFileSystem>(std::map<int, std::string>{{4, scratch_.Path("")}});
    fs_->SetCurrentDrive(4);
    run_ = std::make_unique<testing::FileRun>(*fs_);
    // Packed files for the data-file extension: a WK1 name still means the plain records.
    run_->settings.SetWord(program::settings_offset::kCompatibleFiles, -1);
  }

  // Runs the node side; its standard output.
  std::string Node(const std::string& mode, const std::string& file, const std::string& input) {
    std::ofstream(scratch_.Path("in.txt"), std::ios::binary) << input;
    std::string command = "NODE_PATH='" + modules_ + "' node '" + scratch_.Path("xlsx.js") + "' " +
                          mode + " '" + file + "' <'" + scratch_.Path("in.txt") + "' >'" +
                          scratch_.Path("out.txt") + "' 2>'" + scratch_.Path("err.txt") + "'";
    int status = std::system(command.c_str());
    std::ifstream err(scratch_.Path("err.txt"));
    std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << errors;
    std::ifstream out(scratch_.Path("out.txt"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  }

  Scratch scratch_;
  stdfs::path start_directory_;
  std::string modules_;
  std::unique_ptr<host::LinuxFileSystem> fs_;
  std::unique_ptr<testing::FileRun> run_;
};

TEST_F(XlsxInterop, AWk1FileWrittenByXlsxLoadsWithItsValuesAndTexts) {
  Node("write", scratch_.Path("theirs.wk1"), Listing(kXlsxCells));
  ASSERT_EQ(run_->Get("D:\\THEIRS.WK1"), 0);
  EXPECT_TRUE(run_->TakeMessages().empty());
  size_t found = 0;
  for (const XlsxCell& want : kXlsxCells) {
    const testing::MemoryCell* got = run_->sheet.At(want.column, want.row);
    const std::string where = Address(want.column, want.row);
    ASSERT_NE(got, nullptr) << where;
    ++found;
    if (want.number) {
      EXPECT_EQ(got->content, SaveCell::Content::kNumber) << where;
      EXPECT_EQ(got->number, want.value) << where;
    } else {
      EXPECT_EQ(got->content, SaveCell::Content::kText) << where;
      EXPECT_EQ(got->text, want.text) << where;
    }
  }
  EXPECT_EQ(run_->sheet.cells.size(), found);
}

TEST_F(XlsxInterop, AWk1FileWrittenHereReadsInXlsxWithTheSameValuesAndTexts) {
  testing::MemoryWorksheet& sheet = run_->sheet;
  for (const XlsxCell& c : kXlsxCells) {
    if (c.number) {
      sheet.Number(c.column, c.row, c.value);
    } else {
      sheet.Label(c.column, c.row, c.text, c.prefix);
    }
  }
  // As the worksheet's last column and row would say.
  sheet.last_column = 30;
  sheet.last_row = 5;
  ASSERT_TRUE(run_->Save("D:\\OURS.WK1"));
  const std::string listing = Node("list", scratch_.Path("ours.wk1"), "");
  std::vector<XlsxCell> got = ParseListing(listing);
  ASSERT_EQ(got.size(), kXlsxCells.size()) << listing;
  for (size_t i = 0; i < got.size(); ++i) {
    const XlsxCell& want = kXlsxCells[i];
    const std::string where = Address(want.column, want.row);
    EXPECT_EQ(Address(got[i].column, got[i].row), where);
    EXPECT_EQ(got[i].number, want.number) << where;
    EXPECT_EQ(got[i].value, want.value) << where;
    EXPECT_EQ(got[i].text, want.text) << where;
  }
}

}  // namespace
}  // namespace sheetrun::files
