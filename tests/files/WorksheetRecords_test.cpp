// The record layer of worksheet files: exact bytes written, every record read back in both forms,
// and files that lie about their lengths refused as bad files rather than read past.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "files/RepeatingFile.h"
#include "files/WorksheetFormat.h"
#include "files/WorksheetRecordReader.h"
#include "files/WorksheetRecordWriter.h"
#include "files/WorksheetStream.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::files {
namespace {

using Bytes = std::vector<uint8_t>;
using program::CodecFile;
using program::CodecMemoryFile;

// Sends records through the writer into a byte vector and reads such vectors back through the
// reader. WriteFile brackets the caller's records with Start and Finish, and shares the vector
// with the memory file so that the bytes outlive it. ReadFile goes the other way: it checks the
// form with Start, then collects records until an EOF record or a failure. Record and Join build
// files by hand, which gives the tests bytes the writer would not produce.
template <typename Fill>
Bytes WriteFile(bool packed, Fill fill) {
  auto bytes = std::make_shared<Bytes>();
  CodecFile file(std::make_unique<CodecMemoryFile>(bytes));
  WorksheetOutput out(file, packed);
  out.Start();
  WorksheetRecordWriter writer(out);
  fill(writer);
  EXPECT_TRUE(out.Finish());
  return *bytes;
}

// After a file read through to its EOF record, end is still kRecord. It also keeps that value when
// Start refuses the file, so start has to be looked at too.
struct ReadBack {
  WorksheetInput::StartResult start = WorksheetInput::StartResult::kOk;
  std::vector<WorksheetRecord> records;
  WorksheetRecordReader::Result end = WorksheetRecordReader::Result::kRecord;
};

ReadBack ReadFile(const Bytes& bytes, bool packed) {
  ReadBack back;
  CodecFile file(std::make_unique<CodecMemoryFile>(std::make_shared<Bytes>(bytes)));
  WorksheetInput in(file, packed);
  back.start = in.Start();
  if (back.start != WorksheetInput::StartResult::kOk) return back;
  WorksheetRecordReader reader(in);
  for (;;) {
    // A new record each time round, so no text or range from the record before can pass for
    // something the reader filled in.
    WorksheetRecord record;
    back.end = reader.Next(record);
    if (back.end != WorksheetRecordReader::Result::kRecord) break;
    back.records.push_back(record);
    if (record.kind == RecordKind::kEof) break;
  }
  return back;
}

// Type and body length go low byte first, then the body: type 211 with five bytes starts D3 00 05
// 00. The length is taken from the body, so a record that lies about it has to be spelled out as
// raw bytes.
Bytes Record(uint16_t type, const Bytes& body) {
  Bytes out = {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8),
               static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8)};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kBof = Record(0, {0x04, 0x04});
const Bytes kEof = Record(1, {});

TEST(WorksheetRecords, PlainFileBytesAreTheRecordsFieldByField) {
  Bytes file = WriteFile(false, [](WorksheetRecordWriter& w) {
    w.Bof();
    w.Range({0, 0, 2, 9});
    w.Name("TOTAL", {1, 2, 1, 4});
    w.Override(1, 3);
    // -2 is stored as a 16-bit two's complement number, low byte first: FE FF.
    w.Integer(1, 3, -2);
    w.Blank(0, 1);
    w.Label(2, 0, '\'', "Hi");
    w.Err(0, 2);
    w.Na(0, 3);
    w.Eof();
  });
  // The name fills a field of 16 bytes padded with NULs, followed by four 16-bit numbers (1, 2, 1,
  // 4), 24 bytes in all.
  Bytes name_body = {'T', 'O', 'T', 'A', 'L', 0, 0, 0, 0, 0, 0, 0,
                     0,   0,   0,   0,   1,   0, 2, 0, 1, 0, 4, 0};
  // Cell records open with the byte 0x7F, then column and row, both counted from 0. ERR and NA
  // have no type of their own: they are NUMBER records (14) whose value is the bit pattern 7FF0...
  // or FFF0..., low byte first.
  Bytes expected = Join({
      Record(0, {0x04, 0x04}),
      Record(6, {0, 0, 0, 0, 2, 0, 9, 0}),
      Record(11, name_body),
      Record(211, {0x7F, 1, 0, 3, 0}),
      Record(13, {0x7F, 1, 0, 3, 0, 0xFE, 0xFF}),
      Record(12, {0x7F, 0, 0, 1, 0}),
      Record(15, {0x7F, 2, 0, 0, 0, '\'', 'H', 'i', 0}),
      Record(14, {0x7F, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}),
      Record(14, {0x7F, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF}),
      Record(1, {}),
  });
  EXPECT_EQ(file, expected);
}

