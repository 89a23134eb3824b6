/*
 * Turns sorted cell records into flat lists of heads and texts plus a column index, and turns them
 * back into records. An index entry holds the position of its column's first record, so a column
 * ends where the next entry begins. Building is a single forward pass that must close with Finish,
 * which sets the entries behind the last record's column.
 */
#include "program/ProgramCells.h"

namespace sheetrun::program {

ProgramCellSequence::ProgramCellSequence(StateImage& state, std::vector<StoredCellHead>& heads,
                                         std::vector<StoredCellText>& texts)
    : state_(state), heads_(heads), texts_(texts) {
  heads_.clear();
  texts_.clear();
}

// Columns without records get the same entry as the next one. For records in columns 3, 3 and 5,
// entries 0 to 3 stand at record 0, entries 4 and 5 at record 2, and Finish puts 6 to 800 at
// record 3.
void ProgramCellSequence::OpenColumnsTo(int column) {
  for (; next_column_ <= column && next_column_ <= 800; ++next_column_)
    state_.SetColumnEntry(next_column_,
                          PositionAt(static_cast<int64_t>(heads_.size()) * kRecordSize));
}

void ProgramCellSequence::Add(int column, int16_t row, uint16_t flags, uint16_t run_count,
                              std::string_view text) {
  // A record out of column order, or beyond the names, ends the sequence: it and all after it
  // are left out.
  if (stopped_ || column < last_column_ || column > 798) {
    stopped_ = true;
    return;
  }
  // This is set before the help columns are dropped, so they still count for the order. Their
  // entries are set when a later column opens, all at the same position, which is what
  // ValidColumnIndex demands.
  last_column_ = column;
  // The help pages' columns are rebuilt at every start.
  if (column == 257 || column == 258) return;
  OpenColumnsTo(column);
  StoredPosition at = PositionAt(static_cast<int64_t>(heads_.size()) * kRecordSize);
  heads_.push_back({static_cast<uint16_t>(flags & ~0x4000), row});
  if (StoresText(column, flags)) {
    bool run = (flags & 0x0602) == 0x0602;
    texts_.push_back({at, run, run ? run_count : uint16_t{0}, std::string(text)});
  }
}

void ProgramCellSequence::Finish() {
  OpenColumnsTo(800);
}

void BuildProgramCells(const std::vector<ProgramCell>& cells, StateImage& state,
                       std::vector<StoredCellHead>& heads, std::vector<StoredCellText>& texts) {
  ProgramCellSequence sequence(state, heads, texts);
  for (const ProgramCell& c : cells) sequence.Add(c.column, c.row, c.flags, c.run_count, c.text);
  sequence.Finish();
}

std::vector<ProgramCell> ListProgramCells(const StateImage& state,
                                          const std::vector<StoredCellHead>& heads,
                                          const std::vector<StoredCellText>& texts) {
  std::vector<ProgramCell> out;
  out.reserve(heads.size());
  size_t t = 0;
  for (int k = 0; k <= 798; ++k) {
    int64_t a = LinearPosition(state.ColumnEntry(k)) / kRecordSize;
    int64_t b = LinearPosition(state.ColumnEntry(k + 1)) / kRecordSize;
    // The second bound keeps the loop inside heads when the index claims more records than were
    // given.
    for (int64_t i = a; i < b && i < static_cast<int64_t>(heads.size()); ++i) {
      ProgramCell c{static_cast<int16_t>(k), heads[i].row, heads[i].flags, 0, {}};
      while (t < texts.size() && LinearPosition(texts[t].position) / kRecordSize < i) ++t;
      // The texts lie in sequence order, so t only moves forward and a record without a stored
      // text keeps an empty one.
      if (t < texts.size() && LinearPosition(texts[t].position) / kRecordSize == i) {
        c.run_count = texts[t].run_count;
        c.text = texts[t].text;
      }
      out.push_back(std::move(c));
    }
  }
  return out;
}

}  // namespace sheetrun::program
