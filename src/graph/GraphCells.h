#pragma once
// What drawing reads from the worksheet: one cell at a time (its kind and value), the text a cell
// shows (a label's text, or a value as the worksheet displays it), a number in a scale format, and
// a title or legend that names a cell with a backslash. The cell store stands behind it in a run;
// tests put a small table behind it.
#include <cstdint>
#include <string>
#include <string_view>

#include "graph/GraphSettings.h"

namespace sheetrun::graph {

struct GraphCell {
  enum class Kind { kMissing, kBlank, kErr, kNa, kLabel, kNumber };
  Kind kind = Kind::kMissing;
  double number = 0;  // kNumber: the value (a long integer cell's too)

  // The value of a data point: labels and cells without a value count 0.
  double Value() const { return kind == Kind::kNumber ? number : 0; }
  // A point that has a value (and so may have a data label): not missing, blank, ERR or NA.
  bool HasValue() const { return kind == Kind::kNumber || kind == Kind::kLabel; }
  bool Counts() const { return kind != Kind::kErr && kind != Kind::kNa; }
};

class GraphCells {
 public:
  virtual ~GraphCells() = default;
  // The cell at a worksheet key column (1..256) and row.
  virtual GraphCell Read(int column, int row) = 0;
  // A label's text, or the cell's value as the worksheet shows it (without the blanks around it);
  // empty for a missing or blank cell.
  virtual std::string ShownText(int column, int row) = 0;
  // A number in the words of a scale format, without the blanks around it.
  virtual std::string FormatNumber(double value, const ScaleFormat& format) = 0;
  // A title or legend: one that starts with a backslash stands for the cell it names.
  virtual std::string Resolve(std::string_view text) = 0;
};

}  // namespace sheetrun::graph
