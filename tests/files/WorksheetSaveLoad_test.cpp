// Saving a worksheet into records and putting records back: the save modes, relative and absolute
// positions, Get and Combine placement, the skip rules, and what loading must never change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/MemoryWorksheet.h"
#include "files/WorksheetLoader.h"
#include "files/WorksheetRecordReader.h"
#include "files/WorksheetSaver.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::files {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::MemoryWorksheet;

Bytes Save(MemoryWorksheet& ws, const CellBlock& block, SaveMode mode, bool packed = false) {
  auto bytes = std::make_shared<Bytes>();
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  WorksheetOutput out(file, packed);
  out.Start();
  WorksheetRecordWriter writer(out);
  WorksheetSaver::WriteRecords(writer, ws, block, mode);
  EXPECT_TRUE(out.Finish());
  return *bytes;
}

LoadResult Load(const Bytes& bytes, MemoryWorksheet& ws, const LoadRequest& request = {},
                bool packed = false) {
  program::CodecFile file(
      std::make_unique<program::CodecMemoryFile>(std::make_shared<Bytes>(bytes)));
  WorksheetInput in(file, packed);
  WorksheetLoader loader(ws, request);
  return loader.Load(in);
}

// The records of a file as "type@column,row" (cells) or the type alone.
std::vector<std::string> Records(const Bytes& bytes) {
  program::CodecFile file(
      std::make_unique<program::CodecMemoryFile>(std::make_shared<Bytes>(bytes)));
  WorksheetInput in(file, false);
  in.Start();
  WorksheetRecordReader reader(in);
  std::vector<std::string> out;
  WorksheetRecord r;
  while (reader.Next(r) == WorksheetRecordReader::Result::kRecord) {
    std::string s = std::to_string(r.type);
    if (IsCellKind(r.kind)) s += "@" + std::to_string(r.column) + "," + std::to_string(r.row);
    out.push_back(s);
    if (r.kind == RecordKind::kEof) break;
  }
  return out;
}

MemoryWorksheet SampleSheet() {
  MemoryWorksheet ws;
  ws.Number(1, 1, 5);        // A1 input value
  ws.Number(2, 1, 7, true);  // B1 calculated
  ws.Number(3, 1, 9, true);  // C1 calculated, overridden
  ws.cells[{3, 1}].overridden = true;
  ws.Label(4, 1, "Title", '^', true);  // D1 the application's label
  ws.Label(5, 1, "", '\'', true);      // E1..E3 a run of the application's blank cells
  ws.cells[{5, 1}].rows = 3;
  ws.Label(6, 1, "abc");  // F1 typed label
  ws.cells[{1, 2}].content = SaveCell::Content::kErr;
  ws.cells[{2, 2}].content = SaveCell::Content::kNa;
  ws.cells[{3, 2}].content = SaveCell::Content::kBlank;
  return ws;
}

TEST(WorksheetSave, SaveModesChooseTheCells) {
  using V = std::vector<std::string>;
  const V head = {"0", "6"};
  struct Case {
    SaveMode mode;
    V cells;
  };
  const Case cases[] = {
      {SaveMode::kInput, {"13@0,0", "14@0,1", "14@1,1", "211@2,0", "13@2,0", "12@2,1", "15@5,0"}},
      {SaveMode::kBoth,
       {"13@0,0", "14@0,1", "13@1,0", "14@1,1", "211@2,0", "13@2,0", "12@2,1", "15@5,0"}},
      {SaveMode::kAll,
       {"13@0,0", "14@0,1", "13@1,0", "14@1,1", "211@2,0", "13@2,0", "12@2,1", "15@3,0", "15@4,0",
        "15@4,1", "15@5,0"}},
  };
  for (const Case& c : cases) {
    MemoryWorksheet ws = SampleSheet();
    V expected = head;
    expected.insert(expected.end(), c.cells.begin(), c.cells.end());
    expected.push_back("1");
    // The block ends at row 2: the run of three rows gives two labels.
    EXPECT_EQ(Records(Save(ws, {1, 1, 6, 2}, c.mode)), expected) << static_cast<int>(c.mode);
  }
}

