/*
 * Carries out the changes to a graph's settings as plain functions on a GraphSettings passed by
 * reference. They keep no state, ask the user nothing and tell nobody of the change, so the caller
 * must report it. The two group functions share Slices, which cuts a range into single columns or
 * rows; the others reset, pack or shorten individual settings. Menu choices arrive as raw numbers
 * and are checked or mapped here.
 */
#include "graph/GraphEdits.h"

#include <algorithm>

namespace sheetrun::graph {

namespace {

const cells::CellRange kCleared{};

// Cuts the normalized range into at most six slices and leaves the remaining entries cleared. With
// columns 2 to 5 and skip_first 1, first gets column 2, the first three entries get columns 3 to
// 5, and the last three stay cleared. A range of one column then fills first alone.
std::array<cells::CellRange, kDataRanges> Slices(const cells::CellRange& range, GroupOrder order,
                                                 int skip_first, cells::CellRange* first) {
  const cells::CellRange r = cells::NormalizeRange(range);
  std::array<cells::CellRange, kDataRanges> out{};
  const bool rowwise = order == GroupOrder::kRowwise;
  const int from = rowwise ? r.first_row : r.first_column;
  const int to = rowwise ? r.last_row : r.last_column;
  auto slice = [&](int at) {
    return rowwise ? cells::CellRange{r.first_column, static_cast<int16_t>(at), r.last_column,
                                      static_cast<int16_t>(at)}
                   : cells::CellRange{static_cast<int16_t>(at), r.first_row,
                                      static_cast<int16_t>(at), r.last_row};
  };
  if (first != nullptr) *first = slice(from);
  int n = 0;
  for (int at = from + skip_first; at <= to && n < kDataRanges; ++at, ++n) {
    out[static_cast<size_t>(n)] = slice(at);
  }
  return out;
}

}  // namespace

// Columns count from 1: 26 is Z, 27 is AA, 52 is AZ and 53 is BA. Two letters are the most it
// builds, which reaches column 702.
std::string CellAddressText(int column, int row) {
  std::string out;
  if (column > 26) out += static_cast<char>('A' + (column - 1) / 26 - 1);
  out += static_cast<char>('A' + (column - 1) % 26);
  return out + std::to_string(row);
}

void GroupRanges(GraphSettings& s, const cells::CellRange& range, GroupOrder order) {
  s.data = Slices(range, order, 1, &s.x);
}

void GroupLabelRanges(GraphSettings& s, const cells::CellRange& range, GroupOrder order) {
  s.labels = Slices(range, order, 0, nullptr);
}

// True means that the item is known, not that a setting differed before. No item touches formats,
// placements or the indicators.
bool ResetGraph(GraphSettings& s, int item) {
  auto reset_x = [&s] {
    s.x = kCleared;
    s.x_format = kDefaultScaleFormat;
    s.skip = 1;
    s.titles[GraphSettings::kXTitle].clear();
  };
  auto reset_options = [&s] {
    s.grid_colour = 0;
    s.scale = 0;
    s.x_lower = s.x_upper = s.y_lower = s.y_upper = 0;
    s.y_format = kDefaultScaleFormat;
    s.titles[GraphSettings::kFirstTitle].clear();
    s.titles[GraphSettings::kSecondTitle].clear();
    s.titles[GraphSettings::kYTitle].clear();
    for (auto& legend : s.legends) legend.clear();
    s.labels.fill(kCleared);
  };
  if (item == reset_item::kGraph) {
    s.data.fill(kCleared);
    s.type = GraphType::kNone;
    reset_options();
    reset_x();
    return true;
  }
  if (item == reset_item::kRanges) {
    s.data.fill(kCleared);
    s.labels.fill(kCleared);
    s.x = kCleared;
    return true;
  }
  // Spells out the X settings instead of calling reset_x, which would also clear the X range.
  if (item == reset_item::kOptions) {
    reset_options();
    s.x_format = kDefaultScaleFormat;
    s.skip = 1;
    s.titles[GraphSettings::kXTitle].clear();
    return true;
  }
  if (item == reset_item::kX) {
    reset_x();
    return true;
  }
  // Item 5 gives index 2, the third range. Its data and data labels go, while its legend stays.
  if (item >= reset_item::kFirstRange && item < reset_item::kFirstRange + kDataRanges) {
    const size_t n = static_cast<size_t>(item - reset_item::kFirstRange);
    s.data[n] = kCleared;
    s.labels[n] = kCleared;
    return true;
  }
  return false;
}

// Stores addresses, not the cells' texts. B2 to C4 gives \B2, \C2, \B3, \C3, \B4 and \C4. With
// fewer than six cells the later legends keep what they had.
void LegendsFromRange(GraphSettings& s, const cells::CellRange& range) {
  const cells::CellRange r = cells::NormalizeRange(range);
  size_t n = 0;
  for (int row = r.first_row; row <= r.last_row && n < kDataRanges; ++row) {
    for (int column = r.first_column; column <= r.last_column && n < kDataRanges; ++column) {
      s.legends[n++] = "\\" + CellAddressText(column, row);
    }
  }
}

// The modulo turns choice 4 into 0 and leaves 1 to 3 as they are. A which outside 1 to 7 changes
// nothing.
void SetFormat(GraphSettings& s, int which, int choice) {
  const auto format = static_cast<int16_t>(choice % 4);
  if (which == 1) {
    s.formats.fill(format);
  } else if (which >= 2 && which <= 7) {
    s.formats[static_cast<size_t>(which - 2)] = format;
  }
}

// The choice itself is stored as the grid bits, so 3 sets what 1 and 2 set; any other number
// clears them.
void SetGrid(GraphSettings& s, int choice) {
  const uint16_t grid = choice >= 1 && choice <= 3 ? static_cast<uint16_t>(choice) : 0;
  s.grid_colour = static_cast<uint16_t>((s.grid_colour & ~grid_colour::kGridMask) | grid);
}

void SetPlacement(GraphSettings& s, int range, int choice) {
  if (range < 0 || range >= kDataRanges || choice < 1 || choice > 6) return;
  s.placements[static_cast<size_t>(range)] = static_cast<Placement>(choice - 1);
}

void SetColour(GraphSettings& s, bool colour) {
  if (colour) {
    s.grid_colour |= grid_colour::kColour;
  } else {
    s.grid_colour = static_cast<uint16_t>(s.grid_colour & ~grid_colour::kColour);
  }
}

// Counts chars and leaves a shorter text as it is.
std::string CutTitle(std::string text) {
  if (text.size() > static_cast<size_t>(kMaxTitle)) text.resize(kMaxTitle);
  return text;
}

std::string CutLegend(std::string text) {
  if (text.size() > static_cast<size_t>(kMaxLegend)) text.resize(kMaxLegend);
  return text;
}

}  // namespace sheetrun::graph
