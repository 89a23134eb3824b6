#pragma once
// The program section of OVR data as values: the settings block, the formula stream, the start
// screen, the state stream (state image and string slots), and the cell skeleton (the flags and
// row of every record in sequence order, and the texts of the inline-attribute text cells). The
// maker builds one and writes it; the lister and the tests read one back whole; the loader reads
// the same streams one by one (ProgramSectionReader) and hands them to the cell store.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "program/SettingsBlock.h"
#include "program/StateImage.h"

namespace sheetrun::program {

inline constexpr int kStartScreenLines = 25;

struct StoredFormula {
  int16_t column = 0;  // the formula record's key column (worksheet key + 536)
  int16_t row = 0;
  std::vector<uint8_t> bytes;  // the formula record's stored form
  friend bool operator==(const StoredFormula&, const StoredFormula&) = default;
};

struct StoredCellHead {
  uint16_t flags = 0;  // bit 14 always clear in the stored form
  int16_t row = 0;
  friend bool operator==(const StoredCellHead&, const StoredCellHead&) = default;
};

struct StoredCellText {
  StoredPosition position;
  bool run = false;  // the record is a run: run_count is stored
  uint16_t run_count = 0;
  std::string text;
  friend bool operator==(const StoredCellText&, const StoredCellText&) = default;
};

struct ProgramSection {
  SettingsBlock settings = SettingsBlock::Delivered();
  std::vector<StoredFormula> formulas;
  std::array<std::string, kStartScreenLines> start_screen;
  StateImage state = StateImage::Delivered();
  StringSlots strings;
  std::vector<StoredCellHead> cells;  // sequence order, as the stored ColumnIndex places them
  std::vector<StoredCellText> texts;  // in sequence order
  friend bool operator==(const ProgramSection&, const ProgramSection&) = default;
};

// Limits on what a stored text or record may claim; anything beyond them is improper data.
inline constexpr size_t kMaxScreenLine = 512;
inline constexpr size_t kMaxSlotText = 512;
inline constexpr size_t kMaxCellText = 1024;
inline constexpr size_t kMaxFormulaBytes = 16384 + 512;
inline constexpr int kMaxCellPages = 2560;  // cell pages grow up to the first data-page slot

}  // namespace sheetrun::program