TEST(WorksheetRecords, WholeNumbersBelow32768GoAsIntegerAnyOtherAsNumber) {
  struct Case {
    double value;
    uint16_t type;
  };
  // The integer range is symmetric: -32768 would fit 16 bits but still goes as a NUMBER, as do
  // fractions and values out of range.
  const Case cases[] = {
      {32767, wks::kInteger}, {-32767, wks::kInteger}, {0, wks::kInteger},
      {-32768, wks::kNumber}, {32768, wks::kNumber},   {1.5, wks::kNumber},
      {-0.25, wks::kNumber},  {1e300, wks::kNumber},
  };
  for (const Case& c : cases) {
    Bytes file = WriteFile(false, [&](WorksheetRecordWriter& w) { w.Value(0, 0, c.value); });
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file[0] | file[1] << 8, c.type) << c.value;
    // The file written above is one bare record. It needs a BOF before it and an EOF after it to
    // be read back, which makes the value record number 1 of three.
    ReadBack back = ReadFile(Join({kBof, file, kEof}), false);
    ASSERT_EQ(back.records.size(), 3u) << c.value;
    const WorksheetRecord& r = back.records[1];
    double read = r.kind == RecordKind::kInteger ? r.integer : r.number;
    EXPECT_EQ(read, c.value);
  }
  // What no cell should hold still reaches the file as something every reader understands.
  Bytes file = WriteFile(false, [](WorksheetRecordWriter& w) {
    w.Value(0, 0, std::numeric_limits<double>::quiet_NaN());
  });
  // The NaN is written with the bits of ERR, not with its own.
  EXPECT_EQ(file, Record(14, {0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}));
}

TEST(WorksheetRecords, EveryRecordReadsBackInBothForms) {
  for (bool packed : {false, true}) {
    Bytes file = WriteFile(packed, [](WorksheetRecordWriter& w) {
      w.Bof();
      w.Range({3, 4, 10, 200});
      // Cut to the 16 bytes of the name field, it reads back as A_VERY_LONG_NAME. That fills the
      // field with no NUL at the end, so the reader must stop at the field's length.
      w.Name("A_VERY_LONG_NAME_THAT_IS_CUT", {1, 2, 3, 4});
      w.Override(5, 6);
      w.Number(5, 6, 3.25);
      w.Blank(7, 8);
      w.Label(0, 30000, '^', std::string(300, 'x'));
      // An empty label is still a prefix and a NUL, and must come back as a label with empty text.
      w.Label(1, 1, '"', "");
      w.Eof();
    });
    if (packed) {
      ASSERT_EQ(Bytes(file.begin(), file.begin() + 4),
                Bytes(wks::kPackedMagic.begin(), wks::kPackedMagic.end()));
    }
    ReadBack back = ReadFile(file, packed);
    ASSERT_EQ(back.start, WorksheetInput::StartResult::kOk);
    ASSERT_EQ(back.records.size(), 9u) << packed;
    const auto& r = back.records;
    EXPECT_EQ(r[0].kind, RecordKind::kBof);
    EXPECT_EQ(r[0].integer, 0x0404);
    EXPECT_EQ(r[1].range, (RecordRange{3, 4, 10, 200}));
    EXPECT_EQ(r[2].text, "A_VERY_LONG_NAME");
    EXPECT_EQ(r[2].range, (RecordRange{1, 2, 3, 4}));
    EXPECT_EQ(r[3].kind, RecordKind::kOverride);
    EXPECT_EQ(r[4].number, 3.25);
    EXPECT_EQ(r[4].number_class, StoredDouble::kValue);
    EXPECT_EQ(r[5].kind, RecordKind::kBlank);
    EXPECT_EQ(r[5].column, 7);
    EXPECT_EQ(r[5].row, 8);
    EXPECT_EQ(r[6].prefix, '^');
    EXPECT_EQ(r[6].text, std::string(300, 'x'));
    EXPECT_EQ(r[6].row, 30000);
    EXPECT_EQ(r[7].prefix, '"');
    EXPECT_EQ(r[7].text, "");
    EXPECT_EQ(r[8].kind, RecordKind::kEof);
  }
}

