#pragma once
// The settings of the current graph: the type, the X and A to F data ranges with their data-label
// ranges, formats and placements, grid and colour, the two scales, the skip factor and the ten
// texts (four titles, six legends). The /Graph menu edits them, drawing reads them, and named
// graphs keep copies of them. Stored as one 184-byte block (the worksheet state keeps it, a named
// graph's record carries it behind the name) with the texts beside it.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "cells/CellTypes.h"

namespace sheetrun::graph {

enum class GraphType : int16_t {
  kNone = 0,
  kLine = 1,
  kBar = 2,
  kXY = 3,
  kStackedBar = 4,
  kPie = 5
};

inline constexpr int kDataRanges = 6;  // A to F

// Format bits of a data range; 0 draws neither (data labels only).
namespace range_format {
inline constexpr int16_t kLines = 1;
inline constexpr int16_t kSymbols = 2;
inline constexpr int16_t kBoth = 3;
}  // namespace range_format

// Data-label placements.
enum class Placement : int16_t {
  kCentre = 0,
  kRight = 1,
  kBelow = 2,
  kLeft = 3,
  kAbove = 4,
  kNone = 5
};

// The grid and colour word.
namespace grid_colour {
inline constexpr uint16_t kHorizontal = 1;
inline constexpr uint16_t kVertical = 2;
inline constexpr uint16_t kGridMask = 3;
inline constexpr uint16_t kColour = 4;
}  // namespace grid_colour

namespace scale_flags {
inline constexpr int16_t kXManual = 1;
inline constexpr int16_t kYManual = 2;
}  // namespace scale_flags

// A scale number format: the three format words of the display (flags, word A, word B).
using ScaleFormat = std::array<uint16_t, 3>;
inline constexpr ScaleFormat kDefaultScaleFormat = {0, 0x4100, 0};
// The flags word's hidden bit: a hidden scale format shows no indicator.
inline constexpr uint16_t kScaleFormatHidden = 0x0080;

inline constexpr int kMaxTitle = 39;
inline constexpr int kMaxLegend = 19;
inline constexpr int kMinSkip = 1;
inline constexpr int kMaxSkip = 8192;

struct GraphSettings {
  static constexpr int kBlockSize = 184;
  // Where each texts lies among the ten: titles 0..3, legends 4..9.
  static constexpr int kFirstTitle = 0, kSecondTitle = 1, kXTitle = 2, kYTitle = 3;

  cells::CellRange x;
  std::array<cells::CellRange, kDataRanges> data{};
  std::array<cells::CellRange, kDataRanges> labels{};
  GraphType type = GraphType::kNone;
  uint16_t grid_colour = 0;
  std::array<int16_t, kDataRanges> formats{3, 3, 3, 3, 3, 3};
  std::array<Placement, kDataRanges> placements{};
  int16_t scale = 0;
  double x_lower = 0, x_upper = 0, y_lower = 0, y_upper = 0;
  int16_t skip = 1;
  ScaleFormat x_format = kDefaultScaleFormat;
  ScaleFormat y_format = kDefaultScaleFormat;
  int16_t x_indicator = 1;
  int16_t y_indicator = 1;
  // Title 1, title 2, X-axis title, Y-axis title.
  std::array<std::string, 4> titles;
  std::array<std::string, kDataRanges> legends;

  static bool IsSet(const cells::CellRange& r) { return r.first_column != 0; }
  bool Colour() const { return (grid_colour & grid_colour::kColour) != 0; }
  int Grid() const { return grid_colour & grid_colour::kGridMask; }
  bool XManual() const { return (scale & scale_flags::kXManual) != 0; }
  bool YManual() const { return (scale & scale_flags::kYManual) != 0; }

  // The 184 bytes of the block (little-endian words, IEEE doubles).
  void EncodeBlock(std::span<uint8_t, kBlockSize> out) const;
  // Reads the block; the texts are left as they are.
  void DecodeBlock(std::span<const uint8_t, kBlockSize> in);

  friend bool operator==(const GraphSettings&, const GraphSettings&) = default;
};

}  // namespace sheetrun::graph
