#pragma once
// The formula engine's view of the real cell store. Lookups run with the read-only counter
// raised, so that reading a cell never marks its page modified; positions handed out stay valid
// until records move, which the store announces by asking for the code's address form (the
// layout generation then changes).
#include <cstdint>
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
  bool AddressOf(StorePosition position, int& column, int& row) override;
  uint64_t Generation() const override { return generation_; }
  void ReadText(const CellRecordView& record, StorePosition position, std::string& out) override;
  void StoreResult(StorePosition position, const CellResult& value) override;
  void StoreResultAt(int column, int row, const CellResult& value) override;
  bool FirstInColumn(int column, int first, int last, CellRecordView& record, StorePosition& position) override;
  bool NextInColumn(int column, int last, CellRecordView& record, StorePosition& position) override;
  int LastRow() const override { return store_.LastRow(); }
  int LastColumn() const override { return store_.LastColumn(); }

  bool LookupName(std::string_view name, int16_t range[4]) override;

  void ReturnToAddressForm() override;

 private:
  bool Valid(StorePosition p) const;
  static CellRecordView ViewOf(const cells::CellRecord& r);

  cells::CellStore& store_;
  Evaluator* evaluator_ = nullptr;
  cells::RangeNameLookup* names_ = nullptr;
  uint64_t generation_ = 0;
  int walkFirst_ = 1;
};

}  // namespace sheetrun::formula
