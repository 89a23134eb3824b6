#pragma once
// A cell store over an ordered map, for the engine's tests and benches and for the maker's
// trial runs: records keep their positions for as long as the object lives.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formula/CellAccess.h"

namespace sheetrun::formula {

class MapCells : public CellAccess {
 public:
  void SetNumber(int column, int row, double v);
  void SetLong(int column, int row, int32_t v);
  void SetText(int column, int row, std::string_view text, int prefix = 0);
  void SetState(int column, int row, ValueState state);
  void SetFlags(int column, int row, uint16_t set, uint16_t clear = 0);
  void Erase(int column, int row);
  // Writes a record's flags and payload as they are (formula records and the like).
  void SetRecord(int column, int row, uint16_t flags, const uint8_t payload[8]);
  // A copy of a cell's record and text; false when missing.
  bool Get(int column, int row, CellRecordView& record, std::string* text = nullptr);
  // Records move: bound positions become stale.
  void BumpGeneration() { ++generation_; }
  void SetLastRow(int row) { last_row_ = row; }
  void SetName(std::string name, int c1, int r1, int c2, int r2);

  bool Find(int column, int row, CellRecordView& record, StorePosition& position) override;
  bool At(StorePosition position, CellRecordView& record) override;
  bool AddressOf(StorePosition position, int& column, int& row) override;
  uint64_t Generation() const override { return generation_; }
  void ReadText(const CellRecordView& record, StorePosition position, std::string& out) override;
  void StoreResult(StorePosition position, const CellResult& value) override;
  void StoreResultAt(int column, int row, const CellResult& value) override;
  bool FirstInColumn(int column, int first, int last, CellRecordView& record,
                     StorePosition& position) override;
  bool NextInColumn(int column, int last, CellRecordView& record, StorePosition& position) override;
  int LastRow() const override { return last_row_; }
  bool LookupName(std::string_view name, int16_t range[4]) override;

 private:
  size_t Slot(int column, int row);  // creating a blank cell when missing
  static StorePosition PositionOf(size_t slot);
  static size_t SlotOf(StorePosition p);
  void Put(size_t slot, const CellResult& value);

  std::map<std::pair<int, int>, size_t> index_;
  std::map<std::pair<int, int>, size_t>::const_iterator walk_;
  std::vector<CellRecordView> records_;
  std::vector<std::string> texts_;
  std::vector<std::pair<int, int>> addresses_;
  std::map<std::string, std::array<int16_t, 4>> names_;
  uint64_t generation_ = 0;
  int last_row_ = 8192;
};

}  // namespace sheetrun::formula
