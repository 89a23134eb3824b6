#pragma once
// One printed row as text: the left margin, a label flowing in from the left of the strip, each
// column's cell as the display formats it in its width, the extra spaces between columns, cut
// at the right margin; and the bold runs of unprotected cells with their setup codes put in at
// the field boundaries. A row never runs past the right margin: columns beyond it are not laid
// out.
#include <string>
#include <vector>

#include "screen/DisplayCellSource.h"
#include "screen/FormatCell.h"
#include "screen/WindowState.h"
#include "screen/WorksheetColumns.h"

namespace sheetrun::print {

// The worksheet as the current window shows it.
struct SheetView {
  screen::DisplayCellSource& cells;
  const screen::CellFormatter& formatter;
  const screen::WorksheetColumns& columns;
  const screen::WorksheetWindow& window;
  int last_column = 256;  // LastColumn of the store
};

struct RowText {
  std::string text;
  // Alternating bold start and end positions, in characters from the start of the text.
  std::vector<int> bold;
  bool BoldOpen() const { return bold.size() % 2 == 1; }
  void Clear() {
    text.clear();
    bold.clear();
  }
};

struct RowMargins {
  int left = 0;
  int right = 240;
  int extra_spaces = 0;
};

class RowFormatter {
 public:
  RowFormatter(SheetView view, RowMargins margins) : view_(view), margins_(margins) {}

  // Columns first..last of `row` onto the row text. Returns the first column that did not fit
  // within the right margin (the next strip's first column), 0 when all fitted; border mode
  // records none.
  int FormatPrintRow(int first, int last, int row, bool border_mode, RowText& out);
  // The cell at (column, row) as the display reads it; false when it does not exist.
  bool ReadCell(int column, int row, screen::DisplayCell& cell, screen::DecodedAttributes& decoded);

  // The bold codes into the text, from the last position to the first; a run still open ends at
  // the right margin. The list is emptied.
  static void InsertBoldCodes(RowText& row, int right_margin, const std::string& bold_on,
                              const std::string& bold_off);

 private:
  bool Drawn(const screen::DecodedAttributes& decoded) const;

  SheetView view_;
  RowMargins margins_;
  screen::CellField field_{};
};

}  // namespace sheetrun::print
