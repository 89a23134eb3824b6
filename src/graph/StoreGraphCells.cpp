/*
 * Supplies a graph with cell values, shown texts, scale numbers and resolved titles. Read and
 * ShownText both load the cell into the shared member cell_, then decode its attributes against
 * the current window, so a result has to be taken from cell_ before the next read. Numbers go
 * through the display's formatter and lose their padding in TrimBlanks.
 */
#include "graph/StoreGraphCells.h"

namespace sheetrun::graph {

// Only spaces count as blanks, and a text of nothing else gives an empty string. For "  ab " first
// is 2 and last is 3, so two characters are kept.
std::string TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

screen::DecodedAttributes StoreGraphCells::Decode(const screen::DisplayCell& cell) const {
  const screen::WorksheetWindow& window = display_.windows.Current();
  return screen::DecodeAttributes(
      cell.flags, {cell.entry_flags, cell.entry_format_a, cell.entry_format_b},
      {window.global_flags, window.global_format_a, window.global_format_b});
}

GraphCell StoreGraphCells::Read(int column, int row) {
  GraphCell out;
  // The column is checked before the source is asked; a column out of range and a failed read both
  // give a default GraphCell.
  if (column < 1 || column > cells::kLastWorksheetKey || !cells_.ReadCell(column, row, cell_)) {
    return out;
  }
  const screen::DecodedAttributes decoded = Decode(cell_);
  switch (decoded.State()) {
    case 1:
      out.kind = GraphCell::Kind::kBlank;
      return out;
    case 2:
      out.kind = GraphCell::Kind::kErr;
      return out;
    case 3:
      out.kind = GraphCell::Kind::kNa;
      return out;
    default:
      break;
  }
  const int kind = decoded.Kind();
  if (kind >= 2) {
    out.kind = GraphCell::Kind::kLabel;
  } else {
    out.kind = GraphCell::Kind::kNumber;
    // Kind 1 keeps its value in long_value, kind 0 in number; reading the wrong member would give
    // a stale or unrelated value.
    out.number = kind == 1 ? static_cast<double>(cell_.long_value) : cell_.number;
  }
  return out;
}

std::string StoreGraphCells::ShownText(int column, int row) {
  if (column < 1 || column > cells::kLastWorksheetKey || !cells_.ReadCell(column, row, cell_)) {
    return {};
  }
  const screen::DecodedAttributes decoded = Decode(cell_);
  const int state = decoded.State();
  if (state == 1) return {};
  if (state == 2) return "ERR";
  if (state == 3) return "NA";
  if (decoded.Kind() >= 2) return std::string(cell_.text);
  // Tested after labels and error states, so hiding affects numbers only: a hidden label still
  // shows its text.
  if (decoded.hidden) return {};
  screen::NumericValue value;
  value.is_long = decoded.Kind() == 1;
  value.real = cell_.number;
  value.integer = cell_.long_value;
  screen::CellField field;
  display_.Formatter().FormatValue(value, decoded.format_a, decoded.format_b, kShownWidth, field);
  return TrimBlanks(field.View());
}

std::string StoreGraphCells::FormatNumber(double value, const ScaleFormat& format) {
  screen::NumericValue number;
  number.real = value;
  screen::CellField field;
  uint16_t word_a = format[1];
  uint16_t word_b = format[2];
  // A scale format that says "the global format" takes the current window's.
  if ((word_a & 0x0200) != 0) {
    // Both words are replaced together, since they form one format.
    const screen::WorksheetWindow& window = display_.windows.Current();
    word_a = window.global_format_a;
    word_b = window.global_format_b;
  }
  display_.Formatter().FormatValue(number, word_a, word_b, kShownWidth, field);
  return TrimBlanks(field.View());
}

std::string StoreGraphCells::Resolve(std::string_view text) {
  // Text without a leading backslash is returned as it stands, blanks included.
  if (text.empty() || text.front() != '\\') return std::string(text);
  text_.PushText(text);
  display_.ResolveCellText();
  // The result is copied into its own string before Pop, which undoes the push above and leaves
  // the text stack as it was.
  std::string out = TrimBlanks(text_.TopText());
  text_.Pop();
  return out;
}

}  // namespace sheetrun::graph
