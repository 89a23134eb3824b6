/*
 * Writes a program section to memory, reads it back and checks that it returns intact or is
 * refused with the right fault. Written turns a model into bytes; ReadBack locates the section
 * from the trailer at the end of the file and then reads it. The column index and the texts point
 * at cell records by position, twelve bytes to a record, so a change that moves records must move
 * those positions too. Contradictory data has to give kImproperVersion, a failing host read
 * kFileError.
 */
#include <gtest/gtest.h>

#include <functional>

#include "program/ByteIo.h"
#include "program/OvrTrailer.h"
#include "program/ProgramSectionReader.h"
#include "program/SampleProgram.h"

namespace sheetrun::program {
namespace {

using testing::Bytes;
using testing::MemoryStream;

// The section is taken by non-const reference because writing fills in values such as the section
// length in its settings; the round-trip test relies on this when it compares the settings
// afterwards.
Bytes Written(ProgramSection& s, size_t lead = 0) {
  MemoryStream m;
  std::vector<uint8_t> exe(lead, 0x90);  // the run time's own bytes in front
  m.file.Write(exe.data(), exe.size());
  WriteProgramSection(m.file, s);
  // Flushed before the bytes are copied, so that nothing still held by the CodecFile is missing
  // from the result.
  m.file.Flush();
  return *m.bytes;
}

OvrResult ReadBack(const Bytes& bytes, ProgramSection& out, LocatedSection* where = nullptr) {
  MemoryStream m(bytes);
  // The search for the section begins at its end, where the eight trailer bytes lie, so the file
  // must be positioned there first.
  m.file.Seek(static_cast<int64_t>(bytes.size()));
  LocatedSection found;
  if (OvrResult r = LocateSection(m.file, SectionKind::kProgram, found); !r) return r;
  // Filled in as soon as the section is located, even if reading it then fails.
  if (where) *where = found;
  return ReadProgramSection(m.file, found, out);
}

TEST(ProgramSection, WrittenSectionReadsBackFieldForField) {
  ProgramSection s = testing::SampleSection();
  Bytes bytes = Written(s, 1000);
  ProgramSection back;
  back.settings = SettingsBlock();
  LocatedSection where;
  ASSERT_TRUE(ReadBack(bytes, back, &where));
  EXPECT_EQ(where.start, 1000) << "the length N + 1 places the start exactly";
  EXPECT_EQ(back.settings, s.settings);
  EXPECT_EQ(back.settings.Bytes()[400], 0xAB);
  EXPECT_EQ(back.settings.HelpFileName(), "BUDGET.HLP");
  EXPECT_EQ(back.settings.Long(settings_offset::kFormulaStream), 513u);
  // N is the section without the 1000 leading bytes and the 8 trailer bytes. The stored value is N
  // + 1, and the trailer repeats it.
  EXPECT_EQ(back.settings.Long(settings_offset::kSectionLength),
            static_cast<uint32_t>(bytes.size() - 1000 - 8 + 1));
  EXPECT_EQ(LoadU32Le(&bytes[bytes.size() - 8]),
            back.settings.Long(settings_offset::kSectionLength));
  EXPECT_EQ(back.start_screen, s.start_screen);
  EXPECT_EQ(back.state, s.state);
  EXPECT_EQ(back.state.Availability(7), 2);
  EXPECT_EQ(back.strings.Slot(StringSlots::kFirstTitle), "Expenses");
  EXPECT_EQ(back.strings.Slot(StringSlots::kZeroLabel), "-");
  // The sample puts "never stored" in this slot, so an empty result shows that it was left out. It
  // is also why the strings are compared slot by slot and not as a whole.
  EXPECT_EQ(back.strings.Slot(StringSlots::kSkippedSlot), "") << "slot 23 is never stored";
  EXPECT_EQ(back.cells, s.cells);
  EXPECT_EQ(back.texts, s.texts);
  EXPECT_EQ(back.formulas, s.formulas);
  // Every stream fills whole groups from offset 512 on.
  EXPECT_EQ((back.settings.StartScreenOffset() - 512) % 8, 0u);
  EXPECT_EQ((back.settings.StateStreamOffset() - 512) % 8, 0u);
}

TEST(ProgramSection, SkeletonLeavesOutHelpColumnsAndShiftsPositions) {
  ProgramSection s = testing::SampleSection();
  // Ten records in memory, two of them in key 257: eight stored.
  ASSERT_EQ(s.cells.size(), 8u);
  // An index entry gives the position of a column's first record, and an empty column shares the
  // entry of the next one. Equal entries at 257 and 259 therefore mean that 257 and 258 hold no
  // records.
  EXPECT_EQ(s.state.ColumnEntry(257), s.state.ColumnEntry(259));
  // The transient mark never reaches the file.
  for (const StoredCellHead& h : s.cells) EXPECT_EQ(h.flags & 0x4000, 0);
  // Texts: kind 3 outside 257, 258 and 537-793, so the formula record has none; the name in
  // key 798 lies two positions earlier than in memory.
  ASSERT_EQ(s.texts.size(), 5u);
  EXPECT_EQ(s.texts[3].run, true);
  EXPECT_EQ(s.texts[3].run_count, 5);
  EXPECT_EQ(s.texts[4].text, "TOTAL");
  // In memory this is the tenth record, at 9 * 12 = 108; with the two help records gone it is the
  // eighth, at 84.
  EXPECT_EQ(s.texts[4].position, (StoredPosition{0, 7 * 12}));
  // A stored head carries flags and a row but no column, so the columns seen below are recovered
  // from the index in the state.
  std::vector<ProgramCell> back = ListProgramCells(s.state, s.cells, s.texts);
  ASSERT_EQ(back.size(), 8u);
  EXPECT_EQ(back[6].column, 538);
  EXPECT_EQ(back.back().text, "TOTAL");
}

TEST(ProgramSection, PositionsCrossPageBoundaries) {
  ProgramSection s;
  std::vector<ProgramCell> cells;
  for (int row = 1; row <= 3000; ++row)
    cells.push_back({1, static_cast<int16_t>(row), 0x0600, 0, "x" + std::to_string(row)});
  BuildProgramCells(cells, s.state, s.cells, s.texts);
  // A page takes 1365 whole records, 1365 * 12 = 16380 bytes, so the text with index 1365 is the
  // first on page 1.
  EXPECT_EQ(s.texts[1365].position, (StoredPosition{1, 0}));
  // Column 799 starts after all 3000 records: two full pages hold 2730, which leaves 270 on page
  // 2.
  EXPECT_EQ(s.state.ColumnEntry(799), (StoredPosition{2, 270 * 12}));
  Bytes bytes = Written(s);
  ProgramSection back;
  ASSERT_TRUE(ReadBack(bytes, back));
  EXPECT_EQ(back.texts, s.texts);
}

// Rewrites part of a section and reads it back; `edit` changes the model before writing or the
// bytes after.
struct Lie {
  const char* what;
  // Either function may be null. A model edit passes through the writer, so lengths and offsets
  // are computed to suit it; values the writer computes itself can only be falsified in the
  // finished bytes.
  std::function<void(ProgramSection&)> model;
  std::function<void(Bytes&)> bytes;
};

TEST(ProgramSection, LyingSectionsAreImproper) {
  // The sections here have no leading bytes, so b[124] counts from the start of the settings
  // block, where the start screen's offset is kept. The trailer's length is at size - 8 and its
  // magic runs to the last byte.
  std::vector<Lie> lies = {
      {"trailer magic", nullptr, [](Bytes& b) { b[b.size() - 1] ^= 1; }},
      {"trailer length beyond the file", nullptr,
       [](Bytes& b) { StoreU32Le(&b[b.size() - 8], 0x7FFFFFF0); }},
      {"trailer length below a settings block", nullptr,
       [](Bytes& b) { StoreU32Le(&b[b.size() - 8], 100); }},
      {"start screen beyond the section", [](ProgramSection&) {},
       [](Bytes& b) { StoreU32Le(&b[124], 0x00FFFFFF); }},
      {"start screen off a group boundary", nullptr,
       [](Bytes& b) { StoreU32Le(&b[124], LoadU32Le(&b[124]) + 3); }},
      {"screen width",
       [](ProgramSection& s) { s.settings.SetWord(settings_offset::kScreenWidth, 300); }, nullptr},
      {"screen rows",
       [](ProgramSection& s) { s.settings.SetWord(settings_offset::kLastScreenRow, 0); }, nullptr},
      {"screen line too long", [](ProgramSection& s) { s.start_screen[3] = std::string(600, 'x'); },
       nullptr},
      {"column index out of order",
       [](ProgramSection& s) {
         // Entry 6 still points at 6 * 12 = 72, so the index falls from 900 back to 72.
         s.state.SetColumnEntry(5, {0, 900});
       },
       nullptr},
      {"column index offset off a record",
       [](ProgramSection& s) {
         // Offsets within a page must be multiples of 12, and 13 falls inside the second record.
         s.state.SetColumnEntry(799, {0, 13});
       },
       nullptr},
      {"column index beyond the pages",
       [](ProgramSection& s) {
         // All later entries are moved together, so the index still never decreases and only its
         // size is impossible.
         for (int k = 260; k <= 800; ++k) s.state.SetColumnEntry(k, {3000, 0});
       },
       nullptr},
      {"help columns not empty",
       [](ProgramSection& s) {
         s.state.SetColumnEntry(258, {0, 12});
       },
       nullptr},
      {"attribute index of the last entry",
       [](ProgramSection& s) { s.state.SetWord(state_offset::kAttributeLast, 300); }, nullptr},
      {"slot text too long",
       [](ProgramSection& s) { s.strings.SetSlot(2, std::string(5000, 'y')); }, nullptr},
      {"rows out of order", [](ProgramSection& s) { s.cells[1].row = 1; }, nullptr},
      {"row zero", [](ProgramSection& s) { s.cells[0].row = 0; }, nullptr},
      {"text at a number cell",
       [](ProgramSection& s) {
         // Offset 36 is the fourth record, column 2 row 1, whose flags 0x0003 give kind 0, while
         // texts belong to kind 3.
         s.texts[0].position = {0, 36};
       },
       nullptr},
      {"text past the records",
       [](ProgramSection& s) {
         // The sample's eight records all lie on page 0.
         s.texts[0].position = {5, 0};
       },
       nullptr},
      {"texts out of order", [](ProgramSection& s) { std::swap(s.texts[0], s.texts[1]); }, nullptr},
      {"run reaching the next row",
       [](ProgramSection& s) {
         // The blank run in column 2 starts at row 4 and counts 5 rows, so it covers rows 4 to 8,
         // and the new record at row 7 falls inside it. The index entries from column 3 on and the
         // last text move by one record, so that they still point at the records they meant.
         s.cells.insert(s.cells.begin() + 6, {0x0600, 7});
         for (int k = 3; k <= 800; ++k) {
           StoredPosition p = s.state.ColumnEntry(k);
           s.state.SetColumnEntry(k, PositionAt(LinearPosition(p) + 12));
         }
         s.texts.back().position = PositionAt(LinearPosition(s.texts.back().position) + 12);
       },
       nullptr},
      {"run of no rows", [](ProgramSection& s) { s.texts[3].run_count = 0; }, nullptr},
      {"cell text too long", [](ProgramSection& s) { s.texts[0].text = std::string(2000, 'z'); },
       nullptr},
      {"formula of a missing record", [](ProgramSection& s) { s.formulas[0].row = 9; }, nullptr},
      {"formula outside the formula columns", [](ProgramSection& s) { s.formulas[0].column = 2; },
       nullptr},
      {"cut short", nullptr, [](Bytes& b) { b.erase(b.begin() + 600, b.end() - 8); }},
      {"stream bytes garbled", nullptr,
       [](Bytes& b) {
         // Begins at 520, which leaves the settings block and the first eight-byte group of the
         // streams whole.
         for (size_t i = 520; i < 560; ++i) b[i] = 0xEE;
       }},
  };
  for (const Lie& lie : lies) {
    // Each case starts from a fresh sample, so no edit carries over into the next.
    ProgramSection s = testing::SampleSection();
    if (lie.model) lie.model(s);
    Bytes bytes = Written(s);
    if (lie.bytes) lie.bytes(bytes);
    ProgramSection back;
    OvrResult r = ReadBack(bytes, back);
    EXPECT_EQ(r.fault, OvrFault::kImproperVersion) << lie.what;
  }
}

TEST(ProgramSection, ReadErrorIsAFileErrorNotImproperData) {
  // A host file whose reads fail after the settings block.
  class FailingFile : public CodecMemoryFile {
   public:
    using CodecMemoryFile::CodecMemoryFile;
    host::IoResult Read(std::span<uint8_t> b) override {
      // Reads in the settings block and in the last eight bytes still work, so the section can be
      // located and the failure comes only once its streams are read.
      if (Tell() > 512 && Tell() < Size() - 8) return {0, host::DosError::kReadFault};
      return CodecMemoryFile::Read(b);
    }
  };
  ProgramSection s = testing::SampleSection();
  auto bytes = std::make_shared<Bytes>(Written(s));
  CodecFile file(std::make_unique<FailingFile>(bytes));
  file.Seek(static_cast<int64_t>(bytes->size()));
  LocatedSection found;
  ASSERT_TRUE(LocateSection(file, SectionKind::kProgram, found));
  ProgramSection back;
  OvrResult r = ReadProgramSection(file, found, back);
  EXPECT_EQ(r.fault, OvrFault::kFileError);
  // The host's own error code must come through as well, not just the kind of fault.
  EXPECT_EQ(r.error, host::DosError::kReadFault);
}

}  // namespace
}  // namespace sheetrun::program
