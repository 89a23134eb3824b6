/*
 * Writes a worksheet's cells as CSV, one line a cell, with the value as stored beside the text as
 * the screen shows it. Column by column it gathers the row numbers from the store, then reads each
 * cell, decodes its attributes against the current window's defaults and formats it at the
 * column's width. The helpers above the main function turn kinds, states and numbers into words
 * and quote the fields.
 */
#include "app/CellsDump.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "commands/RangeNames.h"

namespace sheetrun::app {

namespace {

// A field without comma, quote or line feed passes unchanged; otherwise it is wrapped and its
// quotes are doubled, so a,"b becomes "a,""b".
std::string Quoted(std::string_view field) {
  if (field.find_first_of(",\"\n") == std::string_view::npos) return std::string(field);
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

const char* KindName(cells::CellKind kind) {
  switch (kind) {
    case cells::CellKind::kNumber:
      return "number";
    case cells::CellKind::kLong:
      return "integer";
    case cells::CellKind::kText:
      return "label";
    default:
      return "fixed-label";
  }
}

const char* StateName(cells::ValueState state) {
  switch (state) {
    case cells::ValueState::kPlain:
      return "plain";
    case cells::ValueState::kBlank:
      return "blank";
    case cells::ValueState::kErr:
      return "ERR";
    default:
      return "NA";
  }
}

// Fifteen significant digits print 0.1 as 0.1 and not as 0.10000000000000001. The longest result,
// such as -1.23456789012345e-308, has 22 characters and fits the buffer.
std::string NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::string Trimmed(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

}  // namespace

void WriteCellsCsv(cells::CellStore& store, screen::DisplayCellSource& cells,
                   screen::WorksheetDisplay& display, std::ostream& out,
                   const std::optional<cells::CellRange>& range) {
  out << "address,kind,state,stored,shown\n";
  const screen::WorksheetWindow& window = display.windows.Current();
  const screen::AttributeWords global{window.global_flags, window.global_format_a,
                                      window.global_format_b};
  screen::CellField field{};
  const int first_column = range ? range->first_column : 1;
  const int last_column = range ? range->last_column : cells::kLastWorksheetKey;
  for (int column = first_column; column <= last_column; ++column) {
    // The rows first: reading a cell moves the store's cursor.
    std::vector<int> rows;
    store.PositionCursor(column, 1);
    while (store.NextRecord()) rows.push_back(store.FoundRecord().row);
    for (int row : rows) {
      if (range && (row < range->first_row || row > range->last_row)) continue;
      screen::DisplayCell cell;
      if (!cells.ReadCell(column, row, cell)) continue;
      const cells::CellKind kind = cells::KindOf(cell.flags);
      const cells::ValueState state = cells::StateOf(cell.flags);
      std::string stored;
      // Text is stored text whatever its state. A number appears only in the plain state; for
      // blank, ERR and NA the field stays empty and the state column tells them apart.
      if (cells::IsTextKind(cell.flags)) {
        stored = std::string(cell.text);
      } else if (state == cells::ValueState::kPlain) {
        stored = kind == cells::CellKind::kLong ? std::to_string(cell.long_value)
                                                : NumberText(cell.number);
      }
      const screen::DecodedAttributes decoded = screen::DecodeAttributes(
          cell.flags, {cell.entry_flags, cell.entry_format_a, cell.entry_format_b}, global);
      screen::CellContent content{true, cell.number, cell.long_value, cell.text};
      const int width = display.columns.Width(column, window.default_column_width);
      // A width below 1 is raised to 1, so such a column still gets a line. The field is reused
      // for the next cell, so shown must be written out before then.
      display.Formatter().FormatCell(decoded, content, width < 1 ? 1 : width, field);
      std::string_view shown = field.View();
      out << commands::RangeNames::ColumnLetters(column) << row << ',' << KindName(kind) << ','
          << StateName(state) << ',' << Quoted(stored) << ',' << Quoted(Trimmed(shown)) << '\n';
    }
  }
}

}  // namespace sheetrun::app
