#pragma once
// The records of a query's input range as the query works on them: which of them meet the
// criteria (compiled by the data-base functions' own criteria compiler), how input fields map
// to output columns, and how a record's cell is copied.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/DataCells.h"
#include "formula/Evaluator.h"

namespace sheetrun::data {

class QueryRecords {
 public:
  QueryRecords(DataCells& cells, formula::Evaluator& evaluator)
      : cells_(cells), evaluator_(evaluator) {}

  // Compiles the criteria for the input range; false when they cannot be prepared.
  bool Prepare(const cells::CellRange& input, const cells::CellRange& criteria);
  // Whether the record in `row` of the input range meets the criteria.
  bool Matches(int row);
  // The rows of every matching record, top down.
  std::vector<int> MatchingRows();
  const cells::CellRange& Input() const { return input_; }

  // Entry c - 1 is the output column whose field name is that of input column c (0 = none):
  // names match as labels equal in upper case (letters a to z); of two output columns with the
  // same name the one further right wins.
  using FieldMap = std::array<int16_t, 256>;
  FieldMap MapFields(const cells::CellRange& output);

  // A record's cell to a target as Extract copies it: the value stored as an entry, then the
  // source's format, protection and value state (a fixed label gives only its prefix). A
  // missing source copies nothing, unless `missing_as_empty` asks for an empty label.
  entry::StoreOutcome CopyCell(cells::CellRef from, cells::CellRef to, bool missing_as_empty);

 private:
  std::optional<std::string> FieldName(int column, int row);

  DataCells& cells_;
  formula::Evaluator& evaluator_;
  cells::CellRange input_;
  std::vector<uint8_t> code_;
};

}  // namespace sheetrun::data