TEST(WorksheetSave, XtractPositionsAreRelativeRangeAndNamesAbsolute) {
  MemoryWorksheet ws;
  ws.Number(3, 5, 1.5);  // C5
  ws.Number(4, 6, 2);    // D6
  ws.names = {{"INSIDE", {4, 6, 4, 6}}, {"OUTSIDE", {1, 1, 4, 6}}};
  Bytes file = Save(ws, {3, 5, 4, 7}, SaveMode::kInput);
  program::CodecFile f(std::make_unique<program::CodecMemoryFile>(std::make_shared<Bytes>(file)));
  WorksheetInput in(f, false);
  in.Start();
  WorksheetRecordReader reader(in);
  std::vector<WorksheetRecord> records;
  WorksheetRecord r;
  while (reader.Next(r) == WorksheetRecordReader::Result::kRecord) records.push_back(r);
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[1].range, (RecordRange{2, 4, 3, 6}));
  EXPECT_EQ(records[2].text, "INSIDE");  // only the name wholly inside the block
  EXPECT_EQ(records[2].range, (RecordRange{3, 5, 3, 5}));
  EXPECT_EQ(records[3].column, 0);
  EXPECT_EQ(records[3].row, 0);
  EXPECT_EQ(records[4].column, 1);
  EXPECT_EQ(records[4].row, 1);

  // A named Combine of that file puts the named cell at the pointer.
  MemoryWorksheet target;
  LoadRequest request;
  request.combine = true;
  request.origin_column = 10;
  request.origin_row = 20;
  request.range_name = "inside";
  ASSERT_EQ(Load(file, target, request), LoadResult::kOk);
  ASSERT_EQ(target.cells.size(), 1u);
  ASSERT_NE(target.At(10, 20), nullptr);
  EXPECT_EQ(target.At(10, 20)->number, 2);

  // Without a NAME of that text it is read as an address of the file's worksheet.
  MemoryWorksheet by_address;
  request.range_name = "C5";
  ASSERT_EQ(Load(file, by_address, request), LoadResult::kOk);
  ASSERT_EQ(by_address.cells.size(), 1u);
  EXPECT_EQ(by_address.At(10, 20)->number, 1.5);

  MemoryWorksheet missing;
  request.range_name = "NOWHERE";
  EXPECT_EQ(Load(file, missing, request), LoadResult::kRangeNotFound);
  EXPECT_TRUE(missing.cells.empty());
}

TEST(WorksheetLoad, GetPutsCellsBackWhereTheyWere) {
  MemoryWorksheet source = SampleSheet();
  Bytes file = Save(source, {1, 1, 6, 3}, SaveMode::kBoth);
  MemoryWorksheet ws;
  ws.Number(2, 1, 0, true);  // the application's formula cells
  ws.Number(3, 1, 0, true);
  ws.Number(3, 2, 42);  // erased by the BLANK record
  ASSERT_EQ(Load(file, ws), LoadResult::kOk);
  EXPECT_EQ(ws.At(1, 1)->number, 5);
  EXPECT_EQ(ws.At(1, 2)->content, SaveCell::Content::kErr);
  EXPECT_EQ(ws.At(2, 2)->content, SaveCell::Content::kNa);
  EXPECT_EQ(ws.At(2, 1)->number, 7);
  // A formula's saved value is its result until the next recalculation; only the value that
  // was typed over a formula (record 211 before it) comes back as an override.
  EXPECT_FALSE(ws.At(2, 1)->overridden);
  EXPECT_TRUE(ws.At(3, 1)->overridden);
  EXPECT_EQ(ws.At(3, 1)->number, 9);
  EXPECT_EQ(ws.At(3, 2)->content, SaveCell::Content::kBlank);
  EXPECT_EQ(ws.At(6, 1)->text, "abc");
}

