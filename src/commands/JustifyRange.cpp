/*
 * Reflows a column of labels to the width of a range. JustifyCells prepares the cells, joins their
 * texts into one paragraph, lets LayOutParagraph cut it into lines and has WriteLine store them
 * from the top. Gathering and layout finish before the first line is written, so a layout with too
 * long a line is refused with the labels' texts intact. Justify adds the prompt, the recalculation
 * and the redraw.
 */
#include "commands/JustifyRange.h"

#include "entry/ProtectionState.h"

namespace sheetrun::commands {

namespace cf = cells::cell_flags;

namespace {
constexpr uint16_t kFormatABit14 = 0x4000;
}

ParagraphLayout LayOutParagraph(std::string_view paragraph, int width, int rows) {
  ParagraphLayout out;
  std::string_view rest = paragraph;
  const size_t w = width < 1 ? 1 : static_cast<size_t>(width);
  for (int row = 0; row < rows; ++row) {
    // The last row takes all that is left, however long, so no text is lost when the rows run out;
    // overfull reports it.
    if (row == rows - 1) {
      out.lines.emplace_back(rest);
      out.overfull = rest.size() > w;
      break;
    }
    if (rest.size() <= w) {
      out.lines.emplace_back(rest);
      break;
    }
    // With width 10, "the quick brown" is cut at the blank in position 9: the line is "the quick"
    // and "brown" goes on to the next row.
    size_t cut = rest.rfind(' ', w - 1);
    if (cut == std::string_view::npos) cut = rest.find(' ');
    if (cut == std::string_view::npos) {
      out.lines.emplace_back(rest);
      break;
    }
    out.lines.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut + 1);
  }
  return out;
}

// With global protection on, a protected label counts as no label, so it ends the paragraph
// instead of being changed.
bool JustifyRange::IsLabel(uint16_t flags, bool protection_on) const {
  return cells::KindOf(flags) == cells::CellKind::kText && (flags & cf::kFormula) == 0 &&
         !(protection_on && (flags & cf::kProtected) != 0);
}

int JustifyRange::ExtendedLastRow(int column, int row, bool protection_on) {
  cells::CellStore& store = entry_.Cells().Store();
  int last = row;
  store.PositionCursor(column, row + 1);
  while (store.NextRecord()) {
    const cells::CellRecord rec = store.FoundRecord();
    if (!IsLabel(rec.flags, protection_on)) break;
    last = rec.row;
  }
  return last;
}

int JustifyRange::Width(const cells::CellRange& range) const {
  int width = 0;
  const int global = windows_.Current().default_column_width;
  for (int c = range.first_column; c <= range.last_column; ++c) {
    // Hidden columns add nothing, so a range of hidden columns alone gives 0, which JustifyCells
    // refuses.
    if (!columns_.HiddenBit(c)) width += columns_.Width(c, global);
  }
  return width;
}

bool JustifyRange::WriteLine(int column, int row, std::string_view text, bool laid_out) {
  entry::EntryCells& cells = entry_.Cells();
  cells::CellStore& store = cells.Store();
  if (!laid_out) {
    // A row below the laid-out lines keeps the empty text its collection left.
    if (!cells.Write(column, row, entry::EntryValue::Text(""))) return false;
    edit_.NoteChangedCell(column, row);
    return true;
  }
  if (!cells.Write(column, row, entry::EntryValue::Text("'" + std::string(text)))) return false;
  if (!store.FindCell(column, row)) return false;
  cells::AttributeWords words = store.Attributes().At(store.Found().flags & cf::kAttributeMask);
  // The bit is cleared in a copy of the words, and the cell is then given the index of an entry
  // that matches the copy. Changing the entry in place would also alter other cells that use the
  // same index.
  if (words.w1 & kFormatABit14) {
    words.w1 = static_cast<uint16_t>(words.w1 & ~kFormatABit14);
    const int index = store.FindOrAddAttributes(words.w0, words.w1, words.w2);
    if (index < 0 || !store.FindCell(column, row) || !store.SetCellAttributes(index)) return false;
  }
  edit_.NoteChangedCell(column, row);
  return true;
}

bool JustifyRange::JustifyCells(const cells::CellRange& given) {
  cells::CellRange range = cells::NormalizeRange(given);
  entry::EntryCells& cells = entry_.Cells();
  const bool protection_on = entry_.Protection().GlobalProtection() != 0;
  const int column = range.first_column;
  if (range.first_row == range.last_row) {
    range.last_row = static_cast<int16_t>(ExtendedLastRow(column, range.first_row, protection_on));
  }
  const int width = Width(range);
  if (width == 0) {
    screen_.bell.ErrorBeep();
    return false;
  }
  // Gaps are filled only while protection is off. With it on, a missing cell stays missing and
  // ends the paragraph above it.
  if (!protection_on) {
    entry::ProtectionOff off(entry_.Protection());
    if (preparer_.PrepareRange(range, true).failed) return false;
  }

  // The paragraph, gathered without changing a cell. The range ends above the first row that is
  // no label (or, under protection, is protected), and above a row whose text would make the
  // paragraph longer than it may be.
  const entry::EntryCell first = cells.Inspect(column, range.first_row);
  if (!first.exists || !IsLabel(first.flags, protection_on)) {
    screen_.bell.ErrorBeep();
    return false;
  }
  std::string paragraph = cells.TextOf(column, range.first_row);
  int last = range.first_row;
  for (int row = range.first_row + 1; row <= range.last_row; ++row) {
    const entry::EntryCell cell = cells.Inspect(column, row);
    if (!cell.exists || !IsLabel(cell.flags, protection_on)) break;
    const std::string text = cells.TextOf(column, row);
    // The 1 is the joining blank: after 8000 characters a text of 190 still fits (8191), while one
    // of 191 ends the paragraph above its row.
    if (paragraph.size() + 1 + text.size() > kMaxParagraph) break;
    // An empty row (a gap the range filled) adds no word and no blank.
    if (!text.empty()) {
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += text;
    }
    last = row;
  }

  // The layout gets just the rows gathered, so it can't run over the cell that ended the
  // paragraph.
  const ParagraphLayout layout = LayOutParagraph(paragraph, width, last - range.first_row + 1);
  for (const std::string& line : layout.lines) {
    if (line.size() > kMaxLabel) {
      screen_.bell.ErrorBeep();
      return false;
    }
  }
  for (int row = range.first_row; row <= last; ++row) {
    const size_t n = static_cast<size_t>(row - range.first_row);
    const bool laid_out = n < layout.lines.size();
    // Rows left over are emptied: with 5 rows and 3 lines, the fourth and fifth rows get empty
    // text, or their old words would appear twice.
    if (!WriteLine(column, row, laid_out ? std::string_view(layout.lines[n]) : "", laid_out))
      return false;
  }
  if (layout.overfull) screen_.bell.ErrorBeep();
  return true;
}

int16_t JustifyRange::Justify() {
  if (!screen_.point_range(kEnterRangeMsg, nullptr)) return 0;
  const cells::CellRange range = entry_.Cells().Store().CurrentRange();
  JustifyCells(range);
  edit_.RecalcIfAutomatic();
  edit_.Redraw();
  return 1;
}

}  // namespace sheetrun::commands
