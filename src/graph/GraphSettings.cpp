/*
 * Converts the settings to and from a block of fixed layout, apart from the titles and legends,
 * which travel separately. The offsets below are that layout, and EncodeBlock and DecodeBlock must
 * use them in the same way, because blocks written earlier are read back by position alone. Moving
 * or resizing a field therefore changes the meaning of stored data.
 */
#include "graph/GraphSettings.h"

#include <bit>

#include "program/ByteIo.h"

namespace sheetrun::graph {

namespace {

using program::LoadI16Le;
using program::LoadU16Le;
using program::StoreI16Le;
using program::StoreU16Le;

// Field offsets of the block.
constexpr int kX = 0;
// Six ranges of four two-byte words take 48 bytes, so the labels start at 8 + 48 = 56 and the type
// at 56 + 48 = 104.
constexpr int kData = 8;     // six first columns, six first rows, six last columns, six last rows
constexpr int kLabels = 56;  // the same layout
constexpr int kType = 104;
constexpr int kGridColour = 106;
constexpr int kFormats = 108;
constexpr int kPlacements = 120;
constexpr int kScaleFlags = 132;
// The four limits take 8 bytes each from here, at offsets that are not multiples of 8, so they are
// moved byte by byte and not through a double pointer.
constexpr int kXLower = 134;
constexpr int kXUpper = 142;
constexpr int kYLower = 150;
constexpr int kYUpper = 158;
constexpr int kSkip = 166;
constexpr int kXFormat = 168;
constexpr int kYFormat = 174;
constexpr int kXIndicator = 180;
// The last word: 182 + 2 gives the block size of 184.
constexpr int kYIndicator = 182;

// Writes the lowest byte first whatever the byte order of the machine: 1.0 becomes six zero bytes,
// then F0 and 3F.
void StoreDouble(uint8_t* p, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

double LoadDouble(const uint8_t* p) {
  uint64_t bits = 0;
  // The byte is widened before the shift, since shifting an int by 32 or more is undefined.
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(p[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

// Groups the words by kind, not by range: range B (n = 1) has its first column at p + 2, first row
// at p + 14, last column at p + 26 and last row at p + 38.
void StoreRanges(uint8_t* p, const std::array<cells::CellRange, kDataRanges>& ranges) {
  for (int n = 0; n < kDataRanges; ++n) {
    const cells::CellRange& r = ranges[static_cast<size_t>(n)];
    StoreI16Le(p + 2 * n, r.first_column);
    StoreI16Le(p + 12 + 2 * n, r.first_row);
    StoreI16Le(p + 24 + 2 * n, r.last_column);
    StoreI16Le(p + 36 + 2 * n, r.last_row);
  }
}

void LoadRanges(const uint8_t* p, std::array<cells::CellRange, kDataRanges>& ranges) {
  for (int n = 0; n < kDataRanges; ++n) {
    cells::CellRange& r = ranges[static_cast<size_t>(n)];
    r.first_column = LoadI16Le(p + 2 * n);
    r.first_row = LoadI16Le(p + 12 + 2 * n);
    r.last_column = LoadI16Le(p + 24 + 2 * n);
    r.last_row = LoadI16Le(p + 36 + 2 * n);
  }
}

}  // namespace

// The fields cover all 184 bytes without a gap, so nothing the buffer held before survives.
void GraphSettings::EncodeBlock(std::span<uint8_t, kBlockSize> out) const {
  uint8_t* p = out.data();
  StoreI16Le(p + kX, x.first_column);
  StoreI16Le(p + kX + 2, x.first_row);
  StoreI16Le(p + kX + 4, x.last_column);
  StoreI16Le(p + kX + 6, x.last_row);
  StoreRanges(p + kData, data);
  StoreRanges(p + kLabels, labels);
  StoreI16Le(p + kType, static_cast<int16_t>(type));
  StoreU16Le(p + kGridColour, grid_colour);
  for (int n = 0; n < kDataRanges; ++n) {
    StoreI16Le(p + kFormats + 2 * n, formats[static_cast<size_t>(n)]);
    StoreI16Le(p + kPlacements + 2 * n, static_cast<int16_t>(placements[static_cast<size_t>(n)]));
  }
  StoreI16Le(p + kScaleFlags, scale);
  StoreDouble(p + kXLower, x_lower);
  StoreDouble(p + kXUpper, x_upper);
  StoreDouble(p + kYLower, y_lower);
  StoreDouble(p + kYUpper, y_upper);
  StoreI16Le(p + kSkip, skip);
  for (int n = 0; n < 3; ++n) {
    // One loop fills two separate areas: the X words go to 168, 170 and 172, the Y words to 174,
    // 176 and 178.
    StoreU16Le(p + kXFormat + 2 * n, x_format[static_cast<size_t>(n)]);
    StoreU16Le(p + kYFormat + 2 * n, y_format[static_cast<size_t>(n)]);
  }
  StoreI16Le(p + kXIndicator, x_indicator);
  StoreI16Le(p + kYIndicator, y_indicator);
}

void GraphSettings::DecodeBlock(std::span<const uint8_t, kBlockSize> in) {
  const uint8_t* p = in.data();
  x = {LoadI16Le(p + kX), LoadI16Le(p + kX + 2), LoadI16Le(p + kX + 4), LoadI16Le(p + kX + 6)};
  LoadRanges(p + kData, data);
  LoadRanges(p + kLabels, labels);
  type = static_cast<GraphType>(LoadI16Le(p + kType));
  grid_colour = LoadU16Le(p + kGridColour);
  for (int n = 0; n < kDataRanges; ++n) {
    formats[static_cast<size_t>(n)] = LoadI16Le(p + kFormats + 2 * n);
    placements[static_cast<size_t>(n)] = static_cast<Placement>(LoadI16Le(p + kPlacements + 2 * n));
  }
  scale = LoadI16Le(p + kScaleFlags);
  x_lower = LoadDouble(p + kXLower);
  x_upper = LoadDouble(p + kXUpper);
  y_lower = LoadDouble(p + kYLower);
  y_upper = LoadDouble(p + kYUpper);
  skip = LoadI16Le(p + kSkip);
  for (int n = 0; n < 3; ++n) {
    x_format[static_cast<size_t>(n)] = LoadU16Le(p + kXFormat + 2 * n);
    y_format[static_cast<size_t>(n)] = LoadU16Le(p + kYFormat + 2 * n);
  }
  x_indicator = LoadI16Le(p + kXIndicator);
  y_indicator = LoadI16Le(p + kYIndicator);
}

}  // namespace sheetrun::graph
