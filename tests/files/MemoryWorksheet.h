/*
 * Keeps a worksheet as a map from column and row to a cell, behind the WorksheetCells interface
 * that the file layer uses. Tests fill it with Number and Label and look at results with At;
 * saving reads it through VisitCells, and loading asks Target and then changes it through
 * EraseEntry, MarkOverridden and StoreLoaded. Public fields set its limits and protection and
 * record what a load did.
 */
#pragma once
// A worksheet of plain cells in a map, for the file layers' tests: what saving visits and what
// loading changes, with no cell store underneath.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/WorksheetCells.h"

namespace sheetrun::files::testing {

struct MemoryCell {
  SaveCell::Content content = SaveCell::Content::kBlank;
  double number = 0;
  char prefix = '\'';
  std::string text;
  int rows = 1;
  bool fixed_label = false;
  bool calculated = false;
  bool overridden = false;
};

class MemoryWorksheet : public WorksheetCells {
 public:
  // Sorted by column and then row, so VisitCells gives A1, A2, B1 and not A1, B1, A2.
  std::map<std::pair<int, int>, MemoryCell> cells;  // (column, row)
  std::vector<NamedBlock> names;
  int last_column = 256;
  int last_row = 32000;
  int16_t protection = 1;
  // Holds the global protection at the latest StoreLoaded, so a test can tell what was in force
  // during the load even if it was put back afterwards; -99 means nothing was stored.
  int16_t protection_seen_while_storing = -99;
  int erased = 0;

  void Number(int c, int r, double v, bool calculated = false) {
    MemoryCell& cell = cells[{c, r}];
    // Starts from a fresh cell, so no text, flag or row count of an earlier entry survives.
    cell = MemoryCell{};
    cell.content = SaveCell::Content::kNumber;
    cell.number = v;
    cell.calculated = calculated;
  }
  void Label(int c, int r, std::string text, char prefix = '\'', bool fixed = false) {
    MemoryCell& cell = cells[{c, r}];
    cell = MemoryCell{};
    cell.content = SaveCell::Content::kText;
    cell.text = std::move(text);
    cell.prefix = prefix;
    cell.fixed_label = fixed;
  }
  const MemoryCell* At(int c, int r) const {
    auto it = cells.find({c, r});
    return it == cells.end() ? nullptr : &it->second;
  }

  int LastColumn() const override { return last_column; }
  int LastRow() const override { return last_row; }
  std::vector<NamedBlock> RangeNames() override { return names; }
  void VisitCells(const CellBlock& block,
                  const std::function<void(const SaveCell&)>& visit) override {
    for (const auto& [key, cell] : cells) {
      const auto [c, r] = key;
      if (c < block.first_column || c > block.last_column) continue;
      // A cell can cover several rows: one at row 3 with rows = 4 reaches row 6, so a block
      // starting at row 5 still visits it.
      if (r + cell.rows - 1 < block.first_row || r > block.last_row) continue;
      SaveCell s;
      s.column = c;
      s.row = r;
      s.rows = cell.rows;
      s.content = cell.content;
      s.number = cell.number;
      s.prefix = cell.prefix;
      s.text = cell.text;
      s.fixed_label = cell.fixed_label;
      s.calculated = cell.calculated;
      s.overridden = cell.overridden;
      visit(s);
    }
  }
  TargetCell Target(int c, int r) override {
    TargetCell t;
    const MemoryCell* cell = At(c, r);
    if (!cell) return t;
    t.exists = true;
    t.calculated = cell->calculated;
    // The overridden mark counts only on a calculated cell.
    t.overridden = cell->calculated && cell->overridden;
    t.number = cell->content == SaveCell::Content::kNumber;
    t.value = cell->number;
    t.text = cell->content == SaveCell::Content::kText;
    t.fixed_label = cell->fixed_label && !cell->text.empty();
    return t;
  }
  void EraseEntry(int c, int r) override {
    ++erased;
    auto it = cells.find({c, r});
    // Only the content goes. The cell stays in the map with its flags, so Target still reports it
    // as existing and, if it was, calculated.
    if (it != cells.end()) it->second.content = SaveCell::Content::kBlank;
  }
  void MarkOverridden(int c, int r) override {
    // Creates the cell if there is none.
    MemoryCell& cell = cells[{c, r}];
    cell.content = SaveCell::Content::kBlank;
    cell.overridden = true;
  }
  bool StoreLoaded(int c, int r, const LoadValue& v, bool override_formula) override {
    protection_seen_while_storing = protection;
    MemoryCell& cell = cells[{c, r}];
    // Has to look at the cell as it was before the load; calculated itself stays set, so the
    // formula is still known under the loaded value.
    if (cell.calculated && override_formula) cell.overridden = true;
    cell.fixed_label = false;
    switch (v.kind) {
      case LoadValue::Kind::kNumber:
        cell.content = SaveCell::Content::kNumber;
        cell.number = v.number;
        break;
      case LoadValue::Kind::kErr:
        cell.content = SaveCell::Content::kErr;
        break;
      case LoadValue::Kind::kNa:
        cell.content = SaveCell::Content::kNa;
        break;
      case LoadValue::Kind::kText:
        cell.content = SaveCell::Content::kText;
        cell.text = v.text;
        // A zero prefix means none was given and becomes the apostrophe.
        cell.prefix = v.prefix ? v.prefix : '\'';
        break;
    }
    return true;
  }
  int16_t GlobalProtection() const override { return protection; }
  void SetGlobalProtection(int16_t value) override { protection = value; }
  // Addresses of the form A1 or A1..B2 only; enough for the tests.
  bool ParseAddress(std::string_view text, CellBlock& block) override {
    auto one = [](std::string_view t, int& c, int& r) {
      size_t i = 0;
      c = 0;
      while (i < t.size() && t[i] >= 'A' && t[i] <= 'Z') {
        // Letters count in base 26 with A as 1: AB is 1 * 26 + 2 = 28, and IV is 9 * 26 + 22 =
        // 256, the last column allowed.
        c = c * 26 + (t[i++] - 'A' + 1);
        if (c > 256) return false;  // no column beyond IV (and no overflow on a long name)
      }
      if (c == 0 || i == t.size()) return false;
      // Digits are taken only while r is below 100000, so it cannot overflow: 1234567 stops at
      // 123456, the 7 is left over and the address is refused.
      r = 0;
      while (i < t.size() && t[i] >= '0' && t[i] <= '9' && r < 100000) r = r * 10 + (t[i++] - '0');
      return i == t.size() && r > 0;
    };
    size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
      if (!one(text, block.first_column, block.first_row)) return false;
      block.last_column = block.first_column;
      block.last_row = block.first_row;
      return true;
    }
    // Both corners must parse; they are stored as typed, without being put in order.
    return one(text.substr(0, dots), block.first_column, block.first_row) &&
           one(text.substr(dots + 2), block.last_column, block.last_row);
  }
};

}  // namespace sheetrun::files::testing