TEST(WorksheetRecords, OtherProgramsRecordsAreUnderstoodOrPassedOver) {
  // The eight value bytes are 4024000000000000 read from the high end: 1.25 times 2 to the power
  // 3, which is 10.
  Bytes formula_value = {0x7F, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0x24, 0x40};  // 10.0
  // The formula's code has its own 16-bit length, 3 here, and the three bytes after it. The reader
  // takes the value and leaves the code alone.
  formula_value.insert(formula_value.end(), {3, 0, 0x01, 0x02, 0x03});     // its code
  // Type 71 has the same layout as the name record 11: 16 bytes of name, then 0, 1, 0, 1 as 16-bit
  // numbers.
  Bytes name71 = {'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  Bytes file = Join({kBof, Record(0x96, {1, 2, 3}), Record(16, formula_value),
                     Record(51, {0x7F, 2, 0, 3, 0, 'a', 'b', 0}), Record(71, name71), kEof});
  ReadBack back = ReadFile(file, false);
  ASSERT_EQ(back.records.size(), 6u);
  // A record of unknown type is handed out as kOther rather than dropped, so it counts among the
  // six.
  EXPECT_EQ(back.records[1].kind, RecordKind::kOther);
  EXPECT_EQ(back.records[2].kind, RecordKind::kFormula);
  EXPECT_EQ(back.records[2].number, 10.0);
  EXPECT_EQ(back.records[3].kind, RecordKind::kString);
  EXPECT_EQ(back.records[3].text, "ab");
  EXPECT_EQ(back.records[4].kind, RecordKind::kName);
  EXPECT_EQ(back.records[4].text, "N");
  EXPECT_EQ(back.records[4].range, (RecordRange{0, 1, 0, 1}));
}

TEST(WorksheetRecords, RecordsThatLieAboutTheirLengthMakeABadFile) {
  struct Case {
    const char* what;
    Bytes file;
  };
  // Most of the short bodies lack just one byte: 7 of 8 for the range, 23 of 24 for the name, 6 of
  // 7 for the integer, 12 of 13 for the number. The length beyond the file claims 16 bytes where 3
  // follow.
  const Case cases[] = {
      {"label without its NUL", Join({kBof, Record(15, {0x7F, 0, 0, 0, 0, '\'', 'a'}), kEof})},
      {"string without its NUL", Join({kBof, Record(51, {0x7F, 0, 0, 0, 0, 'a'}), kEof})},
      {"name too short", Join({kBof, Record(11, Bytes(23, 'A')), kEof})},
      {"range too short", Join({kBof, Record(6, Bytes(7, 0)), kEof})},
      {"integer too short", Join({kBof, Record(13, {0x7F, 0, 0, 0, 0, 1}), kEof})},
      {"number too short", Join({kBof, Record(14, Bytes(12, 0)), kEof})},
      {"formula too short", Join({kBof, Record(16, Bytes(12, 0)), kEof})},
      {"cell head too short", Join({kBof, Record(12, {0x7F, 0, 0, 0}), kEof})},
      {"override too short", Join({kBof, Record(211, {0x7F}), kEof})},
      {"length beyond the file", Join({kBof, Bytes{15, 0, 0x10, 0, 0x7F, 0, 0}})},
      {"head cut short", Join({kBof, Bytes{15, 0, 9}})},
      {"no EOF record", kBof},
  };
  for (const Case& c : cases) {
    ReadBack back = ReadFile(c.file, false);
    EXPECT_EQ(back.end, WorksheetRecordReader::Result::kBadFile) << c.what;
    // Nothing but the BOF may have come out; the damaged record itself must not reach the caller
    // half filled.
    EXPECT_LE(back.records.size(), 1u) << c.what;
  }
}

TEST(WorksheetRecords, TheMagicMustMatchTheForm) {
  Bytes plain = WriteFile(false, [](WorksheetRecordWriter& w) {
    w.Bof();
    w.Eof();
  });
  Bytes packed = WriteFile(true, [](WorksheetRecordWriter& w) {
    w.Bof();
    w.Eof();
  });
  EXPECT_EQ(ReadFile(plain, true).start, WorksheetInput::StartResult::kWrongForm);
  EXPECT_EQ(ReadFile(packed, false).start, WorksheetInput::StartResult::kWrongForm);
  // These two bytes agree with the start of the magic, but the whole of it must be there.
  EXPECT_EQ(ReadFile(Bytes{0x73, 0x73}, true).start, WorksheetInput::StartResult::kWrongForm);
  // Too short for a magic is not a packed file, but it is a plain one that fails at its first
  // record.
  ReadBack tiny = ReadFile(Bytes{0, 0}, false);
  EXPECT_EQ(tiny.start, WorksheetInput::StartResult::kOk);
  EXPECT_EQ(tiny.end, WorksheetRecordReader::Result::kBadFile);
}

