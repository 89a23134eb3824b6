#include "files/DifTransfer.h"

#include <map>
#include <utility>

#include "cells/CellTypes.h"

namespace sheetrun::files {

namespace {
// The values of one tuple: as many as a signed 16-bit position counts.
constexpr int kMaxTupleValues = cells::kMaxStoreRow;
}  // namespace

bool DifTransfer::Save(program::CodecFile& file, WorksheetCells& cells, const CellBlock& block,
                       TupleOrder order) {
  std::map<std::pair<int, int>, SaveCell> present;
  cells.VisitCells(block, [&](const SaveCell& cell) {
    for (int r = cell.row; r < cell.row + std::max(cell.rows, 1); ++r) {
      SaveCell one = cell;
      one.row = r;
      present[{cell.column, r}] = one;
    }
  });
  const int columns = block.last_column - block.first_column + 1;
  const int rows = block.last_row - block.first_row + 1;
  const bool by_column = order == TupleOrder::kRows;
  DifWriter writer(file);
  writer.Header(by_column ? rows : columns, by_column ? columns : rows);
  if (file.Failed()) return false;
  const int tuples = by_column ? columns : rows;
  const int values = by_column ? rows : columns;
  for (int t = 0; t < tuples; ++t) {
    writer.BeginTuple();
    for (int v = 0; v < values; ++v) {
      int column = block.first_column + (by_column ? t : v);
      int row = block.first_row + (by_column ? v : t);
      auto it = present.find({column, row});
      if (it == present.end()) {
        writer.Empty();
      } else {
        const SaveCell& cell = it->second;
        if (cell.fixed_label || cell.content == SaveCell::Content::kText) {
          writer.Text(cell.text);
        } else if (cell.content == SaveCell::Content::kBlank) {
          writer.Empty();
        } else if (cell.content == SaveCell::Content::kErr) {
          writer.Err();
        } else if (cell.content == SaveCell::Content::kNa) {
          writer.Na();
        } else {
          writer.Number(cell.number);
        }
      }
      if (file.Failed()) return false;
    }
  }
  writer.End();
  return file.Flush() && !file.Failed();
}

DifLoadResult::End DifTransfer::SkipHeader(DifReader& reader) {
  if (reader.SkipHeader()) return DifLoadResult::End::kDone;
  if (reader.HadIoError()) return DifLoadResult::End::kReadError;
  return reader.HadLongLine() ? DifLoadResult::End::kFormatError : DifLoadResult::End::kHeaderShort;
}

DifLoadResult DifTransfer::Load(DifReader& reader, EntryTarget& target, int pointer_column,
                                int pointer_row, TupleOrder order) {
  DifLoadResult result;
  const bool by_column = order == TupleOrder::kRows;
  int column = by_column ? pointer_column - 1 : pointer_column;
  int row = by_column ? pointer_row : pointer_row - 1;
  int tuple_values = 0;
  for (;;) {
    DifItem item = reader.Next();
    LoadValue value;
    switch (item.kind) {
      case DifItem::Kind::kBot:
        if (by_column) {
          ++column;
          row = pointer_row;
        } else {
          ++row;
          column = pointer_column;
        }
        tuple_values = 0;
        // Tuples only move on: once they have passed the worksheet's last column (R) or row
        // (C), nothing after can land in it, and the rest of the file is not read.
        if (by_column ? column > target.LastColumn() : row > target.LastRow()) return result;
        continue;
      case DifItem::Kind::kEod:
        return result;
      case DifItem::Kind::kFormatError:
        result.end = DifLoadResult::End::kFormatError;
        return result;
      case DifItem::Kind::kEndOfFile:
        result.end = DifLoadResult::End::kFileEnded;
        return result;
      case DifItem::Kind::kIoError:
        result.end = DifLoadResult::End::kReadError;
        return result;
      case DifItem::Kind::kNumber:
        value.number = item.number;
        break;
      case DifItem::Kind::kNa:
        value.kind = LoadValue::Kind::kNa;
        break;
      case DifItem::Kind::kErr:
        value.kind = LoadValue::Kind::kErr;
        break;
      case DifItem::Kind::kText:
        value.kind = LoadValue::Kind::kText;
        value.text = std::move(item.text);
        break;
    }
    // A tuple may run on past the worksheet, but not past what a cell address can count: no
    // worksheet wrote a tuple that long, and a file whose tuple never ends is cut here.
    if (++tuple_values > kMaxTupleValues) {
      result.end = DifLoadResult::End::kFormatError;
      return result;
    }
    // Values that fall outside the worksheet are passed over; the position still moves.
    if (column >= 1 && row >= 1 && column <= target.LastColumn() && row <= target.LastRow()) {
      int refusal = target.StoreEntry(column, row, value);
      if (refusal < 0) {
        result.end = DifLoadResult::End::kStoreFailed;
        return result;
      }
      if (refusal > 0) {
        result.refused_msg = refusal;
      } else {
        ++result.stored;
      }
    }
    if (by_column) {
      ++row;
    } else {
      ++column;
    }
  }
}

}  // namespace sheetrun::files
