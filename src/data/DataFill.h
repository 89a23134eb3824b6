#pragma once
// Data Fill: an arithmetic series of numbers written into a range row by row, each cell getting
// start + k x step until the stop value is passed; the cells after it are erased.
#include "data/DataCells.h"
#include "data/DataScreen.h"
#include "data/DataSettings.h"

namespace sheetrun::data {

class DataFill {
 public:
  static constexpr int kMsgRange = 190;  // "Enter Data Fill Range"
  static constexpr int kMsgStart = 191;  // "Enter Start Value"
  static constexpr int kMsgStep = 192;   // "Enter Step Value"
  static constexpr int kMsgStop = 193;   // "Enter Stop Value"
  static constexpr int kMsgNotImplemented = 109;

  DataFill(DataCells& cells, DataScreen& screen, FillSettings& settings)
      : cells_(cells), screen_(screen), settings_(settings) {}

  // The prompts, then the fill; false when left at the range prompt.
  bool Run();
  // Fills the range with the settings' values; the refusal of a protected or secured cell is
  // shown once after the walk.
  void Fill(const cells::CellRange& range);

 private:
  DataCells& cells_;
  DataScreen& screen_;
  FillSettings& settings_;
};

}  // namespace sheetrun::data
