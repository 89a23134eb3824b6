#pragma once
// Workload W1, the sheet the run time's speed is held to: N rows of four formulas each (an
// arithmetic one, an @IF, a running chain through every row of the sheet, an @ROUND), beside an
// input column, folded into blocks of 8,000 rows by 5 columns. The chain runs on from the last
// row of one block to the first of the next, so one typed value at the top reaches every row.
#include <algorithm>
#include <string>

namespace sheetrun::bench {

inline constexpr int kW1BlockRows = 8000;

inline std::string W1Column(int column) {  // 1 = A
  std::string letters;
  int c = column - 1;
  if (c >= 26) letters += static_cast<char>('A' + c / 26 - 1);
  letters += static_cast<char>('A' + c % 26);
  return letters;
}

// The cell of the sheet's row `row` (1-based over all blocks) in the block's column `part`
// (0 the input, 1 to 4 the formulas).
inline std::string W1Cell(int row, int part) {
  const int block = (row - 1) / kW1BlockRows;
  return W1Column(block * 5 + 1 + part) + std::to_string((row - 1) % kW1BlockRows + 1);
}

// The value the sheet's input column holds in row `row`.
inline int W1Input(int row) {
  return row % 97 + 1;
}

inline int W1Blocks(int rows) {
  return (rows + kW1BlockRows - 1) / kW1BlockRows;
}

// The four formulas of each row, and the input value unless the input column is made of input
// cells, whose values come from the data file.
inline std::string W1Formulas(int rows, bool input_values) {
  std::string source;
  for (int row = 1; row <= rows; ++row) {
    const std::string input = W1Cell(row, 0), times = W1Cell(row, 1), over = W1Cell(row, 2),
                      chain = W1Cell(row, 3), rounded = W1Cell(row, 4);
    if (input_values) source += input + ": " + std::to_string(W1Input(row)) + "\n";
    source += times + ": +" + input + "*1.07+3\n";
    source += over + ": @IF(" + times + ">50," + times + "-50,0)\n";
    source += chain + ": +" + over + (row > 1 ? "+" + W1Cell(row - 1, 3) : std::string()) + "\n";
    source += rounded + ": @ROUND(" + chain + "/7,2)\n";
  }
  return source;
}

inline std::string W1Source(int rows, bool manual = true) {
  return (manual ? "set recalculation = manual\n" : "") + W1Formulas(rows, true);
}

// The same sheet as an application whose input column is made of input cells: their values are
// the data file's (plain, or packed when `packed`), which a save writes and a start loads.
inline std::string W1InputSource(int rows, bool packed) {
  std::string source = "set recalculation = manual\n";
  if (packed) source += "set compatible-files = no\n";
  for (int block = 0; block < W1Blocks(rows); ++block) {
    const int last = std::min(kW1BlockRows, rows - block * kW1BlockRows);
    const std::string column = W1Column(block * 5 + 1);
    source += "input " + column + "1.." + column + std::to_string(last) + "\n";
  }
  return source + W1Formulas(rows, false);
}

}  // namespace sheetrun::bench
