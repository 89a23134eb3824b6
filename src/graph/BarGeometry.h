#pragma once
// Where the bars of a Bar or Stacked-Bar graph go, in sub-pixel units (p units a pixel): the
// width of a group, of a bar and of the gap after a group, and where the first group starts.
#include <cstdint>
#include <optional>

namespace sheetrun::graph {

struct BarGeometry {
  static constexpr int64_t kMargin = 20;  // pixels at each end of the plot

  int64_t precision = 1;  // p: units per pixel
  int64_t group = 0;      // G
  int64_t bar = 0;        // B
  int64_t gap = 0;        // g
  int64_t start = 0;      // the first group's x in units
  int64_t bars_per_group = 1;

  int64_t Pixel(int64_t units) const { return units / precision; }
  // Nothing when it cannot be laid out: no point, no bar, or a single point, where spreading the
  // room left over would divide by N - 1.
  static std::optional<BarGeometry> Compute(int64_t points, int left, int right,
                                            int64_t bars_per_group);
};

}  // namespace sheetrun::graph
