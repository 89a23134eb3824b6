#pragma once
// The cell skeleton of a program section built from records in memory: their flags and rows in
// sequence order, the ColumnIndex that places them, and the texts of the inline-attribute text
// records. Key columns 257 and 258 (the help pages, rebuilt from the help file at every start)
// are left out, so every record behind them is stored as many positions earlier as they held.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/ProgramSection.h"

namespace sheetrun::program {

struct ProgramCell {
  int16_t column = 0;  // key column
  int16_t row = 0;
  uint16_t flags = 0;
  uint16_t run_count = 0;  // for a run
  std::string text;        // for kind 3
};

inline bool StoresText(int column, uint16_t flags) {
  return (flags & 0x0600) == 0x0600 && column != 257 && column != 258 &&
         !(column >= 537 && column <= 793);
}

// The same skeleton built one record at a time, for records that are never all in memory as
// ProgramCells: Add them in (column, row) order, each once, then Finish.
class ProgramCellSequence {
 public:
  ProgramCellSequence(StateImage& state, std::vector<StoredCellHead>& heads,
                      std::vector<StoredCellText>& texts);
  void Add(int column, int16_t row, uint16_t flags, uint16_t run_count, std::string_view text);
  void Finish();

 private:
  // Column entries up to and including `column` start at the records so far.
  void OpenColumnsTo(int column);

  StateImage& state_;
  std::vector<StoredCellHead>& heads_;
  std::vector<StoredCellText>& texts_;
  int next_column_ = 0;  // the first column whose entry is not set yet
  int last_column_ = 0;
  bool stopped_ = false;
};

// cells must be sorted by (column, row) and unique. Fills the ColumnIndex of state and the
// section's cells and texts.
void BuildProgramCells(const std::vector<ProgramCell>& cells, StateImage& state,
                       std::vector<StoredCellHead>& heads, std::vector<StoredCellText>& texts);

// The records back, with their key columns, for the lister and the tests.
std::vector<ProgramCell> ListProgramCells(const StateImage& state,
                                          const std::vector<StoredCellHead>& heads,
                                          const std::vector<StoredCellText>& texts);

}  // namespace sheetrun::program
