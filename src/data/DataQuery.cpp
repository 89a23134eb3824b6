/*
 * Runs the query menu and carries out its operations on the records of the input range. Run keeps
 * the ranges and the last operation in the settings and hands the operation codes to Operate,
 * which Repeat also calls. An operation first has Prepare tie the shared records object to the
 * current input and criteria, then asks that object which rows match. Extract and Delete make
 * their checks before they change cells, and the Result they return tells Run whether the menu
 * stays up.
 */
#include "data/DataQuery.h"

#include <bit>
#include <unordered_set>

namespace sheetrun::data {

namespace {

// A row of cells as Unique compares them: ERR, NA, texts by their text, numbers by their value;
// a text and a number differ, and so do ERR and NA.
std::string RowSignature(DataCells& cells, const cells::CellRange& out, int row) {
  std::string s;
  for (int c = out.first_column; c <= out.last_column; ++c) {
    const CellContent cell = cells.Read(c, row);
    // A missing cell and a blank one get the same mark, so they count as equal.
    if (!cell.exists || cell.IsBlank()) {
      s += 'B';
    } else if (cell.IsErr()) {
      s += 'E';
    } else if (cell.IsNA()) {
      s += 'A';
    } else if (cell.IsText()) {
      // The length keeps neighbouring texts apart. Without it the pairs aTb, c and a, bTc would
      // both give TaTbTc; with it they give T3:aTbT1:c and T1:aT3:bTc.
      s += 'T' + std::to_string(cell.text.size()) + ':' + cell.text;
    } else {
      const double v = cell.number == 0 ? 0.0 : cell.number;  // -0 is 0
      // The bit pattern is written out in full, so two numbers match only when they are exactly
      // equal, with no rounding to a displayed form.
      s += 'N' + std::to_string(std::bit_cast<uint64_t>(v)) + ';';
    }
  }
  return s;
}

}  // namespace

bool DataQuery::Run() {
  for (;;) {
    const int code = screen_.Menu(kMenu);
    if (code <= 0) return false;
    cells::CellRange range;
    switch (code) {
      case 1:
        if (screen_.PointRange(kMsgInput, IsSet(settings_.input) ? &settings_.input : nullptr,
                               range))
          settings_.input = range;
        break;
      case 2:
        if (screen_.PointRange(kMsgCriteria,
                               IsSet(settings_.criteria) ? &settings_.criteria : nullptr, range))
          settings_.criteria = range;
        break;
      case 3:
        if (screen_.PointRange(kMsgOutput, IsSet(settings_.output) ? &settings_.output : nullptr,
                               range))
          settings_.output = range;
        break;
      case 4:
      case 5:
      case 6:
      case 7:
        // The menu codes 4 to 7 are the enum's own values. The operation is remembered before it
        // runs, so F7 repeats it even if it beeped or was stopped.
        settings_.last = static_cast<QueryOperation>(code);
        // Only kLeave closes the menu; after a beep, a message or a finished operation it comes up
        // again.
        if (Operate(settings_.last) == Result::kLeave) return true;
        break;
      case 8:
        // The last operation is not cleared, so F7 still tries it and beeps until the ranges are
        // set again.
        settings_.input = settings_.criteria = settings_.output = cells::CellRange{};
        break;
      case 9:
        return true;
      default:
        break;
    }
  }
}

void DataQuery::Repeat() {
  if (settings_.last == QueryOperation::kNone) {
    screen_.ErrorBeep();
    return;
  }
  Operate(settings_.last);
}

DataQuery::Result DataQuery::Operate(QueryOperation operation) {
  switch (operation) {
    // Find prepares the records here, while Extract and Delete do it themselves.
    case QueryOperation::kFind: {
      if (!Prepare()) return Result::kBeeped;
      const QueryFind::Ended ended = QueryFind(records_, screen_, find_).Run();
      return ended == QueryFind::Ended::kLeave ? Result::kLeave : Result::kDone;
    }
    case QueryOperation::kExtract:
      return Extract(false);
    case QueryOperation::kUnique:
      return Extract(true);
    case QueryOperation::kDelete:
      return Delete();
    case QueryOperation::kNone:
      break;
  }
  return Result::kBeeped;
}

// Must succeed before records_ is asked for matches. It runs again for each operation, so changed
// ranges are taken up.
bool DataQuery::Prepare() {
  if (!IsSet(settings_.input) || !IsSet(settings_.criteria) ||
      !records_.Prepare(settings_.input, settings_.criteria)) {
    screen_.ErrorBeep();
    return false;
  }
  return true;
}

// An outcome with message number 0 shows nothing, which lets Delete pass on its final outcome
// without testing it.
void DataQuery::ShowOutcome(entry::StoreOutcome out) {
  if (const int msg = entry::MessageOf(out); msg != 0) screen_.ShowMessageNo(msg);
}

// Clears the output area, then writes the matches one below the other under the field names. A
// stop part way leaves the rows written so far.
DataQuery::Result DataQuery::Extract(bool unique) {
  if (!IsSet(settings_.output)) {
    screen_.ErrorBeep();
    return Result::kBeeped;
  }
  if (!Prepare()) return Result::kBeeped;
  const cells::CellRange in = records_.Input();
  const cells::CellRange out = cells::NormalizeRange(settings_.output);
  // The output area: below the field names to the range's last row, or, for a range of one
  // row, to the worksheet's last row.
  const int last = out.first_row == out.last_row ? cells_.LastRow() : out.last_row;
  // An output range of rows 20 to 30 gives the area 21 to 30, room for 10 records; row 20 alone
  // gives everything below it.
  const cells::CellRange area{out.first_column, static_cast<int16_t>(out.first_row + 1),
                              out.last_column, static_cast<int16_t>(last)};
  // Clearing an area that holds the records or the criteria would destroy what is queried.
  if (area.first_row > area.last_row || Overlap(area, in) ||
      Overlap(area, cells::NormalizeRange(settings_.criteria))) {
    screen_.ShowMessageNo(kMsgInvalidOutput);
    return Result::kStopped;
  }
  const bool clear = cells_.AnyCellIn(area);
  // Unique writes a row before it can tell that it is a repeat and must be able to erase it again,
  // so it needs erasing even when the area is empty.
  if ((clear || unique) && !cells_.CanEraseRange()) {
    screen_.ShowMessageNo(kMsgNotImplemented);
    return Result::kStopped;
  }
  screen_.ShowWait(true);
  const entry::StoreOutcome cleared =
      clear ? cells_.EraseRange(area) : entry::StoreOutcome::kStored;
  if (cleared != entry::StoreOutcome::kStored) {
    screen_.ShowWait(false);
    screen_.Redraw();
    ShowOutcome(cleared);
    return Result::kStopped;
  }
  const QueryRecords::FieldMap fields = records_.MapFields(out);
  std::unordered_set<std::string> written;
  int k = 0;
  for (int row = in.first_row + 1; row <= in.last_row; ++row) {
    if (!records_.Matches(row)) continue;
    // k counts the rows kept so far. With the names in row 20 and two rows kept, the next record
    // goes to row 23.
    const int target = out.first_row + k + 1;
    if (target > area.last_row) {
      screen_.ShowWait(false);
      screen_.Redraw();
      screen_.ShowMessageNo(kMsgInvalidOutput);
      return Result::kStopped;
    }
    for (int ic = in.first_column; ic <= in.last_column; ++ic) {
      // The map is indexed by input column less one and gives the output column; 0 means that the
      // field is not wanted.
      const int oc = fields[static_cast<size_t>(ic - 1)];
      if (oc == 0) continue;
      const entry::StoreOutcome stored =
          records_.CopyCell({static_cast<int16_t>(ic), static_cast<int16_t>(row)},
                            {static_cast<int16_t>(oc), static_cast<int16_t>(target)}, false);
      if (stored != entry::StoreOutcome::kStored) {
        screen_.ShowWait(false);
        screen_.Redraw();
        ShowOutcome(stored);
        return Result::kStopped;
      }
    }
    // The signature is taken from the output row, so records that differ only in a field not
    // extracted count as repeats.
    if (unique && !written.insert(RowSignature(cells_, out, target)).second) {
      // A row that is already there goes again; its row takes the next record.
      cells_.EraseRange({out.first_column, static_cast<int16_t>(target), out.last_column,
                         static_cast<int16_t>(target)});
      continue;
    }
    ++k;
  }
  screen_.ShowWait(false);
  screen_.Redraw();
  return Result::kDone;
}

// Removes the matches by moving the later records up over them and erasing the rows left at the
// end. Only the input range's columns are touched.
DataQuery::Result DataQuery::Delete() {
  if (!Prepare()) return Result::kBeeped;
  // Any answer but item 2 leaves the data base as it is, and this counts as done.
  if (screen_.Menu(kDeleteMenu) != 2) return Result::kDone;
  const cells::CellRange in = records_.Input();
  // The matches are decided on the records as they stand, then the others close up in one pass.
  const std::vector<int> matches = records_.MatchingRows();
  if (matches.empty()) return Result::kDone;
  struct Move {
    int from, to;
  };
  std::vector<Move> moves;
  int to = matches.front();
  size_t next_match = 0;
  // With records in rows 2 to 7 and matches 3 and 5, row 4 moves to 3, 6 to 4 and 7 to 5. to ends
  // at 6, so rows 6 and 7 are freed, as many as there were matches.
  for (int row = matches.front(); row <= in.last_row; ++row) {
    if (next_match < matches.size() && matches[next_match] == row) {
      ++next_match;
      continue;
    }
    moves.push_back({row, to++});
  }
  const cells::CellRange freed{in.first_column, static_cast<int16_t>(to), in.last_column,
                               in.last_row};
  // Every cell the deletion writes is checked first, so that a refusal leaves the data base
  // whole instead of half moved.
  for (const Move& m : moves)
    for (int c = in.first_column; c <= in.last_column; ++c) {
      const CellContent source = cells_.Read(c, m.from);
      // With no cell at either end there is nothing to write. A missing source over an existing
      // cell does count, as the old contents must go.
      if (!source.exists && !cells_.Read(c, m.to).exists) continue;
      const entry::StoreOutcome out = cells_.WouldStore(c, m.to, !source.exists || source.IsText());
      if (out != entry::StoreOutcome::kStored) {
        ShowOutcome(out);
        return Result::kStopped;
      }
    }
  // The freed rows are erased at the end, so their existing cells must pass the check as well.
  for (int row = freed.first_row; row <= freed.last_row; ++row)
    for (int c = in.first_column; c <= in.last_column; ++c) {
      const CellContent cell = cells_.Read(c, row);
      if (!cell.exists) continue;
      const entry::StoreOutcome out = cells_.WouldStore(c, row, cell.IsText());
      if (out != entry::StoreOutcome::kStored) {
        ShowOutcome(out);
        return Result::kStopped;
      }
    }
  if (cells_.AnyCellIn(freed) && !cells_.CanEraseRange()) {
    screen_.ShowMessageNo(kMsgNotImplemented);
    return Result::kStopped;
  }
  screen_.ShowWait(true);
  // The moves run from the top down and each goes upwards, so a row is read before a later move
  // writes over it.
  for (const Move& m : moves)
    for (int c = in.first_column; c <= in.last_column; ++c) {
      if (!cells_.Read(c, m.from).exists && !cells_.Read(c, m.to).exists) continue;
      const entry::StoreOutcome out =
          records_.CopyCell({static_cast<int16_t>(c), static_cast<int16_t>(m.from)},
                            {static_cast<int16_t>(c), static_cast<int16_t>(m.to)}, true);
      if (out != entry::StoreOutcome::kStored) {
        screen_.ShowWait(false);
        screen_.Redraw();
        ShowOutcome(out);
        return Result::kStopped;
      }
    }
  // Erasing comes last, because the freed rows may still hold sources until all the moves are
  // made.
  const entry::StoreOutcome erased =
      cells_.AnyCellIn(freed) ? cells_.EraseRange(freed) : entry::StoreOutcome::kStored;
  screen_.ShowWait(false);
  screen_.Redraw();
  ShowOutcome(erased);
  return Result::kDone;
}

}  // namespace sheetrun::data
