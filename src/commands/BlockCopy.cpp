/*
 * Copies and moves blocks of cells by reducing both to CopyCell, which applies the entry check and
 * writes one target. CopyRange takes its pairs from ForEachPair, whose shape rules must agree with
 * TargetBlock, because the bounds and overlap checks look at the block and not at the pairs.
 * MoveRange walks the cells itself in an overlap-safe order and then hands the uncovered source
 * cells to the eraser. Where source and target are apart, MakeTargets first creates the missing
 * targets in bulk, so CopyCell mostly finds records it can overwrite.
 */
#include "commands/BlockCopy.h"

#include <algorithm>
#include <map>
#include <vector>

#include "entry/EntryRules.h"

namespace sheetrun::commands {

using cells::CellRange;
using cells::CellRef;
using entry::StoreOutcome;
namespace cf = cells::cell_flags;

namespace {

// What a copy takes from its source's flags, and what a target keeps of its own.
constexpr uint16_t kFromSource = cf::kAttributeMask | cf::kProtected | cf::kValueStateMask;
// Keeping kFormula and kOverride here is what lets a formula target hold on to its formula while
// it shows the copied value.
constexpr uint16_t kKeptByTarget = cf::kOverride | cf::kTransientMark | cf::kFormula;
constexpr uint16_t kBlankState = static_cast<uint16_t>(cells::ValueState::kBlank)
                                 << cf::kValueStateShift;
// This is the first of the three attribute words given to the attribute table, not a record's
// flags.
constexpr uint16_t kInputCellFlags = 0x2000;  // an input cell shown blank

CellRef Ref(int column, int row) {
  return {static_cast<int16_t>(column), static_cast<int16_t>(row)};
}

// Bounds are inclusive, so A1:B2 and B2:C3 intersect in B2. Both ranges must be normalized, as a
// reversed one would fail the comparisons.
bool Intersect(const CellRange& a, const CellRange& b) {
  return a.first_column <= b.last_column && b.first_column <= a.last_column &&
         a.first_row <= b.last_row && b.first_row <= a.last_row;
}

bool OneCell(const CellRange& r) {
  return r.first_column == r.last_column && r.first_row == r.last_row;
}

}  // namespace

// Copying B2:C4 to E5 gives E5:F7, and transposed E5:G6. The single row B2:D2 copied to E5:E9
// gives E5:G9: the width comes from the source and the height from the TO range. The TO range's
// own size is ignored for larger blocks and for a transpose.
CellRange BlockCopy::TargetBlock(const CellRange& from_given, const CellRange& to_given,
                                 bool transpose) {
  const CellRange from = cells::NormalizeRange(from_given);
  const CellRange to = cells::NormalizeRange(to_given);
  const int width = from.last_column - from.first_column + 1;
  const int height = from.last_row - from.first_row + 1;
  CellRange block{to.first_column, to.first_row, to.first_column, to.first_row};
  const auto set = [&block](int columns, int rows) {
    block.last_column = static_cast<int16_t>(block.first_column + columns - 1);
    block.last_row = static_cast<int16_t>(block.first_row + rows - 1);
  };
  if (transpose) {
    set(height, width);
  } else if (OneCell(from)) {
    block = to;
  } else if (width == 1) {
    set(to.last_column - to.first_column + 1, height);
  } else if (height == 1) {
    set(width, to.last_row - to.first_row + 1);
  } else {
    set(width, height);
  }
  return block;
}

// The order of the pairs matters when source and target overlap, since CopyCell reads each source
// at the moment its pair comes up. Transpose is tested first, so a transposed row or column is
// written once and not replicated.
void BlockCopy::ForEachPair(const CellRange& from_given, const CellRange& to_given, bool transpose,
                            const Pair& visit) {
  const CellRange from = cells::NormalizeRange(from_given);
  const CellRange to = cells::NormalizeRange(to_given);
  const int c1 = from.first_column, r1 = from.first_row;
  const int tc1 = to.first_column, tr1 = to.first_row;
  if (transpose) {
    // The row offset becomes the column offset and the other way round: with B2:C4 copied to E5,
    // C4 has offsets 1 and 2 and lands on G6.
    for (int r = r1; r <= from.last_row; ++r)
      for (int c = c1; c <= from.last_column; ++c)
        if (!visit(Ref(c, r), Ref(tc1 + r - r1, tr1 + c - c1))) return;
    return;
  }
  if (OneCell(from)) {
    // The TO range may contain the source itself, in which case one pair copies the cell onto
    // itself.
    for (int r = to.first_row; r <= to.last_row; ++r)
      for (int c = to.first_column; c <= to.last_column; ++c)
        if (!visit(Ref(c1, r1), Ref(c, r))) return;
    return;
  }
  if (from.first_column == from.last_column) {
    // One column into every column of the TO range.
    for (int r = r1; r <= from.last_row; ++r)
      for (int tc = to.first_column; tc <= to.last_column; ++tc)
        if (!visit(Ref(c1, r), Ref(tc, tr1 + r - r1))) return;
    return;
  }
  if (from.first_row == from.last_row) {
    // One row into every row of the TO range.
    for (int tr = to.first_row; tr <= to.last_row; ++tr)
      for (int c = c1; c <= from.last_column; ++c)
        if (!visit(Ref(c, r1), Ref(tc1 + c - c1, tr))) return;
    return;
  }
  for (int r = r1; r <= from.last_row; ++r)
    for (int c = c1; c <= from.last_column; ++c)
      if (!visit(Ref(c, r), Ref(tc1 + c - c1, tr1 + r - r1))) return;
}

CellRange BlockCopy::MoveBlock(const CellRange& from_given, const CellRange& to_given) {
  const CellRange from = cells::NormalizeRange(from_given);
  const CellRange to = cells::NormalizeRange(to_given);
  return {to.first_column, to.first_row,
          static_cast<int16_t>(to.first_column + from.last_column - from.first_column),
          static_cast<int16_t>(to.first_row + from.last_row - from.first_row)};
}

// The last column is the smaller of the store's limit and kLastWorksheetKey, so a store with room
// for further columns still does not let a copy reach them.
bool BlockCopy::Inside(const CellRange& block) const {
  const cells::CellStore& store = entry_.Cells().Store();
  return block.first_column >= 1 && block.first_row >= 1 &&
         block.last_column <= std::min(store.LastColumn(), cells::kLastWorksheetKey) &&
         block.last_row <= store.LastRow();
}

// A default EntryCell stands for a missing cell. The answer depends only on the current protection
// words, so one call decides for all missing targets of an operation.
bool BlockCopy::MissingAllowed() {
  return entry::EntryCheck(entry::EntryCell{}, entry_.Protection().Words()) ==
         entry::EntryVerdict::kAllowed;
}

// The source is read in full and the target checked before anything is written, so a refusal
// leaves the target untouched. The check comes before the test for a missing source, so a
// protected target refuses even when there would be nothing to copy.
StoreOutcome BlockCopy::CopyCell(CellRef source, CellRef target) {
  entry::EntryCells& cells = entry_.Cells();
  cells::CellStore& store = cells.Store();

  // The source as it is now.
  const bool source_exists = store.FindCell(source.column, source.row);
  cells::CellRecord from;
  std::string text;
  // The text is taken out as a string now, because the target's text is released further down and
  // the target may be the source cell itself.
  if (source_exists) {
    from = store.FoundRecord();
    if (cells::IsTextKind(from.flags)) text = cells.TextOf(source.column, source.row);
  }

  const entry::EntryCell before = cells.Inspect(target.column, target.row);
  switch (entry::EntryCheck(before, entry_.Protection().Words())) {
    case entry::EntryVerdict::kSecured:
      return StoreOutcome::kSecured;
    case entry::EntryVerdict::kProtected:
      return StoreOutcome::kProtected;
    case entry::EntryVerdict::kAllowed:
      break;
  }
  const bool target_exists = before.exists;

  if (!source_exists) {
    if (!target_exists) return StoreOutcome::kStored;
    // The erased state, without the entry path's override: a formula target keeps computing.
    const entry::EntryValue empty = cells::IsTextKind(before.flags) ? entry::EntryValue::Text("")
                                                                    : entry::EntryValue::Number(0);
    // Write stores an empty value of the target's own type. ChangeFlags then sets the kBlank bits
    // and clears the other value-state bits, so the state is exactly kBlank whatever it was
    // before.
    if (!cells.Write(target.column, target.row, empty) ||
        !cells.ChangeFlags(target.column, target.row, kBlankState,
                           static_cast<uint16_t>(cf::kValueStateMask & ~kBlankState)))
      return StoreOutcome::kNoRoom;
    edit_.NoteChangedCell(target.column, target.row);
    return StoreOutcome::kStored;
  }

  if (!target_exists) {
    // A missing target needs a record before it can take the source's flags. The default
    // attributes given here are replaced below, as kKeptByTarget does not include the attribute
    // bits.
    const int index = store.FindOrAddAttributes(0, entry::kDefaultFormatA, 0);
    if (index < 0 || !store.FillRange(static_cast<uint16_t>(cf::kProtected | kBlankState | index),
                                      target.column, target.column, target.row, target.row))
      return StoreOutcome::kNoRoom;
  } else if (!cells.SplitFromRun(target.column, target.row)) {
    return StoreOutcome::kNoRoom;
  }
  if (!store.FindCell(target.column, target.row)) return StoreOutcome::kNoRoom;
  cells::CellRecord to = store.FoundRecord();
  // The position is noted so that the rewritten record goes back to the same place.
  const cells::StorePosition at = store.Found().Position();
  // The target's old text goes before the record takes the source's kind.
  store.Texts().Release(to);
  uint16_t source_bits = from.flags & kFromSource;
  if (cells::KindOf(from.flags) == cells::CellKind::kInlineText) {
    // The inline attributes as they are, but the run and result-text bits are the store's.
    source_bits &= static_cast<uint16_t>(~(cf::kInlineRun | cf::kInlineResultText));
  }
  // Three groups of bits make up the new flags: the target's formula and override marks, the
  // source's attributes, protection and value state, and the source's kind.
  to.flags = static_cast<uint16_t>((to.flags & kKeptByTarget) | source_bits |
                                   (from.flags & cf::kKindMask));
  // The old payload may refer to the text just released, so it is cleared. A non-text value is
  // then copied whole, while a text cell stays empty until StoreCellText gives it text of its own.
  to.payload.fill(0);
  const bool is_text = cells::IsTextKind(from.flags);
  if (!is_text) to.payload = from.payload;
  store.WriteRecordAt(at, to);
  if (is_text) {
    // StoreCellText works on the found cell and reads its new kind, so the lookup has to follow
    // WriteRecordAt.
    if (!store.FindCell(target.column, target.row) || !store.StoreCellText(text))
      return StoreOutcome::kNoRoom;
  }
  edit_.NoteChangedCell(target.column, target.row);
  return StoreOutcome::kStored;
}

// Creates blank records for missing targets whose source exists. Targets of missing sources are
// left out, since CopyCell leaves such a pair missing too. False means no room, and some targets
// may already have been made by then.
bool BlockCopy::MakeTargets(const CellRange& from, const CellRange& to, bool transpose) {
  cells::CellStore& store = entry_.Cells().Store();
  // Blank input cells, which the entry check takes wherever it takes a missing cell (the targets
  // are made only when it does): the copy then gives each its source's flags.
  const int index = store.FindOrAddAttributes(kInputCellFlags, entry::kDefaultFormatA, 0);
  if (index < 0) return false;
  const auto flags = static_cast<uint16_t>(cf::kProtected | kBlankState | index);
  const CellRange source = cells::NormalizeRange(from);
  if (!transpose && OneCell(source)) {
    // With no source cell there is nothing to make, which counts as success.
    if (!store.FindCell(source.first_column, source.first_row)) return true;
    const CellRange target = cells::NormalizeRange(to);
    return store.FillRange(flags, target.first_column, target.last_column, target.first_row,
                           target.last_row);
  }
  // The rows each target column gets, made a column group at a time.
  std::map<int, std::vector<int>> rows;
  // The lookups only collect rows; nothing is created during the walk, so the answers all describe
  // the store as it was before the copy. The map also delivers the columns in ascending order for
  // the grouping below.
  ForEachPair(from, to, transpose, [&](CellRef s, CellRef t) {
    if (store.FindCell(s.column, s.row) && !store.FindCell(t.column, t.row))
      rows[t.column].push_back(t.row);
    return true;
  });
  using Runs = std::vector<std::pair<int, int>>;
  std::vector<std::pair<int, Runs>> columns;
  for (auto& [column, list] : rows) {
    std::sort(list.begin(), list.end());
    Runs runs;
    // Sorted rows fold into inclusive runs: 3, 4, 5, 9 become (3,5) and (9,9). A repeated row
    // meets neither condition and adds nothing.
    for (const int r : list) {
      if (!runs.empty() && runs.back().second + 1 == r) {
        runs.back().second = r;
      } else if (runs.empty() || runs.back().second != r) {
        runs.emplace_back(r, r);
      }
    }
    columns.emplace_back(column, std::move(runs));
  }
  // Neighbouring columns that get the same rows are made together, in one move of the records.
  for (size_t i = 0; i < columns.size();) {
    // j ends one past the last column of the group. If columns 5, 6 and 7 all need runs (3,5) and
    // (9,9), two FillRange calls do the work of six.
    size_t j = i + 1;
    while (j < columns.size() && columns[j].first == columns[j - 1].first + 1 &&
           columns[j].second == columns[i].second)
      ++j;
    for (const auto& [top, bottom] : columns[i].second) {
      if (!store.FillRange(flags, columns[i].first, columns[j - 1].first, top, bottom))
        return false;
    }
    i = j;
  }
  return true;
}

// Both range checks come before the first write, so an outside or overlap result means that
// nothing has changed. A no_room result can leave the cells handled so far in place.
CopyOutcome BlockCopy::CopyRange(const CellRange& from_given, const CellRange& to_given,
                                 bool transpose) {
  CopyOutcome outcome;
  const CellRange from = cells::NormalizeRange(from_given);
  const CellRange to = cells::NormalizeRange(to_given);
  const CellRange block = TargetBlock(from, to, transpose);
  if (!Inside(block)) {
    outcome.outside = true;
    return outcome;
  }
  if (transpose && Intersect(block, from)) {
    outcome.overlap = true;
    return outcome;
  }
  // Made at once only when no target is a source cell: a source made by the copy would read as
  // a blank cell instead of a missing one.
  if (!Intersect(block, from) && MissingAllowed() && !MakeTargets(from, to, transpose)) {
    outcome.no_room = true;
    return outcome;
  }
  ForEachPair(from, to, transpose, [&](CellRef s, CellRef t) {
    const StoreOutcome out = CopyCell(s, t);
    if (out == StoreOutcome::kNoRoom) {
      outcome.no_room = true;
      return false;
    }
    // A refused target is skipped and the copy goes on. When several targets are refused, the
    // message of the last one is reported.
    if (out != StoreOutcome::kStored) outcome.refusal_msg = entry::MessageOf(out);
    return true;
  });
  return outcome;
}

CopyOutcome BlockCopy::MoveRange(const CellRange& from_given, const CellRange& to_given) {
  CopyOutcome outcome;
  const CellRange from = cells::NormalizeRange(from_given);
  const CellRange to = cells::NormalizeRange(to_given);
  if (to == from) return outcome;
  const int width = from.last_column - from.first_column + 1;
  const int height = from.last_row - from.first_row + 1;
  const CellRange block = MoveBlock(from, to);
  if (!Inside(block)) {
    outcome.outside = true;
    return outcome;
  }
  // Reached when the TO range differs from the source but starts at the same cell, such as A1:B2
  // moved to A1. Going on would do no more than copy each cell onto itself.
  if (block == from) return outcome;

  // The whole target is checked before the first cell moves, so that a refusal part way never
  // leaves the block half moved.
  entry::EntryCells& cells = entry_.Cells();
  const entry::ProtectionWords words = entry_.Protection().Words();
  for (int c = block.first_column; c <= block.last_column; ++c) {
    for (int r = block.first_row; r <= block.last_row; ++r) {
      // Every cell of the target block is checked, including those whose source is missing.
      const entry::EntryVerdict v = entry::EntryCheck(cells.Inspect(c, r), words);
      if (v != entry::EntryVerdict::kAllowed) {
        outcome.refusal_msg = entry::MessageOf(v);
        return outcome;
      }
    }
  }

  // Both shifts are signed: positive dc moves right and positive dr moves down.
  const int dc = block.first_column - from.first_column;
  const int dr = block.first_row - from.first_row;
  const bool overlap = Intersect(block, from);
  if (!overlap && MissingAllowed() && !MakeTargets(from, block, false)) {
    outcome.no_room = true;
    return outcome;
  }
  // Overlap-safe: a source cell is read before the target that lies over it is written.
  const bool left_to_right = dc < 0;
  const bool top_down = dr < 0;
  // Moving A1:A3 down by one handles A3, A2, A1, so A3 is read before A2's value lands on it. When
  // dr is not zero the row order alone protects the source; the column order matters for a purely
  // sideways move.
  for (int i = 0; i < height; ++i) {
    const int r = top_down ? from.first_row + i : from.last_row - i;
    for (int j = 0; j < width; ++j) {
      const int c = left_to_right ? from.first_column + j : from.last_column - j;
      const StoreOutcome out = CopyCell(Ref(c, r), Ref(c + dc, r + dr));
      if (out == StoreOutcome::kStored) continue;
      // Either failure returns before the erasing step, so source cells that have not been
      // overwritten keep their contents.
      if (out == StoreOutcome::kNoRoom) {
        outcome.no_room = true;
      } else {
        outcome.refusal_msg = entry::MessageOf(out);
      }
      return outcome;
    }
  }

  // What the target does not cover is erased: the rows above or below it, then the columns
  // beside it over the remaining rows.
  std::vector<CellRange> uncovered;
  if (!overlap) {
    uncovered.push_back(from);
  } else {
    // Moving A1:C4 to B3 gives dc 1 and dr 2. Rows 1 and 2 go first as A1:C2, then column A of the
    // remaining rows as A3:A4; B3:C4 is already covered by the target. Narrowing rows_left keeps
    // the two parts from sharing cells. Since the blocks overlap, dr is smaller than the height
    // and at least one row remains.
    CellRange rows_left = from;
    if (dr > 0) {
      uncovered.push_back({from.first_column, from.first_row, from.last_column,
                           static_cast<int16_t>(from.first_row + dr - 1)});
      rows_left.first_row = static_cast<int16_t>(from.first_row + dr);
    } else if (dr < 0) {
      uncovered.push_back({from.first_column, static_cast<int16_t>(from.last_row + dr + 1),
                           from.last_column, from.last_row});
      rows_left.last_row = static_cast<int16_t>(from.last_row + dr);
    }
    if (dc > 0) {
      uncovered.push_back({from.first_column, rows_left.first_row,
                           static_cast<int16_t>(from.first_column + dc - 1), rows_left.last_row});
    } else if (dc < 0) {
      uncovered.push_back({static_cast<int16_t>(from.last_column + dc + 1), rows_left.first_row,
                           from.last_column, rows_left.last_row});
    }
  }
  for (const CellRange& part : uncovered) {
    if (part.first_row > part.last_row || part.first_column > part.last_column) continue;
    const EraseResult erased = eraser_.EraseRange(part);
    if (erased.no_room) {
      outcome.no_room = true;
      return outcome;
    }
    // A refusal here comes after the target has been written, so the refused source cells remain
    // beside their copies. The other part is still erased.
    if (erased.Refused()) outcome.refusal_msg = erased.refusal_msg;
  }
  return outcome;
}

}  // namespace sheetrun::commands
