/*
 * Swaps a backslash text on top of the text builder for the contents of the cell it names. The
 * name is located, the cell read and its text built before the old top is popped and the result
 * pushed, so the number of stacked texts stays the same.
 */
#include "screen/CellTextResolver.h"

#include <string>

namespace sheetrun::screen {

void CellTextResolver::ResolveCellText() {
  if (!inputs_.WorksheetLoaded()) return;
  const std::string_view top = text_.TopText();
  if (top.empty() || top.front() != '\\') return;
  // The name is copied out: reading the cell may build texts of its own.
  const std::string name(top.substr(1));
  CellPosition where;
  if (!cells_.LocateCell(name, where)) {
    // An unknown name loses just its backslash: "\Total" becomes "Total".
    text_.Pop();
    text_.PushText(name);
    return;
  }
  DisplayCell cell;
  std::string contents;
  if (cells_.ReadCell(where.column, where.row, cell)) {
    const WorksheetWindow& window = windows_.Current();
    const DecodedAttributes decoded =
        DecodeAttributes(cell.flags, {cell.entry_flags, cell.entry_format_a, cell.entry_format_b},
                         {window.global_flags, window.global_format_a, window.global_format_b});
    const int state = decoded.State();
    const int kind = decoded.Kind();
    // State is tested before kind, so an ERR or NA cell never has its stored number or text shown.
    if (state == 2) {
      contents = "ERR";
    } else if (state == 3) {
      contents = "NA";
    } else if (state == 1) {
      // A blank cell reads as empty, whatever its kind.
    } else if (kind >= 2) {
      contents = cell.text;
    } else {
      NumericValue value;
      value.is_long = kind == 1;
      value.real = cell.number;
      value.integer = cell.long_value;
      CellField field;
      formatter_.FormatValue(value, decoded.format_a, decoded.format_b, kNumberWidth, field);
      contents.assign(field.text, static_cast<size_t>(field.length));
    }
  }
  text_.Pop();
  text_.PushText(contents);
}

}  // namespace sheetrun::screen
