// DIF save and load and text import as they place values: tuple orders, missing and protected
// cells, targets beyond the worksheet, and how each ends.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/DifTransfer.h"
#include "files/MemoryWorksheet.h"
#include "files/RepeatingFile.h"
#include "files/TextImport.h"
#include "host/memory/MemoryHost.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::files {
namespace {

using Bytes = std::vector<uint8_t>;

struct MemoryEntries : EntryTarget {
  std::map<std::pair<int, int>, std::string> stored;  // "n:<number>" or "t:<text>"
  std::set<std::pair<int, int>> protected_cells;
  int last_column = 256;
  int last_row = 32000;
  int LastColumn() const override { return last_column; }
  int LastRow() const override { return last_row; }
  int StoreEntry(int c, int r, const LoadValue& v) override {
    if (protected_cells.count({c, r})) return 21;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v.number);
    stored[{c, r}] = v.kind == LoadValue::Kind::kText  ? "t:" + v.text
                     : v.kind == LoadValue::Kind::kErr ? "ERR"
                     : v.kind == LoadValue::Kind::kNa  ? "NA"
                                                       : std::string("n:") + buffer;
    return 0;
  }
  std::string At(int c, int r) const {
    auto it = stored.find({c, r});
    return it == stored.end() ? "-" : it->second;
  }
};

const std::string kDifHeader =
    "TABLE\n0,1\n\"\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n";

std::shared_ptr<Bytes> SaveDif(testing::MemoryWorksheet& ws, const CellBlock& block,
                               TupleOrder order) {
  auto bytes = std::make_shared<Bytes>();
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  EXPECT_TRUE(DifTransfer::Save(file, ws, block, order));
  return bytes;
}

DifLoadResult LoadDif(std::shared_ptr<Bytes> bytes, MemoryEntries& target, int c, int r,
                      TupleOrder order) {
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  TextLines lines(file);
  DifReader reader(lines);
  DifLoadResult result;
  result.end = DifTransfer::SkipHeader(reader);
  if (result.end != DifLoadResult::End::kDone) return result;
  return DifTransfer::Load(reader, target, c, r, order);
}

testing::MemoryWorksheet Block3x2() {
  testing::MemoryWorksheet ws;  // B2..D3
  ws.Number(2, 2, 1);
  ws.Number(3, 2, 2);
  ws.Label(4, 2, "a, b");
  ws.Number(2, 3, 4.5);
  ws.cells[{3, 3}].content = SaveCell::Content::kErr;  // C3
  // D3 is missing
  return ws;
}

TEST(DifTransfer, BothOrdersRebuildTheBlockElsewhere) {
  for (TupleOrder order : {TupleOrder::kRows, TupleOrder::kColumns}) {
    testing::MemoryWorksheet ws = Block3x2();
    auto bytes = SaveDif(ws, {2, 2, 4, 3}, order);
    std::string text(bytes->begin(), bytes->end());
    if (order == TupleOrder::kRows) {
      EXPECT_NE(text.find("VECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,3\r\n"), std::string::npos);
    } else {
      EXPECT_NE(text.find("VECTORS\r\n0,3\r\n\"\"\r\nTUPLES\r\n0,2\r\n"), std::string::npos);
    }
    MemoryEntries target;
    DifLoadResult r = LoadDif(bytes, target, 10, 20, order);
    EXPECT_EQ(r.end, DifLoadResult::End::kDone);
    EXPECT_EQ(r.refused_msg, 0);
    EXPECT_EQ(target.At(10, 20), "n:1");
    EXPECT_EQ(target.At(11, 20), "n:2");
    EXPECT_EQ(target.At(12, 20), "t:a, b");
    EXPECT_EQ(target.At(10, 21), "n:4.5");
    EXPECT_EQ(target.At(11, 21), "ERR");
    EXPECT_EQ(target.At(12, 21), "t:");  // a missing cell comes back as an empty label
    EXPECT_EQ(target.stored.size(), 6u);
  }
}

TEST(DifTransfer, AProtectedAreaRefusesItsCellsAndTheRestIsStored) {
  testing::MemoryWorksheet ws = Block3x2();
  auto bytes = SaveDif(ws, {2, 2, 4, 3}, TupleOrder::kRows);
  MemoryEntries target;
  target.protected_cells = {{1, 1}, {2, 2}};
  target.last_row = 1;  // the second row falls outside the worksheet
  DifLoadResult r = LoadDif(bytes, target, 1, 1, TupleOrder::kRows);
  EXPECT_EQ(r.end, DifLoadResult::End::kDone);
  EXPECT_EQ(r.refused_msg, 21);
  EXPECT_EQ(target.At(1, 1), "-");
  EXPECT_EQ(target.At(2, 1), "n:2");
  EXPECT_EQ(target.At(3, 1), "t:a, b");
  EXPECT_EQ(target.stored.size(), 2u);
}

