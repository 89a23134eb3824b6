#pragma once
// @STRING's text of a number as the display would write it in fixed format with the decimals
// asked for: the worksheet's decimal point, 40 number positions, the blanks before the number
// left off. A number too wide for them is written in plain fixed notation instead.
#include <string>

#include "screen/FormatSettings.h"

namespace sheetrun::app {

class FixedText {
 public:
  static constexpr int kPositions = 40;

  explicit FixedText(const screen::FormatSettings& settings) : settings_(settings) {}

  // decimals 0..15; 0 writes no decimal point.
  void Format(double x, int decimals, std::string& out) const;

 private:
  const screen::FormatSettings& settings_;
};

}  // namespace sheetrun::app
