/*
 * Lets the user set the parse ranges and then splits lines of text into fields that it stores
 * across columns. Go reads the first column of the input range from the top: a format line puts a
 * pattern in force, and each text line after it is cut up by that pattern, converted and stored
 * from the output range's first column, one output row to a line. Format-Line works apart from
 * this: it opens a row at the cell pointer and stores a pattern made from the text there. The menu
 * and Go share the two ranges kept in the settings.
 */
#include "data/DataParse.h"

namespace sheetrun::data {

namespace {

// Only a to z change, one character for one, so each place in a pattern still stands over the same
// place in the text.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The leading apostrophe marks the entry as a label, so a text field 007 goes in as '007. Integer
// and Long numbers both carry their value in whole, the others in real.
entry::EntryValue EntryOf(const ParsedValue& v) {
  if (v.is_text) return entry::EntryValue::Text("'" + v.text);
  switch (v.number.type) {
    case formula::Number::Integer:
    case formula::Number::Long:
      return entry::EntryValue::Long(v.number.whole);
    default:
      return entry::EntryValue::Number(v.number.real);
  }
}

}  // namespace

bool DataParse::Run() {
  ParseSettings& s = p_.settings;
  for (;;) {
    const int code = p_.screen.Menu(kMenu);
    if (code <= 0) return false;
    cells::CellRange range;
    switch (code) {
      case 1:
        FormatLine();
        break;
      case 2:
        // The answer goes into a local range first, so a cancelled prompt leaves the setting as it
        // was.
        if (p_.screen.PointRange(kMsgInput, IsSet(s.input) ? &s.input : nullptr, range))
          s.input = range;
        break;
      case 3:
        if (p_.screen.PointRange(kMsgOutput, IsSet(s.output) ? &s.output : nullptr, range))
          s.output = range;
        break;
      case 4:
        s.input = s.output = cells::CellRange{};
        break;
      case 5:
        Go();
        return true;
      case 6:
        return true;
      default:
        break;
    }
  }
}

// The cell must hold plain text under the prefix |. Capitals are forced so that a pattern typed in
// small letters works the same.
std::optional<std::string> DataParse::PatternAt(int column, int row) {
  const CellContent c = p_.cells.Read(column, row);
  if (!c.IsText() || !c.IsPlain() || c.prefix != '|') return std::nullopt;
  return Upper(c.text);
}

bool DataParse::Go() {
  const ParseSettings& s = p_.settings;
  if (!IsSet(s.input) || !IsSet(s.output)) {
    p_.screen.ErrorBeep();
    return false;
  }
  const cells::CellRange in = cells::NormalizeRange(s.input);
  const cells::CellRange out = cells::NormalizeRange(s.output);
  const int column = in.first_column;
  // The first row must supply a pattern, because the loop below starts one row further down and
  // needs one in force.
  std::optional<std::string> pattern = PatternAt(column, in.first_row);
  if (!pattern) {
    p_.screen.ShowMessageNo(kMsgNoFormatLine);
    return true;
  }
  if (!ValidFormatLine(*pattern)) {
    p_.screen.ShowMessageNo(kMsgInvalidFormat);
    return true;
  }
  // Output that starts on the lines still to be parsed would write over them.
  if (out.first_column == column && out.first_row > in.first_row && out.first_row <= in.last_row) {
    p_.screen.ShowMessageNo(kMsgInvalidOutput);
    return true;
  }
  const formula::ReaderSettings readers = p_.readers ? p_.readers() : formula::ReaderSettings{};
  // Refused cells do not stop the parse. The latest refusal is kept here and reported once at the
  // end instead of once for each cell.
  entry::StoreOutcome refused = entry::StoreOutcome::kStored;
  // 0 lets the loop go on, a positive value is the message to show after it, and -1 ends it
  // without a message number.
  int message = 0;
  int out_row = out.first_row;
  p_.screen.ShowWait(true);
  for (int row = in.first_row + 1; row <= in.last_row && message == 0; ++row) {
    const CellContent line = p_.cells.Read(column, row);
    if (!line.IsText()) continue;
    // A format line further down replaces the pattern for the lines below it. It takes no output
    // row, and an invalid one ends the loop through message.
    if (line.prefix == '|') {
      pattern = Upper(line.text);
      if (!ValidFormatLine(*pattern)) message = kMsgInvalidFormat;
      continue;
    }
    const std::string text = line.IsBlank() ? std::string() : line.text;
    int position = 1, out_column = out.first_column;
    bool any = false;
    while (std::optional<ParseField> field = NextParseField(text, *pattern, position)) {
      // The worksheet's edge, or a line not parsed yet under the next field, ends the parse.
      if (out_column > p_.cells.LastColumn() || out_row > p_.cells.LastRow() ||
          (out_column == column && out_row > row && out_row <= in.last_row)) {
        // Example: input in column 2, rows 1 to 10, output from column 1, row 5. The second field
        // of row 2 would land on column 2, row 5, which is still unread, so the parse stops with
        // the first field already stored.
        message = kMsgInvalidOutput;
        break;
      }
      const entry::StoreOutcome stored =
          p_.cells.StoreEntry(out_column, out_row, EntryOf(ConvertField(*field, readers)));
      if (stored == entry::StoreOutcome::kNoRoom) {
        message = -1;
        break;
      }
      // A refused field still uses up its column, which keeps the later fields of the line in
      // their own columns.
      if (stored != entry::StoreOutcome::kStored) refused = stored;
      ++out_column;
      any = true;
    }
    // A line that gave no field leaves no empty row in the output.
    if (any) ++out_row;
  }
  p_.screen.ShowWait(false);
  p_.screen.Redraw();
  if (message > 0) p_.screen.ShowMessageNo(message);
  if (const int msg = entry::MessageOf(refused); msg != 0) p_.screen.ShowMessageNo(msg);
  return true;
}

void DataParse::FormatLine() {
  const cells::CellRef at = p_.screen.Pointer();
  const CellContent cell = p_.cells.Read(at.column, at.row);
  if (!cell.IsText()) {
    p_.screen.ErrorBeep();
    return;
  }
  if (const entry::EntryVerdict v = p_.cells.Check(at.column, at.row);
      v != entry::EntryVerdict::kAllowed) {
    p_.screen.ShowMessageNo(entry::MessageOf(v));
    return;
  }
  // This comes before the menu, so both choices find a cell that can be edited.
  if (cell.IsFixedLabel()) {
    // An ordinary label cell from here on, as storing an entry makes it.
    const entry::StoreOutcome out = p_.cells.StoreEntry(at.column, at.row, cell.AsEntry());
    if (out != entry::StoreOutcome::kStored) {
      if (const int msg = entry::MessageOf(out); msg != 0) p_.screen.ShowMessageNo(msg);
      return;
    }
  }
  const int code = p_.screen.Menu(kFormatLineMenu);
  if (code == 1) CreateFormatLine(at.column, at.row);
  if (code == 2) p_.keys.EditCell(screen::key::kF2);
}

// Makes room by moving cells down in this one column only. With text in rows 5 to 7 and row 8
// free, 7 goes to 8, 6 to 7 and 5 to 6, and the format line is stored in row 5.
void DataParse::CreateFormatLine(int column, int row) {
  const CellContent line = p_.cells.Read(column, row);
  if (!line.IsText() || line.IsBlank() || line.text.empty()) {
    p_.screen.ErrorBeep();
    return;
  }
  // The free row below: the first cell down the column that is missing, blank or empty. Each
  // cell passed moves down by one.
  int free = row + 1;
  for (;; ++free) {
    if (free > p_.cells.LastRow()) {
      p_.screen.ErrorBeep();
      return;
    }
    // Each cell that will be written below the pointer is checked during the search, so a refusal
    // comes before anything has moved.
    if (const entry::EntryVerdict v = p_.cells.Check(column, free);
        v != entry::EntryVerdict::kAllowed) {
      p_.screen.ShowMessageNo(entry::MessageOf(v));
      return;
    }
    const CellContent c = p_.cells.Read(column, free);
    if (!c.exists || c.IsBlank() || (c.IsText() && c.text.empty())) break;
  }
  entry::EntryCells& entry = p_.cells.Entry().Cells();
  // The contents move down; each row keeps its format, protection and formula marks.
  for (int r = free; r > row; --r) {
    const CellContent above = p_.cells.Read(column, r - 1);
    if (!entry.Write(column, r, above.AsEntry())) return;
    if (above.IsBlank()) entry.ChangeFlags(column, r, 0x1000, 0x2000);
    p_.recalc.NoteChangedCell(column, r);
  }
  // The pattern is made from the text read at the start, since that text now stands one row lower.
  const std::string pattern =
      FormatLineFor(line.text, p_.readers ? p_.readers() : formula::ReaderSettings{});
  const entry::StoreOutcome out =
      p_.cells.StoreEntry(column, row, entry::EntryValue::Text("|" + pattern));
  if (const int msg = entry::MessageOf(out); msg != 0) p_.screen.ShowMessageNo(msg);
  p_.recalc.RecalcIfAutomatic();
  p_.screen.Redraw();
}

}  // namespace sheetrun::data
