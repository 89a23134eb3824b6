#pragma once
// The data commands' settings in the worksheet state: one block at state_offset::kDataSettings,
// little-endian, in this order (byte offsets within the block):
//
//   0 fill range (4 words), 8 start, 16 step, 24 stop (IEEE doubles)
//  32 sort range, 40 primary key column, 42 its order (1 descending, 2 ascending),
//  44 secondary key column, 46 its order
//  48 query input range, 56 criteria range, 64 output range, 72 the operation F7 repeats
//  74 table count (1 to 10), 76 ten tables of a range and a kind word (10 bytes each),
// 176 the single table's input cell 1 (column, row), 180 its input cell 2
// 184 matrix to invert, 192 its output, 200 matrix 1, 208 matrix 2, 216 the product's output
// 224 regression X range, 232 Y range, 240 output range, 248 intercept (0 compute, 1 zero)
// 250 parse input range, 258 parse output range
// 266 distribution values range, 274 bin range
//
// Ranges are four words (first column, first row, last column, last row; key columns); a
// column of 0 is not set. What a damaged or foreign state holds that no setting can mean (an
// address off the worksheet, a count beyond ten) reads as not set.
#include "data/DataSettings.h"
#include "program/StateImage.h"

namespace sheetrun::data {

DataSettings ReadDataSettings(const program::StateImage& state);
void WriteDataSettings(const DataSettings& settings, program::StateImage& state);

// A range that lies on the worksheet with its first corner before its last.
bool OnWorksheet(const cells::CellRange& range);

}  // namespace sheetrun::data
