#pragma once
// The changes the /Graph menu makes to the settings, each as one operation: Group, the resets,
// the legends of a range, formats, grid, placements and the scale limits.
#include "cells/CellTypes.h"
#include "graph/GraphSettings.h"

namespace sheetrun::graph {

enum class GroupOrder { kColumnwise = 1, kRowwise = 2 };

// Reset items of menu 57.
namespace reset_item {
inline constexpr int kGraph = 1;
inline constexpr int kX = 2;
inline constexpr int kFirstRange = 3;  // 3..8: A..F
inline constexpr int kRanges = 10;
inline constexpr int kOptions = 11;
}  // namespace reset_item

// Group: A to F cleared; X the first column (row) of the range and A, B, ... the following ones,
// at most six.
void GroupRanges(GraphSettings& s, const cells::CellRange& range, GroupOrder order);
// Data-Label Group: the data-label ranges of A, B, ... from the range's columns (rows) in order,
// at most six; the others cleared.
void GroupLabelRanges(GraphSettings& s, const cells::CellRange& range, GroupOrder order);
// A reset item of menu 57; false for an item that is none.
bool ResetGraph(GraphSettings& s, int item);
// Legend Range: the legends of A to F become a backslash and the address of each of the range's
// first six cells, row by row.
void LegendsFromRange(GraphSettings& s, const cells::CellRange& range);
// Format: which 1 (every range) or 2..7 (A..F); the choice of menu 64 modulo 4.
void SetFormat(GraphSettings& s, int which, int choice);
// Grid: 1 horizontal, 2 vertical, 3 both, 4 clear; the colour bit stays.
void SetGrid(GraphSettings& s, int choice);
// A placement choice of menu 68 (1..6), stored minus 1.
void SetPlacement(GraphSettings& s, int range, int choice);
void SetColour(GraphSettings& s, bool colour);
// A text cut to its most characters: titles 39, legends 19.
std::string CutTitle(std::string text);
std::string CutLegend(std::string text);
// "B7" for a key column and row.
std::string CellAddressText(int column, int row);

}  // namespace sheetrun::graph
