#pragma once
// Data Matrix: Invert (a square matrix into an output block) and Multiply (two matrices into an
// output block). The inputs are read before anything is written, so an output block that
// overlaps them works from their values as they were.
#include "data/DataCells.h"
#include "data/DataScreen.h"
#include "data/DataSettings.h"
#include "data/MatrixCells.h"

namespace sheetrun::data {

class DataMatrix {
 public:
  static constexpr int kMenu = 95;
  static constexpr int kMsgFirst = 303;          // "Enter matrix 1"
  static constexpr int kMsgSecond = 304;         // "Enter matrix 2"
  static constexpr int kMsgOutput = 305;         // "Output matrix"
  static constexpr int kMsgInvert = 306;         // "Matrix to invert"
  static constexpr int kMsgNotSquare = 307;      // "Matrix not square"
  static constexpr int kMsgSingular = 308;       // "Cannot invert matrix"
  static constexpr int kMsgIncompatible = 310;   // "Matrices incompatible for multiply"
  static constexpr int kMsgInvalid = 311;        // "Invalid matrix"
  static constexpr int kMsgInvalidOutput = 234;  // "Invalid Output Range"
  static constexpr int kMsgNotImplemented = 109;

  DataMatrix(DataCells& cells, DataScreen& screen, MatrixSettings& settings)
      : cells_(cells), screen_(screen), settings_(settings) {}

  // Menu 95, then the prompts of the choice; false when escaped.
  bool Run();

  // The operations on ranges already given; false when a message stopped them.
  bool Invert(const cells::CellRange& matrix, cells::CellRef output);
  bool Multiply(const cells::CellRange& first, const cells::CellRange& second,
                cells::CellRef output);

 private:
  // Prompts for the ranges in turn, Esc going back one; false when escaped at the first.
  bool AskRanges(std::initializer_list<std::pair<int, cells::CellRange*>> prompts);
  // The output block checked: on the worksheet, and not refused by the entry check.
  bool OutputBlock(cells::CellRef corner, int rows, int columns, cells::CellRange& block);
  // Copies the matrix's cells (formats and all) into the block, in an order that reads every
  // cell before an overlapping block writes over it.
  bool CopyInto(const cells::CellRange& matrix, const cells::CellRange& block);

  DataCells& cells_;
  DataScreen& screen_;
  MatrixSettings& settings_;
};

}  // namespace sheetrun::data