TEST(WorksheetLoad, TheApplicationsOwnLabelsAreNeverReplaced) {
  MemoryWorksheet source;
  source.Label(1, 1, "{BEEP}{QUIT}");
  source.Number(2, 1, 3);
  source.Label(3, 1, "typed");
  Bytes file = Save(source, {1, 1, 3, 1}, SaveMode::kInput);
  MemoryWorksheet ws;
  ws.Label(1, 1, "{GOTO}A5~", '\'', true);  // a macro in a fixed label
  ws.Label(2, 1, "Net", '\'', true);
  ws.Label(3, 1, "", '\'', true);  // a blank cell of a run takes what the user typed there
  ASSERT_EQ(Load(file, ws), LoadResult::kOk);
  EXPECT_EQ(ws.At(1, 1)->text, "{GOTO}A5~");
  EXPECT_EQ(ws.At(2, 1)->text, "Net");
  EXPECT_EQ(ws.At(3, 1)->text, "typed");
}

TEST(WorksheetLoad, CombineAddsAndSubtractsOnlyNumbers) {
  MemoryWorksheet source;
  source.Number(1, 1, 10);
  source.Number(2, 1, 2.5);
  source.Label(3, 1, "new text");
  source.Number(4, 1, 4);
  Bytes file = Save(source, {1, 1, 4, 1}, SaveMode::kInput);
  struct Case {
    CombineMode mode;
    double a, b;
    const char* c;
  };
  const Case cases[] = {
      {CombineMode::kCopy, 10, 2.5, "new text"},
      {CombineMode::kAdd, 11, 2.5, "old"},
      {CombineMode::kSub, -9, 2.5, "old"},
  };
  for (const Case& c : cases) {
    MemoryWorksheet ws;
    ws.Number(2, 3, 1);         // B3, where A1 of the file lands
    ws.Label(3, 3, "onto me");  // C3: a label under a number
    ws.Label(4, 3, "old");      // D3: a label under a label
    LoadRequest request;
    request.combine = true;
    request.mode = c.mode;
    request.origin_column = 2;
    request.origin_row = 3;
    ASSERT_EQ(Load(file, ws, request), LoadResult::kOk);
    EXPECT_EQ(ws.At(2, 3)->number, c.a);
    if (c.mode == CombineMode::kCopy) {
      EXPECT_EQ(ws.At(3, 3)->content, SaveCell::Content::kNumber);
      EXPECT_EQ(ws.At(3, 3)->number, 2.5);
    } else {
      EXPECT_EQ(ws.At(3, 3)->content, SaveCell::Content::kText);
      EXPECT_EQ(ws.At(3, 3)->text, "onto me");
    }
    EXPECT_EQ(ws.At(4, 3)->text, c.c);
    EXPECT_EQ(ws.At(5, 3)->number, 4);  // a missing cell takes the value
  }
}

TEST(WorksheetLoad, TargetsOutsideTheWorksheetAreSkipped) {
  MemoryWorksheet source;
  source.Number(1, 1, 1);
  source.Number(3, 1, 3);
  source.Number(1, 4, 4);
  Bytes file = Save(source, {1, 1, 3, 4}, SaveMode::kInput);
  MemoryWorksheet ws;
  ws.last_column = 7;
  ws.last_row = 8;
  LoadRequest request;
  request.combine = true;
  request.origin_column = 6;
  request.origin_row = 6;
  ASSERT_EQ(Load(file, ws, request), LoadResult::kOk);
  EXPECT_EQ(ws.cells.size(), 1u);
  EXPECT_EQ(ws.At(6, 6)->number, 1);
}

