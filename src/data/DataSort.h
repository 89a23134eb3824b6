#pragma once
// Data Sort: the sort menu and the sort itself, which reorders the rows of a range by a primary
// and an optional secondary key column. Rows that compare equal in both keys keep the order
// they had. The contents of the cells move (kind, value state, format, protection and value);
// what belongs to the place stays: the formula record, its formula and override marks and the
// drill-down mark.
#include <cstdint>
#include <vector>

#include "data/DataCells.h"
#include "data/DataScreen.h"
#include "data/DataSettings.h"
#include "data/SortKeys.h"
#include "formula/Recalculation.h"

namespace sheetrun::data {

class DataSort {
 public:
  static constexpr int kMenu = 13;
  static constexpr int kMsgRange = 194;       // "Enter Data Sort Range"
  static constexpr int kMsgPrimary = 195;     // "Locate Primary Key Column, Press Enter"
  static constexpr int kMsgSecondary = 196;   // "Locate Secondary Key Column, Press Enter"
  static constexpr int kMsgKeyOutside = 197;  // "Key Column not within Sort Range"
  static constexpr int kMsgOrder = 253;       // "Descending or Ascending (D or A)?"
  // The flag bits that move with a cell's contents: attributes, kind, protection, value state.
  static constexpr uint16_t kMovingFlags = 0x3EFF;
  // An empty label: what a missing cell of the range becomes (kind 3, protected).
  static constexpr uint16_t kEmptyLabelFlags = 0x0E00;

  enum class GoResult { kSorted, kNotReady, kKeyOutside, kRefused, kFailed };

  DataSort(DataCells& cells, DataScreen& screen, SortSettings& settings,
           formula::Recalculation& recalc)
      : cells_(cells), screen_(screen), settings_(settings), recalc_(recalc) {}

  // The menu until Go or Quit: false when left with Esc.
  bool Run();
  // Go with the settings: the preparation of the range, the checks, the sort.
  GoResult Go();

 private:
  // Points at the key column and asks for its order; false when the pointing was cancelled.
  bool ChooseKey(int msg_no, int16_t& column, SortOrder& order);
  // The columns left out of the sort: fixed labels on the first row while constants are secured.
  std::vector<bool> FixedColumns(const cells::CellRange& range);
  // Every cell of the column's rows a record of its own, with its text where the record is.
  bool PrepareColumn(int column, int first_row, int last_row);
  struct ColumnRecords {
    int32_t start = 0;  // the record number of the first row
    std::vector<cells::CellRecord> records;
  };
  bool ReadColumn(int column, int first_row, int rows, ColumnRecords& out);
  // Row offset i takes the contents of row offset order[i].
  void WriteColumn(const ColumnRecords& column, const std::vector<int32_t>& order);

  DataCells& cells_;
  DataScreen& screen_;
  SortSettings& settings_;
  formula::Recalculation& recalc_;
};

// The order of the rows: entry i is the offset of the row whose contents go to row offset i.
// Stable: rows equal in both keys keep their order.
std::vector<int32_t> SortOrderOf(const std::vector<SortKey>& primary, SortOrder primary_order,
                                 const std::vector<SortKey>* secondary, SortOrder secondary_order);

}  // namespace sheetrun::data