TEST(DifTransfer, HowALoadEnds) {
  struct Case {
    const char* what;
    std::string text;
    DifLoadResult::End end;
  };
  const std::string& header = kDifHeader;
  const Case cases[] = {
      {"inside the header", "TABLE\n0,1\n", DifLoadResult::End::kHeaderShort},
      {"format error", header + "-1,0\nBOT\n0,5\nX\n", DifLoadResult::End::kFormatError},
      {"no EOD", header + "-1,0\nBOT\n0,5\nV\n", DifLoadResult::End::kFileEnded},
  };
  for (const Case& c : cases) {
    MemoryEntries target;
    auto bytes = std::make_shared<Bytes>(c.text.begin(), c.text.end());
    EXPECT_EQ(LoadDif(bytes, target, 1, 1, TupleOrder::kRows).end, c.end) << c.what;
  }
}

// The zero device of the in-memory file system, open for reading.
std::unique_ptr<host::DosFile> OpenZeroDevice(host::MemoryHost& host) {
  EXPECT_TRUE(host.Files().AddDevice("C:\\ZERO"));
  host::OpenResult opened =
      host.Files().Open("C:\\ZERO", host::DosAccess::kRead, host::DosShare::kDenyNone,
                        host::DosDisposition::kOpenExisting);
  EXPECT_NE(opened.file, nullptr);
  return std::move(opened.file);
}

DifLoadResult LoadDifFrom(std::unique_ptr<host::DosFile> device, MemoryEntries& target,
                          TupleOrder order) {
  program::CodecFile file(std::move(device));
  TextLines lines(file);
  DifReader reader(lines);
  DifLoadResult result;
  result.end = DifTransfer::SkipHeader(reader);
  if (result.end != DifLoadResult::End::kDone) return result;
  return DifTransfer::Load(reader, target, 3, 4, order);
}

// A DIF source that never ends stops at the format's limits: a line longer than any DIF line,
// tuples past the worksheet (nothing after them can land), or a tuple longer than any worksheet.
TEST(DifTransfer, ASourceThatNeverEndsStopsAtTheFormatsLimits) {
  host::MemoryHost host;
  MemoryEntries zeros;
  EXPECT_EQ(LoadDifFrom(OpenZeroDevice(host), zeros, TupleOrder::kRows).end,
            DifLoadResult::End::kFormatError);

  struct Case {
    const char* what;
    std::string pattern;  // after the header and a first BOT
    TupleOrder order;
    DifLoadResult::End end;
    size_t stored;  // with the pointer at C4 of a worksheet of 20 columns and 50 rows
  };
  const Case cases[] = {
      {"tuples across the columns", "0,1\nV\n-1,0\nBOT\n", TupleOrder::kRows,
       DifLoadResult::End::kDone, 18},
      {"tuples down the rows", "0,1\nV\n-1,0\nBOT\n", TupleOrder::kColumns,
       DifLoadResult::End::kDone, 47},
      {"a column tuple for ever", "1,0\n\"a\"\n", TupleOrder::kRows,
       DifLoadResult::End::kFormatError, 47},
      {"a row tuple for ever", "1,0\n\"a\"\n", TupleOrder::kColumns,
       DifLoadResult::End::kFormatError, 18},
      {"no line feed", "x", TupleOrder::kRows, DifLoadResult::End::kFormatError, 0},
  };
  for (const Case& c : cases) {
    MemoryEntries target;
    target.last_column = 20;
    target.last_row = 50;
    auto device = std::make_unique<testing::RepeatingFile>(kDifHeader + "-1,0\nBOT\n", c.pattern);
    DifLoadResult r = LoadDifFrom(std::move(device), target, c.order);
    EXPECT_EQ(r.end, c.end) << c.what;
    EXPECT_EQ(target.stored.size(), c.stored) << c.what;
  }
}

ImportResult Import(const std::string& text, MemoryEntries& target, bool numbers) {
  auto bytes = std::make_shared<Bytes>(text.begin(), text.end());
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  return TextImport::Import(file, target, 2, 5, numbers, formula::ReaderSettings{});
}