TEST(WorksheetRecords, APackedStreamCutShortIsABadFile) {
  Bytes packed = WriteFile(true, [](WorksheetRecordWriter& w) {
    w.Bof();
    // Odd rows give fractions and even rows whole numbers, so the stream mixes NUMBER and INTEGER
    // records.
    for (int i = 0; i < 2000; ++i) w.Value(0, i, i * 1.5);
    w.Eof();
  });
  ASSERT_GT(packed.size(), 200u);
  for (size_t cut : {packed.size() / 2, packed.size() / 4, size_t{12}}) {
    ReadBack back = ReadFile(Bytes(packed.begin(), packed.begin() + cut), true);
    // If Start had refused the shortened file, end would still be kRecord. So kBadFile also shows
    // that the magic was accepted and the damage was found while reading records, even with 12
    // bytes left.
    EXPECT_EQ(back.end, WorksheetRecordReader::Result::kBadFile) << cut;
  }
}

// Records read from a source that never ends, until the reader gives up: how far it got.
struct EndlessRead {
  // Only the last result and a count are kept, since storing the records of an endless source
  // would use up memory.
  WorksheetRecordReader::Result end = WorksheetRecordReader::Result::kRecord;
  uint64_t records = 0;
};

EndlessRead ReadEndless(const std::string& lead, const std::string& pattern) {
  EndlessRead result;
  CodecFile file(std::make_unique<testing::RepeatingFile>(lead, pattern));
  WorksheetInput in(file, false);
  EXPECT_EQ(in.Start(), WorksheetInput::StartResult::kOk);
  WorksheetRecordReader reader(in);
  WorksheetRecord record;
  // The source has no end of file, so this loop stops only if the reader itself sets a limit;
  // without one the test would hang.
  while ((result.end = reader.Next(record)) == WorksheetRecordReader::Result::kRecord) {
    ++result.records;
    if (record.kind == RecordKind::kEof) break;
  }
  return result;
}

// A file that runs on past what any worksheet file can be is a bad one where it stops being one,
// not after its last byte: zero bytes after a good start read as a second BOF at once, and records
// that each could be one stop at the most any worksheet holds.
TEST(WorksheetRecords, AFileRunningOnPastAnyWorksheetIsBadWhereItStopsBeingOne) {
  const auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
  const std::string bof = text(kBof);
  // An empty pattern makes the source go on with zero bytes. Four of them read as type 0 with
  // length 0, a second BOF, so only the first is counted.
  EndlessRead zeros = ReadEndless(bof, "");
  EXPECT_EQ(zeros.end, WorksheetRecordReader::Result::kBadFile);
  EXPECT_EQ(zeros.records, 1u);
  // Records passed over, four bytes each, behind a cell.
  EndlessRead cells =
      ReadEndless(bof + text(Record(13, {0x7F, 0, 0, 0, 0, 1, 0})), text(Record(0x96, {})));
  EXPECT_EQ(cells.end, WorksheetRecordReader::Result::kBadFile);
  // The count includes the BOF, the cell and the records passed over, so the limit is on records
  // of every kind and not on cells alone.
  EXPECT_EQ(cells.records, WorksheetRecordReader::kMaxRecords);

  // Both forms: zero bytes behind a good start, written plainly or inside the codec stream.
  for (bool packed : {false, true}) {
    auto bytes = std::make_shared<Bytes>();
    {
      CodecFile file(std::make_unique<CodecMemoryFile>(bytes));
      WorksheetOutput out(file, packed);
      out.Start();
      WorksheetRecordWriter writer(out);
      writer.Bof();
      writer.Value(0, 0, 1.5);
      // Written past the record writer, straight into the output, so that in the packed form the
      // zeros are encoded like the rest and the codec stream itself stays valid.
      out.Write(Bytes(4096, 0));
      ASSERT_TRUE(out.Finish());
    }
    ReadBack back = ReadFile(*bytes, packed);
    EXPECT_EQ(back.end, WorksheetRecordReader::Result::kBadFile) << packed;
    // The BOF and the cell with 1.5 come out before the zeros are refused.
    EXPECT_EQ(back.records.size(), 2u) << packed;
  }
  // A BOF anywhere but first, whatever its length.
  ReadBack second = ReadFile(Join({kBof, Record(13, {0x7F, 0, 0, 0, 0, 1, 0}), kBof, kEof}), false);
  EXPECT_EQ(second.end, WorksheetRecordReader::Result::kBadFile);
  EXPECT_EQ(second.records.size(), 2u);
}

