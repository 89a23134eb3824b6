// Files written here opened by another spreadsheet program (Gnumeric's ssconvert, where it is
// installed) with the same values and texts, and its DIF files read here.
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
#include "files/MemoryWorksheet.h"
#include "files/TextLines.h"
#include "files/WorksheetSaver.h"
#include "start/CodecFile.h"
#include "start/CodecMemoryFile.h"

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
    start::CodecFile file(std::make_unique<start::CodecMemoryFile>(bytes));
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
    start::CodecFile file(std::make_unique<start::CodecMemoryFile>(bytes));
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
  start::CodecFile file(std::make_unique<start::CodecMemoryFile>(data));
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

}  // namespace
}  // namespace sheetrun::files
