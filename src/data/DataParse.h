#pragma once
// Data Parse: lines of text, typically a print file imported one line to a cell, split into
// fields by the format lines above them and stored as labels, numbers, dates and times in the
// columns of an output range; Format-Line makes or edits a format line at the cell pointer.
#include <functional>

#include "data/DataCells.h"
#include "data/DataScreen.h"
#include "data/DataSettings.h"
#include "data/ParseFields.h"
#include "data/QueryFind.h"
#include "formula/Recalculation.h"

namespace sheetrun::data {

class DataParse {
 public:
  static constexpr int kMenu = 24;
  static constexpr int kFormatLineMenu = 26;
  static constexpr int kMsgInput = 284;          // "Enter Input Range"
  static constexpr int kMsgOutput = 285;         // "Enter Output Range"
  static constexpr int kMsgNoFormatLine = 221;   // "Parse input range must start with format line"
  static constexpr int kMsgInvalidFormat = 159;  // "Invalid format line"
  static constexpr int kMsgInvalidOutput = 234;  // "Invalid Output Range"

  struct Parts {
    DataCells& cells;
    DataScreen& screen;
    FindScreen& keys;  // the cell editing at the pointer (Format-Line Edit)
    ParseSettings& settings;
    formula::Recalculation& recalc;
    // The number, date and time readers of @VALUE, @DATEVALUE and @TIMEVALUE.
    std::function<formula::ReaderSettings()> readers;
  };
  explicit DataParse(const Parts& parts) : p_(parts) {}

  // Menu 24 until Go or Quit (true), or Esc (false).
  bool Run();
  // Go with the settings; false when it beeped.
  bool Go();
  // Format-Line Create at the cell.
  void CreateFormatLine(int column, int row);

 private:
  void FormatLine();
  // The format line's pattern when the cell is one.
  std::optional<std::string> PatternAt(int column, int row);

  Parts p_;
};

}  // namespace sheetrun::data