ImportResult ImportFrom(std::unique_ptr<host::DosFile> device, MemoryEntries& target,
                        bool numbers) {
  program::CodecFile file(std::move(device));
  return TextImport::Import(file, target, 2, 5, numbers, formula::ReaderSettings{});
}

// A source that never ends is read only as far as the worksheet's last row: every line takes a
// row, a run of zero bytes (dropped, as every control character) ends its line after 512 of them,
// and a line without a line feed is cut after 512 characters.
TEST(TextImport, ASourceThatNeverEndsStopsAtTheWorksheetsLastRow) {
  host::MemoryHost host;
  MemoryEntries zeros;  // rows to 32000
  ImportResult r = ImportFrom(OpenZeroDevice(host), zeros, false);
  EXPECT_EQ(r.end, ImportResult::End::kDone);
  EXPECT_EQ(r.lines, 32000 - 5 + 1);
  EXPECT_EQ(r.stored, 0);

  std::string abcd;
  for (int i = 0; i < 512 / 4; ++i) abcd += "abcd";
  struct Case {
    const char* what;
    std::string pattern;
    bool numbers;
    std::string b49, b50;  // what the last two rows hold
  };
  const Case cases[] = {
      {"lines", "text\n", false, "t:text", "t:text"},
      {"no line feed", "abcd", false, "t:" + abcd, "t:" + abcd},
      {"numbers", "7 \"q\"\n", true, "n:7", "n:7"},
      // 512 characters of the file: the 5 and 511 zero bytes, then the other 89 and the line feed.
      {"zeros after", "5" + std::string(600, '\0') + "\n", true, "n:5", "-"},
  };
  for (const Case& c : cases) {
    MemoryEntries target;
    target.last_row = 50;
    r = ImportFrom(std::make_unique<testing::RepeatingFile>("", c.pattern), target, c.numbers);
    EXPECT_EQ(r.end, ImportResult::End::kDone) << c.what;
    EXPECT_EQ(r.lines, 46) << c.what;
    EXPECT_EQ(target.At(2, 49), c.b49) << c.what;
    EXPECT_EQ(target.At(2, 50), c.b50) << c.what;
  }
}

TEST(TextImport, TextLinesBecomeLabelsDownTheRows) {
  MemoryEntries target;
  ImportResult r = Import("first\n\n" + std::string(600, 'x') + "\nlast", target, false);
  EXPECT_EQ(r.end, ImportResult::End::kDone);
  EXPECT_EQ(r.lines, 5);
  EXPECT_EQ(target.At(2, 5), "t:first");
  EXPECT_EQ(target.At(2, 6), "-");  // the empty line leaves its row empty
  EXPECT_EQ(target.At(2, 7), "t:" + std::string(512, 'x'));
  EXPECT_EQ(target.At(2, 8), "t:" + std::string(88, 'x'));
  EXPECT_EQ(target.At(2, 9), "t:last");
}

TEST(TextImport, NumbersSpreadAcrossTheColumns) {
  MemoryEntries target;
  ImportResult r = Import("12 -3.5e+2 \"abc\" 7\n1.2.3\n", target, true);
  EXPECT_EQ(r.end, ImportResult::End::kDone);
  EXPECT_EQ(target.At(2, 5), "n:12");
  EXPECT_EQ(target.At(3, 5), "n:-350");
  EXPECT_EQ(target.At(4, 5), "t:abc");
  EXPECT_EQ(target.At(5, 5), "n:7");
  EXPECT_EQ(target.At(2, 6), "n:1.2");
  EXPECT_EQ(target.At(3, 6), "n:0.3");
}

TEST(TextImport, ARefusalOrAnUnreadableNumberEndsTheImport) {
  MemoryEntries refusing;
  refusing.protected_cells = {{3, 5}};
  ImportResult r = Import("1 2 3\n4\n", refusing, true);
  EXPECT_EQ(r.end, ImportResult::End::kRefused);
  EXPECT_EQ(r.refused_msg, 21);
  EXPECT_EQ(refusing.stored.size(), 1u);

  MemoryEntries unreadable;
  r = Import("1 % 2\n4\n", unreadable, true);
  EXPECT_EQ(r.end, ImportResult::End::kUnreadable);
  EXPECT_EQ(unreadable.stored.size(), 1u);

  MemoryEntries small;
  small.last_row = 6;
  small.last_column = 3;
  r = Import("1 2 3\n4\n5\n6\n", small, true);
  EXPECT_EQ(r.end, ImportResult::End::kDone);
  EXPECT_EQ(small.stored.size(), 3u);  // B5, C5 and B6: the rest lies outside
}

}  // namespace
}  // namespace sheetrun::files
