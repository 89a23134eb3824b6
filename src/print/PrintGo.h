#pragma once
// Go: the print range onto the open destination, in strips of the columns that fit within the
// margins, each later strip on a new page, with the border rows heading every page and the
// border columns at the left of every row; control rows ("|" labels in the range's first
// column) break the page, send setup codes or are left out. The last page is not ejected.
#include "print/PageWriter.h"
#include "print/PrintRow.h"
#include "print/PrintSettings.h"
#include "print/PrintUi.h"

namespace sheetrun::print {

namespace print_msg {
inline constexpr int kNoRange = 220;          // "No Print Range specified"
inline constexpr int kMarginsTooBig = 290;    // "Top and Bottom Margins too big to allow a ..."
inline constexpr int kBordersFillPage = 341;  // "Border rows leave no line on the page ..."
inline constexpr int kMarginsCrossed = 342;   // "Left Margin must be less than Right Margin"
}  // namespace print_msg

class PrintGo {
 public:
  enum class Result {
    kRefused,  // a message was shown; the print menu stays
    kDone,
    kFailed,  // the Print command ends
  };

  PrintGo(const PrintSettings& settings, PageWriter& writer, PrintUi& ui, SheetView view)
      : settings_(settings),
        writer_(writer),
        ui_(ui),
        rows_(view, {settings.LeftMargin(), settings.RightMargin(), settings.ExtraSpaces()}) {}

  Result Run();

 private:
  struct RowsResult {
    bool rows_remain = false;
    int next_row = 0;
  };
  // Rows a..z of the current strip; stops at a full page or a page break with rows remaining.
  RowsResult PrintRows(int a, int z, bool border_rows);
  // What a control row does; false when the row is printed normally.
  bool ControlRow(int row, bool& page_break);
  bool PrintRow(int row);
  bool Refused();

  const PrintSettings& settings_;
  PageWriter& writer_;
  PrintUi& ui_;
  RowFormatter rows_;
  RowText row_;
  int strip_first_ = 0;
  int next_strip_ = 0;
};

}  // namespace sheetrun::print
