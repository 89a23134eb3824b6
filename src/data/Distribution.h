#pragma once
// Data Distribution: how many values of a range fall into each bin of a bin column; the counts
// go into the column right of the bins, one row more than the bins for the values above them.
#include "data/DataCells.h"
#include "data/DataScreen.h"
#include "data/DataSettings.h"

namespace sheetrun::data {

class DataDistribution {
 public:
  static constexpr int kMsgValues = 235;         // "Enter Values Range"
  static constexpr int kMsgBins = 236;           // "Enter Bin Range"
  static constexpr int kMsgInvalidOutput = 234;  // "Invalid Output Range"

  DataDistribution(DataCells& cells, DataScreen& screen, DistributionSettings& settings)
      : cells_(cells), screen_(screen), settings_(settings) {}

  // The prompts, then the counting; false when left at the first prompt.
  bool Run();
  // Counts with the settings' ranges.
  void Count();

 private:
  DataCells& cells_;
  DataScreen& screen_;
  DistributionSettings& settings_;
};

}  // namespace sheetrun::data
