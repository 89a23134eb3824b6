/*
 * Lays out a worksheet row as plain text and keeps the bold positions beside it, so that widths
 * and the right margin are counted without printer codes. FormatPrintRow walks the columns, reads
 * cells through ReadCell, leaves out those Drawn rejects and formats the rest into the shared
 * field_. InsertBoldCodes has to come after the last FormatPrintRow for a row, because the codes
 * lengthen the text and later columns would be placed wrongly.
 */
#include "print/PrintRow.h"

#include <algorithm>

namespace sheetrun::print {
namespace {

// Value cells whose attribute flags say so are left out of row drawing by the display, and so
// out of printing.
constexpr uint16_t kUndrawnMask = 0x4030;
// A match needs 0x0010 set and both 0x0020 and 0x4000 clear.
constexpr uint16_t kUndrawnBits = 0x0010;

void PadTo(std::string& text, int pos) {
  if (static_cast<int>(text.size()) < pos) text.append(static_cast<size_t>(pos) - text.size(), ' ');
}

void EndBold(RowText& out, int pos) {
  if (out.BoldOpen()) out.bold.push_back(pos);
}

}  // namespace

bool RowFormatter::ReadCell(int column, int row, screen::DisplayCell& cell,
                            screen::DecodedAttributes& decoded) {
  if (!view_.cells.ReadCell(column, row, cell)) return false;
  const screen::WorksheetWindow& w = view_.window;
  decoded = screen::DecodeAttributes(cell.flags,
                                     {cell.entry_flags, cell.entry_format_a, cell.entry_format_b},
                                     {w.global_flags, w.global_format_a, w.global_format_b});
  return true;
}

bool RowFormatter::Drawn(const screen::DecodedAttributes& decoded) const {
  if (decoded.hidden) return false;
  return !(decoded.Kind() < 2 && (decoded.attribute_flags & kUndrawnMask) == kUndrawnBits);
}

int RowFormatter::FormatPrintRow(int first, int last, int row, bool border_mode, RowText& out) {
  const screen::WorksheetWindow& w = view_.window;
  // Only an empty row gets the left margin; otherwise layout goes on from the end of the text
  // already there.
  if (out.text.empty()) out.text.assign(static_cast<size_t>(std::max(margins_.left, 0)), ' ');
  int pos = static_cast<int>(out.text.size());

  // A label that starts left of the strip flows into it.
  const int first_shown = w.column_count > 0 ? w.columns[0].column : w.first_column;
  int k = 0;
  for (int c = first - 1; c >= first_shown && c >= 1; --c) {
    if (view_.columns.Show(c) == screen::ColumnShow::kHidden) continue;
    k += view_.columns.Width(c, w.default_column_width) + margins_.extra_spaces;
    screen::DisplayCell cell;
    screen::DecodedAttributes decoded;
    if (!ReadCell(c, row, cell, decoded) || !Drawn(decoded)) continue;
    // k is the distance from the label's column to the strip. A label of 14 characters in a column
    // 9 wide just left of the strip, with no extra spaces, puts its last 5 here. pos does not
    // move, so the first drawn cell cuts this text off.
    if (decoded.Kind() >= 2 && static_cast<int>(cell.text.size()) > k) {
      out.text.append(cell.text.substr(static_cast<size_t>(k)));
    }
    break;
  }

  int next_strip = 0;
  for (int c = first; c <= last; ++c) {
    if (c > view_.last_column) {
      const int width = w.default_column_width;
      if (pos + width + margins_.extra_spaces > margins_.right) break;
      EndBold(out, pos);
      pos += width;
      PadTo(out.text, pos);
      continue;
    }
    if (view_.columns.Show(c) == screen::ColumnShow::kHidden) continue;
    const int width = view_.columns.Width(c, w.default_column_width);
    if (pos + width + margins_.extra_spaces > margins_.right) {
      if (border_mode) break;
      // The first column is laid out even when it is too wide, and cut below; returning it as the
      // next strip would make no progress. With margins 4 and 76, widths of 9 and no extra spaces,
      // eight columns end at 76 and the ninth starts the next strip.
      if (c != first) {
        next_strip = c;
        break;
      }
    }
    screen::DisplayCell cell;
    screen::DecodedAttributes decoded;
    if (ReadCell(c, row, cell, decoded) && Drawn(decoded)) {
      view_.formatter.FormatCell(decoded, {true, cell.number, cell.long_value, cell.text},
                                 std::clamp(width, 1, screen::CellField::kCapacity), field_);
      if (static_cast<int>(out.text.size()) > pos) out.text.resize(static_cast<size_t>(pos));
      PadTo(out.text, pos);
      out.text.append(field_.View());
      // Neighbouring unprotected cells share one run, and a cell that is not drawn leaves the run
      // as it was.
      if (decoded.unprotected && decoded.Kind() != 3) {
        if (!out.BoldOpen()) out.bold.push_back(pos);
      } else {
        EndBold(out, pos);
      }
    }
    pos += width;
    PadTo(out.text, pos);
    if (margins_.extra_spaces > 0 && pos < margins_.right - margins_.extra_spaces && c != last) {
      pos += margins_.extra_spaces;
      PadTo(out.text, pos);
    }
  }
  if (pos > margins_.right) pos = margins_.right;
  if (static_cast<int>(out.text.size()) > pos)
    out.text.resize(static_cast<size_t>(std::max(pos, 0)));
  return next_strip;
}

void RowFormatter::InsertBoldCodes(RowText& row, int right_margin, const std::string& bold_on,
                                   const std::string& bold_off) {
  if (row.bold.empty()) return;
  if (row.BoldOpen()) row.bold.push_back(right_margin);
  // Going backwards keeps the earlier positions valid: for 4 and 13 the off code goes in at 13
  // before the on code at 4 shifts the text.
  for (size_t i = row.bold.size(); i-- > 0;) {
    const int p = std::clamp(row.bold[i], 0, static_cast<int>(row.text.size()));
    row.text.insert(static_cast<size_t>(p), i % 2 == 0 ? bold_on : bold_off);
  }
  row.bold.clear();
}

}  // namespace sheetrun::print