Bytes RawFile(std::initializer_list<Bytes> records) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}
Bytes Rec(uint16_t type, Bytes body) {
  Bytes out;
  out.reserve(4 + body.size());
  out.push_back(static_cast<uint8_t>(type));
  out.push_back(static_cast<uint8_t>(type >> 8));
  out.push_back(static_cast<uint8_t>(body.size()));
  out.push_back(static_cast<uint8_t>(body.size() >> 8));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TEST(WorksheetLoad, RecordsOfOtherProgramsAndLyingFiles) {
  const Bytes bof = Rec(0, {0x06, 0x04});
  const Bytes eof = Rec(1, {});
  // A string formula: its value is no number, its text follows as a STRING record.
  Bytes string_formula = {0x7F, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xF0, 0x7F, 0, 0};
  Bytes label_without_prefix = {0x7F, 1, 0, 0, 0, 'x', 'y', 0};
  Bytes negative = {0x7F, 0xFF, 0xFF, 0, 0, 5, 0};
  MemoryWorksheet ws;
  ASSERT_EQ(Load(RawFile({bof, Rec(16, string_formula), Rec(51, {0x7F, 0, 0, 0, 0, 'h', 'i', 0}),
                          Rec(15, label_without_prefix), Rec(13, negative), eof}),
                 ws),
            LoadResult::kOk);
  EXPECT_EQ(ws.At(1, 1)->text, "hi");
  EXPECT_EQ(ws.At(2, 1)->text, "xy");
  EXPECT_EQ(ws.cells.size(), 2u);

  struct Case {
    const char* what;
    Bytes file;
    LoadResult result;
  };
  const Case cases[] = {
      {"no BOF first", RawFile({Rec(13, {0x7F, 0, 0, 0, 0, 1, 0}), eof}),
       LoadResult::kNotWorksheet},
      {"BOF of another length", RawFile({Rec(0, {4, 4, 0}), eof}), LoadResult::kNotWorksheet},
      {"empty file", {}, LoadResult::kNotWorksheet},
      {"a label without its NUL",
       RawFile({bof, Rec(13, {0x7F, 0, 0, 0, 0, 1, 0}), Rec(15, {0x7F, 0, 0, 1, 0, '\'', 'a'})}),
       LoadResult::kNotWorksheet},
      {"the magic of a packed file", {0x73, 0x73, 0x49, 0x50, 0, 0}, LoadResult::kWrongForm},
  };
  for (const Case& c : cases) {
    MemoryWorksheet sheet;
    sheet.protection = 1;
    EXPECT_EQ(Load(c.file, sheet), c.result) << c.what;
    EXPECT_EQ(sheet.protection, 1) << c.what;  // restored on the way out
  }
  // What was read before the bad record stays.
  MemoryWorksheet partial;
  Load(cases[3].file, partial);
  EXPECT_EQ(partial.At(1, 1)->number, 1);
}

TEST(WorksheetLoad, ProtectionIsOffWhileStoringAndBackAfter) {
  MemoryWorksheet source;
  source.Number(1, 1, 1);
  Bytes file = Save(source, {1, 1, 1, 1}, SaveMode::kInput);
  MemoryWorksheet ws;
  ws.protection = 1;
  ASSERT_EQ(Load(file, ws), LoadResult::kOk);
  EXPECT_EQ(ws.protection_seen_while_storing, 0);
  EXPECT_EQ(ws.protection, 1);
}

TEST(WorksheetLoad, PackedFilesRoundTrip) {
  MemoryWorksheet source;
  for (int c = 1; c <= 20; ++c) {
    for (int r = 1; r <= 100; ++r) {
      if ((c + r) % 3 == 0) {
        source.Label(c, r, "cell " + std::to_string(c * r));
      } else {
        source.Number(c, r, c * 1000.25 + r);
      }
    }
  }
  Bytes packed = Save(source, {1, 1, 256, 32000}, SaveMode::kInput, true);
  Bytes plain = Save(source, {1, 1, 256, 32000}, SaveMode::kInput, false);
  EXPECT_LT(packed.size(), plain.size());
  MemoryWorksheet back;
  ASSERT_EQ(Load(packed, back, {}, true), LoadResult::kOk);
  ASSERT_EQ(back.cells.size(), source.cells.size());
  for (const auto& [key, cell] : source.cells) {
    const testing::MemoryCell* got = back.At(key.first, key.second);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->content, cell.content);
    EXPECT_EQ(got->number, cell.number);
    EXPECT_EQ(got->text, cell.text);
  }
  MemoryWorksheet wrong;
  EXPECT_EQ(Load(packed, wrong, {}, false), LoadResult::kWrongForm);
  EXPECT_EQ(Load(plain, wrong, {}, true), LoadResult::kWrongForm);
}

}  // namespace
}  // namespace sheetrun::files