// A file whose reads fail the way a disk does.
class FailingFile : public program::CodecMemoryFile {
 public:
  using CodecMemoryFile::CodecMemoryFile;
  // Gives out the first 8 bytes and then fails. A read that crosses that point is shortened: at
  // position 6, a request for 100 bytes gets 2. The test for position 8 has to come first, or the
  // shortened read would return no bytes without an error, which looks like the end of the file.
  host::IoResult Read(std::span<uint8_t> buffer) override {
    if (Tell() >= 8) return {0, host::DosError::kReadFault};
    return CodecMemoryFile::Read(buffer.subspan(0, std::min<size_t>(buffer.size(), 8 - Tell())));
  }
};

TEST(WorksheetRecords, ADeviceErrorIsToldApartFromABadFile) {
  // The BOF takes 6 bytes, so the fault at 8 falls inside the head of the integer record. A file
  // that merely ended there would be a bad file; here the reader must report the device instead.
  Bytes plain = Join({kBof, Record(13, {0x7F, 0, 0, 0, 0, 1, 0}), kEof});
  CodecFile file(std::make_unique<FailingFile>(std::make_shared<Bytes>(plain)));
  WorksheetInput in(file, false);
  ASSERT_EQ(in.Start(), WorksheetInput::StartResult::kOk);
  WorksheetRecordReader reader(in);
  WorksheetRecord record;
  EXPECT_EQ(reader.Next(record), WorksheetRecordReader::Result::kRecord);
  EXPECT_EQ(reader.Next(record), WorksheetRecordReader::Result::kIoError);
}

TEST(WorksheetRecords, StoredDoublesAreClassedByTheirBits) {
  struct Case {
    uint64_t bits;
    StoredDouble expected;
  };
  // ERR, unlike NA, is not told by its top bytes: 7FF0... with its lowest bit set is classed as
  // not a number. The ordinary value -2.5 and all bits zero are plain values.
  const Case cases[] = {
      {wks::kErrBits, StoredDouble::kErr},
      {wks::kNaBits, StoredDouble::kNa},
      {0xFFF0'0000'0000'1234ULL, StoredDouble::kNa},  // NA is told by its top bytes alone
      {0x7FF0'0000'0000'0001ULL, StoredDouble::kNotANumber},
      {0x7FF8'0000'0000'0000ULL, StoredDouble::kNotANumber},
      {0xFFF8'0000'0000'0000ULL, StoredDouble::kNotANumber},
      {std::bit_cast<uint64_t>(-2.5), StoredDouble::kValue},
      {0, StoredDouble::kValue},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyDouble(c.bits), c.expected) << std::hex << c.bits;
}

TEST(WorksheetRecords, PlainFormIsChosenByTheSettingOrTheName) {
  struct Case {
    int16_t compatible;
    const char* name;
    bool packed;
  };
  // With the setting 0 the file is plain whatever this name says. With -1 only certain extensions
  // make it plain, in capitals or small letters, and WK3 is not one of them. Only the last
  // extension of the file name counts: a directory called WK1.DIR or a file called WK1 without a
  // dot stays packed, while A.B.WK1 is plain.
  const Case cases[] = {
      {0, "C:\\DATA\\BUDGET.QSF", false},
      {-1, "C:\\DATA\\BUDGET.QSF", true},
      {-1, "C:\\DATA\\BUDGET.WK1", false},
      {-1, "budget.wks", false},
      {-1, "X.WRK", false},
      {-1, "X.wr1", false},
      {-1, "X.WK3", true},
      {-1, "C:\\WK1.DIR\\BUDGET", true},
      {-1, "C:\\WK1", true},
      {1, "A.B.WK1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UsesPackedForm(c.compatible, c.name), c.packed) << c.name;
}

}  // namespace
}  // namespace sheetrun::files
