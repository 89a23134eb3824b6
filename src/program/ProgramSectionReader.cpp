/*
 * Decodes a program section stream by stream and refuses it at the first value that does not hold.
 * ReadSettings must come first, because the start screen and the formulas are found or bounded
 * through the settings it keeps. The state, cell-record and cell-content streams have no seek of
 * their own: each continues where the one before it left the file. The column index from the state
 * gives the number of cell records, and those records in turn validate the texts and formulas. The
 * formulas are therefore read last, although they lie first behind the settings.
 */
#include "program/ProgramSectionReader.h"

#include <algorithm>

#include "program/ByteIo.h"
#include "program/CodecDecoder.h"

namespace sheetrun::program {

namespace so = settings_offset;

namespace {

constexpr uint16_t kRunMask = 0x0602;
constexpr uint16_t kKindMask = 0x0600;
// Worksheet keys 1 to 256, shifted by 536.
constexpr int kFirstFormulaKey = 537, kLastFormulaKey = 792;
constexpr int kMaxRow = 32767;

bool IsRun(uint16_t flags) {
  return (flags & kRunMask) == kRunMask;
}

// Reads a 16-bit length and that many bytes, refusing lengths above the limit.
bool ReadString(Decoder& d, size_t limit, std::string& out) {
  uint8_t h[2];
  if (!d.DecoderRead(2, h)) return false;
  size_t n = LoadU16Le(h);
  // The limit is tested before the resize, so a false length cannot make the string grow to 65535
  // bytes.
  if (n > limit) return false;
  out.resize(n);
  return d.DecoderRead(static_cast<int64_t>(n), reinterpret_cast<uint8_t*>(out.data()));
}

int64_t Index(StoredPosition p) {
  return LinearPosition(p) / kRecordSize;
}

}  // namespace

OvrResult ProgramSectionReader::Seek(int64_t offset) {
  if (!file_.Seek(section_.start + offset)) return {OvrFault::kSeekError, file_.LastError()};
  return OvrResult::Ok();
}

// A failed file read can also make decoding fail, so the file is asked first and the caller sees a
// file error instead of improper data. Ending exactly on the trailer is allowed.
OvrResult ProgramSectionReader::Finish(bool decoded_ok) {
  if (file_.Failed()) return {OvrFault::kFileError, file_.LastError()};
  if (!decoded_ok || file_.Tell() > section_.trailer) return OvrResult::Improper();
  return OvrResult::Ok();
}

OvrResult ProgramSectionReader::ReadSettings(SettingsBlock& settings) {
  if (OvrResult r = Seek(0); !r) return r;
  size_t got = file_.Read(settings.MutableBytes().data(), SettingsBlock::kSize);
  if (file_.Failed()) return {OvrFault::kFileError, file_.LastError()};
  if (got != SettingsBlock::kSize) return OvrResult::Improper();
  // The start screen lies behind the formulas, in the section, on a group boundary; the state
  // stream follows it. The screen must be one this run time can show.
  int64_t bytes = section_.trailer - section_.start;
  // Stored offsets count from 1, so 513 means byte 512 of the section, the first one behind the
  // settings. A stored 0 becomes -1 and fails the range test below.
  int64_t screen = static_cast<int64_t>(settings.Long(so::kStartScreenStream)) - 1;
  int width = settings.Word(so::kScreenWidth), last_row = settings.Word(so::kLastScreenRow);
  int area_width = settings.Word(so::kWorkAreaWidth),
      area_height = settings.Word(so::kWorkAreaHeight);
  // Groups are 8 bytes counted from the end of the settings: offset 520 passes and 516 does not.
  // The work area must fit the screen, so with width 80 and last row 24 it may be at most 80 by
  // 24.
  if (screen < SettingsBlock::kSize || screen >= bytes ||
      (screen - SettingsBlock::kSize) % 8 != 0 || width < 1 || width > 80 || last_row < 1 ||
      last_row > 49 || area_width < 1 || area_width > width || area_height < 1 ||
      area_height > last_row)
    return OvrResult::Improper();
  // Kept only once the checks have passed; ReadStartScreen and ReadFormulas take their offset from
  // this copy. The caller's block has been overwritten even when the data is refused.
  settings_ = settings;
  return OvrResult::Ok();
}

OvrResult ProgramSectionReader::ReadStartScreen(std::array<std::string, kStartScreenLines>& lines) {
  if (OvrResult r = Seek(static_cast<int64_t>(settings_.Long(so::kStartScreenStream)) - 1); !r)
    return r;
  Decoder d;
  d.DecoderStart(file_);
  bool ok = true;
  for (std::string& line : lines) {
    // The first line that fails ends the loop, but the decoder is still closed before Finish
    // decides which fault to report.
    if (!(ok = ReadString(d, kMaxScreenLine, line))) break;
  }
  d.DecoderEnd();
  return Finish(ok);
}

OvrResult ProgramSectionReader::ReadState(StateImage& state, StringSlots& strings) {
  Decoder d;
  d.DecoderStart(file_);
  bool ok = d.DecoderRead(StateImage::kSize, state.MutableBytes().data());
  for (int slot = 1; ok && slot <= StringSlots::kSlots; ++slot) {
    // The skipped slot has no bytes in the stream. Reading one for it would shift every later
    // slot, so this order must match WriteStateStream.
    if (slot == StringSlots::kSkippedSlot) continue;
    std::string text;
    ok = ReadString(d, kMaxSlotText, text);
    strings.SetSlot(slot, std::move(text));
  }
  d.DecoderEnd();
  // The contents are checked only after the whole stream has decoded. On a fault, state and
  // strings may already hold part of the new data.
  if (OvrResult r = Finish(ok); !r) return r;
  int attribute_last = state.Word(state_offset::kAttributeLast);
  if (!ValidColumnIndex(state) || attribute_last < -1 || attribute_last > 255)
    return OvrResult::Improper();
  return OvrResult::Ok();
}

bool ProgramSectionReader::ValidColumnIndex(const StateImage& state) {
  int64_t previous = 0;
  for (int k = 0; k <= StateImage::kSequenceEnd; ++k) {
    StoredPosition p = state.ColumnEntry(k);
    if (p.page < 0 || p.page >= kMaxCellPages || p.offset < 0 || p.offset > kLastRecordOffset ||
        p.offset % kRecordSize != 0)
      return false;
    int64_t linear = LinearPosition(p);
    // Equal neighbours are valid and mean an empty column; a falling entry would give a column a
    // negative number of records. Together with the page limit this also bounds the record count,
    // and so the memory that ReadCellRecords asks for.
    if (k == 0 ? linear != 0 : linear < previous) return false;
    previous = linear;
  }
  return state.ColumnEntry(257) == state.ColumnEntry(258) &&
         state.ColumnEntry(258) == state.ColumnEntry(259);
}

int64_t ProgramSectionReader::RecordCount(const StateImage& state) {
  // The closing entry is the position just behind the last record, so its index is the count.
  return Index(state.ColumnEntry(StateImage::kSequenceEnd));
}

OvrResult ProgramSectionReader::ReadCellRecords(const StateImage& state,
                                                std::vector<StoredCellHead>& cells) {
  // The count comes from the index alone, so state must have passed ValidColumnIndex, as ReadState
  // ensures.
  int64_t count = RecordCount(state);
  cells.assign(static_cast<size_t>(count), {});
  Decoder d;
  d.DecoderStart(file_);
  bool ok = true;
  std::vector<uint8_t> chunk;
  for (int64_t i = 0; ok && i < count;) {
    // Each record takes 4 bytes, flags then row, and at most 4096 are decoded at once: 10000
    // records come as 4096, 4096 and 1808.
    int64_t n = std::min<int64_t>(count - i, 4096);
    chunk.resize(static_cast<size_t>(n) * 4);
    ok = d.DecoderRead(chunk);
    for (int64_t j = 0; ok && j < n; ++j)
      cells[static_cast<size_t>(i + j)] = {LoadU16Le(&chunk[j * 4]), LoadI16Le(&chunk[j * 4 + 2])};
    i += n;
  }
  d.DecoderEnd();
  if (OvrResult r = Finish(ok); !r) return r;
  // Each key column's records lie in ascending rows within the store's row limits.
  for (int k = 0; k <= 798; ++k) {
    int64_t a = Index(state.ColumnEntry(k)), b = Index(state.ColumnEntry(k + 1));
    // Starting from 0 makes 1 the lowest valid row. Rows must rise strictly, so duplicates are
    // refused, and FindRecord can rely on the order for its binary search.
    int previous = 0;
    for (int64_t i = a; i < b; ++i) {
      int row = cells[static_cast<size_t>(i)].row;
      if (row <= previous || row > kMaxRow) return OvrResult::Improper();
      previous = row;
    }
  }
  return OvrResult::Ok();
}

OvrResult ProgramSectionReader::ReadCellContents(const StateImage& state,
                                                 const std::vector<StoredCellHead>& cells,
                                                 std::vector<StoredCellText>& texts) {
  texts.clear();
  Decoder d;
  d.DecoderStart(file_);
  bool ok = true;
  // Starting at -1 lets record 0 carry the first text; from then on each index must be larger, so
  // no record gets two texts.
  int64_t previous = -1;
  while (ok) {
    uint8_t h[4];
    if (!(ok = d.DecoderRead(4, h))) break;
    StoredCellText t;
    t.position = {LoadI16Le(h), LoadI16Le(h + 2)};
    // The position (-1, -1) closes the stream and leaves ok true, unlike the exits for bad data.
    if (t.position.page == -1 && t.position.offset == -1) break;
    // The position must be that of an existing inline-text record, after the one before.
    if (t.position.page < 0 || t.position.offset < 0 || t.position.offset > kLastRecordOffset ||
        t.position.offset % kRecordSize != 0) {
      ok = false;
      break;
    }
    int64_t index = Index(t.position);
    if (index <= previous || index >= static_cast<int64_t>(cells.size()) ||
        (cells[static_cast<size_t>(index)].flags & kKindMask) != kKindMask) {
      ok = false;
      break;
    }
    previous = index;
    const StoredCellHead& head = cells[static_cast<size_t>(index)];
    // The stream does not mark runs itself. Only the flags from the cell records tell whether a
    // count comes before the text, so cells must be the list read for this state.
    if (IsRun(head.flags)) {
      uint8_t c[2];
      if (!(ok = d.DecoderRead(2, c))) break;
      t.run = true;
      t.run_count = LoadU16Le(c);
      // A run covers at least its own row and never reaches the next record of its column.
      int64_t last = head.row + static_cast<int64_t>(t.run_count) - 1;
      int column_end = 0;
      // The first column that ends behind index is the one that holds it; empty columns before it
      // end at or before index and are passed over.
      for (int k = 0; k <= 798; ++k)
        if (Index(state.ColumnEntry(k + 1)) > index) {
          column_end = static_cast<int>(Index(state.ColumnEntry(k + 1)));
          break;
        }
      if (t.run_count < 1 || last > kMaxRow ||
          (index + 1 < column_end && last >= cells[static_cast<size_t>(index + 1)].row)) {
        ok = false;
        break;
      }
    }
    if (!(ok = ReadString(d, kMaxCellText, t.text))) break;
    texts.push_back(std::move(t));
  }
  d.DecoderEnd();
  return Finish(ok);
}

int64_t ProgramSectionReader::FindRecord(const StateImage& state,
                                         const std::vector<StoredCellHead>& cells, int column,
                                         int row) {
  if (column < 0 || column > 798) return -1;
  int64_t a = Index(state.ColumnEntry(column)), b = Index(state.ColumnEntry(column + 1));
  b = std::min<int64_t>(b, static_cast<int64_t>(cells.size()));
  // The end is first cut to the cells present, and max keeps the range from turning backwards when
  // that cut falls before a.
  auto first = cells.begin() + a, last = cells.begin() + std::max(a, b);
  // Finds the first row not below the wanted one, which may be a later row, so the result still
  // needs the equality test.
  auto it =
      std::lower_bound(first, last, row, [](const StoredCellHead& h, int r) { return h.row < r; });
  return it != last && it->row == row ? it - cells.begin() : -1;
}

OvrResult ProgramSectionReader::ReadFormulas(const StateImage& state,
                                             const std::vector<StoredCellHead>& cells,
                                             std::vector<StoredFormula>& formulas) {
  formulas.clear();
  if (OvrResult r = Seek(SettingsBlock::kSize); !r) return r;
  Decoder d;
  d.DecoderStart(file_);
  bool ok = true;
  while (ok) {
    uint8_t h[6];
    if (!(ok = d.DecoderRead(6, h))) break;
    StoredFormula f;
    f.column = LoadI16Le(h);
    f.row = LoadI16Le(h + 2);
    // A negative row closes the stream; the column and length of that head are ignored.
    if (f.row < 0) break;
    size_t length = LoadU16Le(h + 4);
    // Every formula belongs to a formula record of the skeleton, and there are no more formulas
    // than records.
    if (f.column < kFirstFormulaKey || f.column > kLastFormulaKey || length > kMaxFormulaBytes ||
        formulas.size() >= cells.size() || FindRecord(state, cells, f.column, f.row) < 0) {
      ok = false;
      break;
    }
    f.bytes.resize(length);
    if (!(ok = d.DecoderRead(f.bytes))) break;
    formulas.push_back(std::move(f));
  }
  d.DecoderEnd();
  // The formulas end before the start screen begins.
  if (OvrResult r = Finish(ok); !r) return r;
  // Finish compares only with the trailer, so the nearer bound is tested here. Ending exactly at
  // the start screen's first byte is accepted.
  if (file_.Tell() >
      section_.start + static_cast<int64_t>(settings_.Long(so::kStartScreenStream)) - 1)
    return OvrResult::Improper();
  return OvrResult::Ok();
}

// Each step runs only if the one before succeeded, and the first fault is returned. The parts read
// until then stay in out.
OvrResult ReadProgramSection(CodecFile& file, const LocatedSection& section, ProgramSection& out) {
  ProgramSectionReader reader(file, section);
  OvrResult r = reader.ReadSettings(out.settings);
  if (r) r = reader.ReadStartScreen(out.start_screen);
  if (r) r = reader.ReadState(out.state, out.strings);
  if (r) r = reader.ReadCellRecords(out.state, out.cells);
  if (r) r = reader.ReadCellContents(out.state, out.cells, out.texts);
  if (r) r = reader.ReadFormulas(out.state, out.cells, out.formulas);
  return r;
}

}  // namespace sheetrun::program
