#pragma once
// The formula engine's view of the real cell store. Lookups run with the read-only counter
// raised, so that reading a cell never marks its page modified; positions handed out stay valid
// until records move, which the store announces by asking for the code's address form (the
// layout generation then changes).
#include <cstdint>
#include <functional>
#include <string>

#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "formula/CellAccess.h"

namespace sheetrun::formula {

class Evaluator;

class StoreCells : public CellAccess, public cells::CodeAddressing {
 public:
  explicit StoreCells(cells::CellStore& store);
  ~StoreCells() override;
  // The evaluator whose code goes back to its address form before records move.
  void SetEvaluator(Evaluator* evaluator) { evaluator_ = evaluator; }
  // The worksheet's range names, for the names typed formulas use; none until it is set.
  void SetNameLookup(cells::RangeNameLookup* names) { names_ = names; }

  bool Find(int column, int row, CellRecordView& record, StorePosition& position) override;
  bool At(StorePosition position, CellRecordView& record) override;
  // Bound positions come from Find and are dropped when records move, so only the page is
  // checked (by the direct reach into the store's pages): a position that lies cannot reach
  // outside them.
  const uint8_t* RecordBytes(StorePosition position) override { return Record(position); }
  uint8_t* WritableRecordBytes(StorePosition position) override { return WritableRecord(position); }
  bool AddressOf(StorePosition position, int& column, int& row) override;
  uint64_t Generation() const override { return generation_; }
  void ReadText(const CellRecordView& record, StorePosition position, std::string& out) override;
  void StoreResult(StorePosition position, const CellResult& value) override;
  void StoreResultAt(int column, int row, const CellResult& value) override;
  bool FirstInColumn(int column, int first, int last, CellRecordView& record,
                     StorePosition& position) override;
  bool NextInColumn(int column, int last, CellRecordView& record, StorePosition& position) override;
  int LastRow() const override { return store_.LastRow(); }
  int LastColumn() const override { return store_.LastColumn(); }

  bool LookupName(std::string_view name, int16_t range[4]) override;

  // What @CELL and @CELLPOINTER ask of the worksheet around the store: the display's columns,
  // the cell pointer and the data file. Unset parts keep the defaults.
  struct SheetFacts {
    std::function<int(int column)> column_width;
    std::function<bool(int column)> column_hidden;
    std::function<void(int& column, int& row)> cell_pointer;
    std::function<std::string()> file_name;
  };
  void SetSheetFacts(SheetFacts facts) { facts_ = std::move(facts); }
  int ColumnWidth(int column) const override {
    return facts_.column_width ? facts_.column_width(column) : CellAccess::ColumnWidth(column);
  }
  bool ColumnHidden(int column) const override {
    return facts_.column_hidden ? facts_.column_hidden(column) : CellAccess::ColumnHidden(column);
  }
  void CellPointer(int& column, int& row) const override {
    if (facts_.cell_pointer)
      facts_.cell_pointer(column, row);
    else
      CellAccess::CellPointer(column, row);
  }
  std::string_view FileName() const override {
    if (facts_.file_name) file_name_ = facts_.file_name();
    return file_name_;
  }

  void ReturnToAddressForm() override;

 private:
  bool Valid(StorePosition p) const {
    if (p.offset % cells::kRecordBytes != 0 || p.offset > cells::kLastRecordOffset) return false;
    const int32_t linear =
        cells::LinearIndex({static_cast<int16_t>(p.page), static_cast<int16_t>(p.offset)});
    return linear >= 0 && linear < store_.RecordCount();
  }
  static CellRecordView ViewOf(const cells::CellRecord& r);

  cells::CellStore& store_;
  Evaluator* evaluator_ = nullptr;
  cells::RangeNameLookup* names_ = nullptr;
  uint64_t generation_ = 0;
  int walk_first_ = 1;
  SheetFacts facts_;
  mutable std::string file_name_;  // FileName's text stays while the caller reads it
};

}  // namespace sheetrun::formula
