/*
 * Prints the range as strips of columns, each strip from its first row to its last. Run lets
 * Refused turn down unusable settings, then calls PrintRows in turn for the border rows and the
 * range's rows until none remain. PrintRow leaves the first column of the next strip in
 * next_strip_, and 0 there ends the job.
 */
#include "print/PrintGo.h"

#include <algorithm>

#include "print/SetupCodes.h"
#include "program/StateImage.h"

namespace sheetrun::print {

using program::StringSlots;

namespace {
constexpr int kControlPrefix = 4;  // "|"
constexpr uint16_t kFormulaFlag = 0x8000;
}  // namespace

bool PrintGo::Refused() {
  if (!settings_.RangeSet()) {
    ui_.ShowMessageNo(print_msg::kNoRange);
    return true;
  }
  if (settings_.LeftMargin() >= settings_.RightMargin()) {
    ui_.ShowMessageNo(print_msg::kMarginsCrossed);
    return true;
  }
  if (!settings_.Formatted()) return false;
  // The 6 are the header and two blanks below it, and the footer and two blanks above it: length
  // 66 with margins 2 and 2 leaves 56 body lines.
  const int body = settings_.PageLength() - settings_.TopMargin() - settings_.BottomMargin() - 6;
  if (body <= 0) {
    ui_.ShowMessageNo(print_msg::kMarginsTooBig);
    return true;
  }
  // Border rows that take every body line of a page would leave the range's rows none, page
  // after page, for ever.
  if (settings_.HasBorderRows()) {
    const cells::CellRange b = settings_.Borders();
    const int border_rows = b.last_row - b.first_row + 1;
    // The last double-spaced row may start on the last body line, so 57 lines hold 29 rows, not
    // 28.
    const int rows_per_page = settings_.DoubleSpace() ? (body + 1) / 2 : body;
    if (border_rows >= rows_per_page) {
      ui_.ShowMessageNo(print_msg::kBordersFillPage);
      return true;
    }
  }
  return false;
}

PrintGo::Result PrintGo::Run() {
  if (Refused()) return Result::kRefused;
  row_.Clear();
  if (!writer_.SendSetup(settings_.Text(StringSlots::kSetupString))) return Result::kFailed;
  ui_.ShowWait(true);
  bool ok = true;
  if (!writer_.Output().Ready()) {
    ui_.ReportError(PageWriter::kPrinterError);
    writer_.Abandon();
    ok = false;
  }
  const cells::CellRange range = settings_.Range();
  const cells::CellRange borders = settings_.Borders();
  strip_first_ = range.first_column;
  while (ok && strip_first_ <= range.last_column) {
    // Each further strip starts on a new page.
    if (strip_first_ != range.first_column && writer_.PageLine() != 1 && !writer_.NewPage()) {
      ok = false;
      break;
    }
    // PrintRow sets this when columns are left over; if it is still 0 after the last row, no strip
    // follows.
    next_strip_ = 0;
    int row = range.first_row;
    for (;;) {
      if (settings_.HasBorderRows()) {
        PrintRows(borders.first_row, borders.last_row, true);
        if (writer_.Failed()) break;
      }
      const RowsResult r = PrintRows(row, range.last_row, false);
      if (writer_.Failed() || !r.rows_remain) break;
      // With rows 1 to 100, 56 to a page and no borders, the second pass starts at row 57.
      row = r.next_row;
    }
    if (writer_.Failed()) {
      ok = false;
      break;
    }
    if (next_strip_ == 0) break;
    strip_first_ = next_strip_;
  }
  ui_.ShowWait(false);
  return ok && !writer_.Failed() ? Result::kDone : Result::kFailed;
}

bool PrintGo::ControlRow(int row, bool& page_break) {
  page_break = false;
  screen::DisplayCell cell;
  screen::DecodedAttributes decoded;
  // Reads the range's first column, not the strip's, so control rows act in each strip.
  if (!rows_.ReadCell(settings_.Range().first_column, row, cell, decoded)) return false;
  if (decoded.Kind() < 2 || decoded.PrefixCode() != kControlPrefix) return false;
  const std::string_view text = cell.text;
  if (text.substr(0, 2) == "::") {
    page_break = true;
    writer_.NewPage();
    return true;
  }
  if (!text.empty() && text[0] == '|') {
    // Send and not SendSetup, so these codes reach a print file too; no line is counted for them.
    writer_.Send(ExpandCodes(text.substr(1)));
    return true;
  }
  // A formula whose text came out empty prints its row.
  return !((cell.flags & kFormulaFlag) != 0 && text.empty());
}

bool PrintGo::PrintRow(int row) {
  row_.text.clear();
  if (settings_.HasBorderColumns()) {
    const cells::CellRange b = settings_.Borders();
    rows_.FormatPrintRow(b.first_column, b.last_column, row, true, row_);
    row_.text.append(static_cast<size_t>(std::max(settings_.ExtraSpaces(), 0)), ' ');
  }
  const int next =
      rows_.FormatPrintRow(strip_first_, settings_.Range().last_column, row, false, row_);
  // A row with nothing left over returns 0, which must not wipe out what a longer row found.
  if (next != 0) next_strip_ = next;
  if (writer_.Output().IsPrintFile()) {
    row_.bold.clear();
  } else {
    RowFormatter::InsertBoldCodes(row_, settings_.RightMargin(),
                                  ExpandCodes(settings_.Text(StringSlots::kBoldOnSetup)),
                                  ExpandCodes(settings_.Text(StringSlots::kBoldOffSetup)));
  }
  return writer_.EmitLine(row_.text, true);
}

PrintGo::RowsResult PrintGo::PrintRows(int a, int z, bool border_rows) {
  RowsResult result{false, a};
  if (z < a) return result;
  const bool formatted = settings_.Formatted();
  int r = a;
  bool stopped_full = false;
  while (r <= z) {
    if (formatted && writer_.PageFull()) {
      stopped_full = true;
      break;
    }
    if (formatted && writer_.PageLine() == 1 && !writer_.PageTop()) break;
    if (ui_.BreakPressed()) {
      writer_.Abandon();
      break;
    }
    bool page_break = false;
    if (ControlRow(r, page_break)) {
      ++r;
      // Ending the pass here lets Run print the border rows again on the new page.
      if (page_break) return {r <= z, r};
      if (writer_.Failed()) break;
      continue;
    }
    if (!PrintRow(r)) break;
    ++r;
  }
  result = {r <= z, r};
  // Finishing the page now puts page_line back to 1, so the next row calls PageTop, and a new
  // strip does not feed another page.
  if (formatted && !writer_.Failed() &&
      ((stopped_full && result.rows_remain && !border_rows) || writer_.PageFull())) {
    writer_.NewPage();
  }
  return result;
}

}  // namespace sheetrun::print
