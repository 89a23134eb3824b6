#pragma once
// The worksheet as the data files see it: the cells that saving writes, and the few operations
// that loading needs on a target cell. The cell store and the entry rules provide it; the tests
// provide a plain map.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sheetrun::files {

// Worksheet key columns (1 = A) and rows (1-based).
struct CellBlock {
  int first_column = 1;
  int first_row = 1;
  int last_column = 1;
  int last_row = 1;
  bool Contains(int column, int row) const {
    return column >= first_column && column <= last_column && row >= first_row && row <= last_row;
  }
  bool Contains(const CellBlock& b) const {
    return Contains(b.first_column, b.first_row) && Contains(b.last_column, b.last_row);
  }
  friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

struct SaveCell {
  enum class Content : uint8_t { kBlank, kNumber, kErr, kNa, kText };
  int column = 0;
  int row = 0;
  int rows = 1;  // a run of blank cells stands for this many rows
  Content content = Content::kBlank;
  double number = 0;
  char prefix = '\'';
  std::string text;
  bool fixed_label = false;  // an inline-attribute text cell: the application's own
  bool calculated = false;   // the cell has a formula
  bool overridden = false;   // a typed value stands in place of the formula's result
};

struct TargetCell {
  bool exists = false;
  bool calculated = false;
  bool overridden = false;  // a calculated cell whose formula a value stands in for
  // A number cell with a plain value (what Combine Add and Sub add to).
  bool number = false;
  double value = 0;
  bool text = false;
  // An inline-attribute cell holding text: the application's own label, which may carry its
  // macros; loading never replaces it.
  bool fixed_label = false;
};

struct LoadValue {
  enum class Kind : uint8_t { kNumber, kErr, kNa, kText };
  Kind kind = Kind::kNumber;
  double number = 0;
  char prefix = 0;  // 0: the text has none of its own
  std::string text;
};

struct NamedBlock {
  std::string name;
  CellBlock block;
};

class WorksheetCells {
 public:
  virtual ~WorksheetCells() = default;

  virtual int LastColumn() const = 0;
  virtual int LastRow() const = 0;

  // ---- Saving ----
  // The cell change held by the lookup cache goes back to the store first.
  virtual void WriteBackLookupCache() {}
  // The range names in the order of the name table.
  virtual std::vector<NamedBlock> RangeNames() = 0;
  // Every existing cell of the block, column by column, each column from its first row down.
  virtual void VisitCells(const CellBlock& block,
                          const std::function<void(const SaveCell&)>& visit) = 0;

  // ---- Loading ----
  virtual TargetCell Target(int column, int row) = 0;
  // A BLANK record of File Get: the cell's entry goes (an input cell keeps its place).
  virtual void EraseEntry(int column, int row) = 0;
  // Record 211 onto a calculated cell: its value state is cleared and it counts as overridden.
  virtual void MarkOverridden(int column, int row) = 0;
  // Into a calculated cell the value becomes its override when `override_formula` says so, else
  // the formula's present result; into any other cell it is entered as an input value, input
  // permitted. False when the store ran out of room (it has reported it).
  virtual bool StoreLoaded(int column, int row, const LoadValue& value, bool override_formula) = 0;

  virtual int16_t GlobalProtection() const = 0;
  virtual void SetGlobalProtection(int16_t value) = 0;

  // A range address ("B2..D5", "C3") read with the whole worksheet as limits and without the
  // worksheet's own range names.
  virtual bool ParseAddress(std::string_view text, CellBlock& block) = 0;
};

}  // namespace sheetrun::files
