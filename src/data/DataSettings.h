#pragma once
// What the data commands remember from one use to the next: the ranges they last worked on, the
// sort keys, the query's last operation and the list of data tables. A range whose first column
// is 0 is not set. The worksheet state carries them (data/DataState.h), so an application can
// ship them and saved parameters keep them.
#include <array>
#include <cstdint>

#include "cells/CellTypes.h"

namespace sheetrun::data {

inline bool IsSet(const cells::CellRange& r) {
  return r.first_column != 0;
}

struct FillSettings {
  cells::CellRange range;
  double start = 0;
  double step = 0;
  double stop = 0;
  friend bool operator==(const FillSettings&, const FillSettings&) = default;
};

enum class SortOrder : int16_t { kDescending = 1, kAscending = 2 };

struct SortSettings {
  cells::CellRange range;
  int16_t primary_column = 0;  // key columns; 0 = not set
  int16_t secondary_column = 0;
  SortOrder primary_order = SortOrder::kAscending;
  SortOrder secondary_order = SortOrder::kAscending;
  friend bool operator==(const SortSettings&, const SortSettings&) = default;
};

// What F7 repeats: the item codes of the query menu.
enum class QueryOperation : int16_t {
  kNone = 0,
  kFind = 4,
  kExtract = 5,
  kUnique = 6,
  kDelete = 7
};

struct QuerySettings {
  cells::CellRange input;
  cells::CellRange criteria;
  cells::CellRange output;
  QueryOperation last = QueryOperation::kNone;
  friend bool operator==(const QuerySettings&, const QuerySettings&) = default;
};

// 1 one input cell, 2 two; 0 = no single table (entry 1 only).
enum class TableKind : int16_t { kNone = 0, kOneWay = 1, kTwoWay = 2 };

struct TableEntry {
  cells::CellRange range;
  TableKind kind = TableKind::kNone;
  friend bool operator==(const TableEntry&, const TableEntry&) = default;
};

// Entry 0 is the single table, whose input cells are settings; entries 1 to count - 1 are the
// stored tables, which name their input cells in label cells beside them.
struct TableList {
  static constexpr int kMaxTables = 10;
  int16_t count = 1;
  std::array<TableEntry, kMaxTables> entries{};
  cells::CellRef input1;  // column 0 = not set
  cells::CellRef input2;
  TableEntry& Single() { return entries[0]; }
  const TableEntry& Single() const { return entries[0]; }
  friend bool operator==(const TableList&, const TableList&) = default;
};

struct MatrixSettings {
  cells::CellRange invert;
  cells::CellRange invert_output;
  cells::CellRange multiply_first;
  cells::CellRange multiply_second;
  cells::CellRange multiply_output;
  friend bool operator==(const MatrixSettings&, const MatrixSettings&) = default;
};

enum class Intercept : int16_t { kCompute = 0, kZero = 1 };

struct RegressionSettings {
  cells::CellRange x;
  cells::CellRange y;
  cells::CellRange output;
  Intercept intercept = Intercept::kCompute;
  friend bool operator==(const RegressionSettings&, const RegressionSettings&) = default;
};

struct ParseSettings {
  cells::CellRange input;   // its first column and first and last rows
  cells::CellRange output;  // its first cell
  friend bool operator==(const ParseSettings&, const ParseSettings&) = default;
};

struct DistributionSettings {
  cells::CellRange values;
  cells::CellRange bins;  // its first column
  friend bool operator==(const DistributionSettings&, const DistributionSettings&) = default;
};

struct DataSettings {
  FillSettings fill;
  SortSettings sort;
  QuerySettings query;
  TableList tables;
  MatrixSettings matrix;
  RegressionSettings regression;
  ParseSettings parse;
  DistributionSettings distribution;
  friend bool operator==(const DataSettings&, const DataSettings&) = default;
};

}  // namespace sheetrun::data
