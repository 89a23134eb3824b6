/*
 * Run takes a menu choice, collects the ranges it needs into the settings, and hands them to
 * Invert or Multiply. Both read their operands into memory first, then have OutputBlock approve
 * the whole target, and only then write, so a bad shape, an unreadable matrix or a refused output
 * cell leaves the worksheet unchanged. Of the output range only the upper left corner counts; the
 * size follows from the operands. Inversion also copies the source cells into the block before
 * writing the results over them.
 */
#include "data/DataMatrix.h"

namespace sheetrun::data {

namespace {
cells::CellRef Corner(const cells::CellRange& r) {
  const cells::CellRange n = cells::NormalizeRange(r);
  return {n.first_column, n.first_row};
}
}  // namespace

// True means that the ranges were answered, not that the calculation succeeded; failures are
// reported by message inside Invert and Multiply.
bool DataMatrix::Run() {
  const int code = screen_.Menu(kMenu);
  if (code == 1) {
    if (!AskRanges({{kMsgInvert, &settings_.invert}, {kMsgOutput, &settings_.invert_output}}))
      return false;
    Invert(settings_.invert, Corner(settings_.invert_output));
    return true;
  }
  if (code == 2) {
    if (!AskRanges({{kMsgFirst, &settings_.multiply_first},
                    {kMsgSecond, &settings_.multiply_second},
                    {kMsgOutput, &settings_.multiply_output}}))
      return false;
    Multiply(settings_.multiply_first, settings_.multiply_second,
             Corner(settings_.multiply_output));
    return true;
  }
  return false;
}

// Each answer is kept as soon as it is given and offered again when its prompt returns. Escape
// steps back one prompt, and at the first one it takes the index to -1, which ends the loop with
// false.
bool DataMatrix::AskRanges(std::initializer_list<std::pair<int, cells::CellRange*>> prompts) {
  const std::vector<std::pair<int, cells::CellRange*>> list(prompts);
  int at = 0;
  while (at >= 0 && at < static_cast<int>(list.size())) {
    const auto& [msg_no, kept] = list[static_cast<size_t>(at)];
    cells::CellRange range;
    if (screen_.PointRange(msg_no, IsSet(*kept) ? kept : nullptr, range)) {
      *kept = range;
      ++at;
    } else {
      --at;
    }
  }
  return at >= 0;
}

bool DataMatrix::OutputBlock(cells::CellRef corner, int rows, int columns,
                             cells::CellRange& block) {
  const std::optional<cells::CellRange> b = BlockAt(cells_, corner, rows, columns);
  if (!b) {
    screen_.ShowMessageNo(kMsgInvalidOutput);
    return false;
  }
  // Every cell of the block is checked, even those that do not exist yet, so that one protected
  // cell stops the command before the first write.
  if (const entry::EntryVerdict v = cells_.CheckRange(*b); v != entry::EntryVerdict::kAllowed) {
    screen_.ShowMessageNo(entry::MessageOf(v));
    return false;
  }
  block = *b;
  return true;
}

bool DataMatrix::CopyInto(const cells::CellRange& m, const cells::CellRange& block) {
  const int dc = block.first_column - m.first_column, dr = block.first_row - m.first_row;
  const int rows = m.last_row - m.first_row + 1, columns = m.last_column - m.first_column + 1;
  // As Move orders its copies: away from the side the block lies on.
  for (int i = 0; i < rows; ++i) {
    // For a block one row below a matrix of three rows, dr is 1 and the rows are copied in the
    // order 2, 1, 0. Starting with row 0 would overwrite row 1 before it was copied. Columns
    // follow the same rule through dc.
    const int ri = dr > 0 ? rows - 1 - i : i;
    for (int j = 0; j < columns; ++j) {
      const int cj = dc > 0 ? columns - 1 - j : j;
      const cells::CellRef from{static_cast<int16_t>(m.first_column + cj),
                                static_cast<int16_t>(m.first_row + ri)};
      const cells::CellRef to{static_cast<int16_t>(from.column + dc),
                              static_cast<int16_t>(from.row + dr)};
      const entry::StoreOutcome out = cells_.CopyCell(from, to);
      if (out != entry::StoreOutcome::kStored) {
        if (const int msg = entry::MessageOf(out); msg != 0) screen_.ShowMessageNo(msg);
        return false;
      }
    }
  }
  return true;
}

bool DataMatrix::Invert(const cells::CellRange& given, cells::CellRef output) {
  const cells::CellRange m = cells::NormalizeRange(given);
  const int n = m.last_row - m.first_row + 1;
  if (m.last_column - m.first_column + 1 != n) {
    screen_.ShowMessageNo(kMsgNotSquare);
    return false;
  }
  // The values are taken before CopyInto runs, because the block may overlap the matrix and change
  // its cells.
  const std::optional<Matrix> values = ReadMatrix(cells_, m);
  if (!values) {
    screen_.ShowMessageNo(kMsgInvalid);
    return false;
  }
  cells::CellRange block;
  if (!OutputBlock(output, n, n, block)) return false;
  if (!cells_.CanCopy()) {
    screen_.ShowMessageNo(kMsgNotImplemented);
    return false;
  }
  screen_.ShowWait(true);
  const bool copied = CopyInto(m, block);
  // The inverse is calculated from the values in memory once the copy is complete. A singular
  // matrix is therefore noticed only now, and the block keeps the copied cells.
  const std::optional<Matrix> inverse = copied ? data::Invert(*values) : std::nullopt;
  entry::StoreOutcome out = entry::StoreOutcome::kStored;
  if (inverse) out = WriteMatrix(cells_, output, *inverse);
  screen_.ShowWait(false);
  screen_.Redraw();
  if (!copied) return false;
  if (!inverse) {
    screen_.ShowMessageNo(kMsgSingular);
    return false;
  }
  if (const int msg = entry::MessageOf(out); msg != 0) {
    screen_.ShowMessageNo(msg);
    return false;
  }
  return true;
}

bool DataMatrix::Multiply(const cells::CellRange& first, const cells::CellRange& second,
                          cells::CellRef output) {
  const cells::CellRange a = cells::NormalizeRange(first), b = cells::NormalizeRange(second);
  // The differences leave out the + 1 on both sides, so this compares the columns of the first
  // matrix with the rows of the second. A first matrix of 2 rows by 3 columns and a second of 3 by
  // 4 pass and give a block of 2 by 4.
  if (a.last_column - a.first_column != b.last_row - b.first_row) {
    screen_.ShowMessageNo(kMsgIncompatible);
    return false;
  }
  const std::optional<Matrix> x = ReadMatrix(cells_, a);
  // The second matrix is read only if the first was valid, so testing y covers both.
  const std::optional<Matrix> y = x ? ReadMatrix(cells_, b) : std::nullopt;
  if (!y) {
    screen_.ShowMessageNo(kMsgInvalid);
    return false;
  }
  cells::CellRange block;
  if (!OutputBlock(output, x->rows, y->columns, block)) return false;
  screen_.ShowWait(true);
  // The product is complete before WriteMatrix starts, so the output may lie over either operand.
  const entry::StoreOutcome out = WriteMatrix(cells_, output, data::Multiply(*x, *y));
  screen_.ShowWait(false);
  screen_.Redraw();
  if (const int msg = entry::MessageOf(out); msg != 0) {
    screen_.ShowMessageNo(msg);
    return false;
  }
  return true;
}

}  // namespace sheetrun::data
