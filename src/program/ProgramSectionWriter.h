#pragma once
// Writes the streams of a program section. The maker writes a whole section; the parameter saver
// rewrites the state, cell-record and cell-content streams behind the start screen.
#include <cstdint>
#include <span>
#include <vector>

#include "program/CodecFile.h"
#include "program/ProgramSection.h"

namespace sheetrun::program {

// The formula records of a section however their maker keeps them (the application maker keeps
// all the code in one block), in the order they are stored.
class FormulaRecords {
 public:
  virtual ~FormulaRecords() = default;
  virtual size_t Count() const = 0;
  virtual int16_t Column(size_t i) const = 0;  // the formula record's key column
  virtual int16_t Row(size_t i) const = 0;
  virtual std::span<const uint8_t> Bytes(size_t i) const = 0;
};

void WriteStartScreenStream(CodecFile& file,
                            const std::array<std::string, kStartScreenLines>& lines);
void WriteFormulaStream(CodecFile& file, const std::vector<StoredFormula>& formulas);
void WriteFormulaStream(CodecFile& file, const FormulaRecords& formulas);
void WriteStateStream(CodecFile& file, const StateImage& state, const StringSlots& strings);
void WriteCellRecordStream(CodecFile& file, const std::vector<StoredCellHead>& cells);
void WriteCellContentStream(CodecFile& file, const std::vector<StoredCellText>& texts);

// Writes the whole section and its trailer at the current position, and fills in the offsets
// and the length of section.settings as written.
void WriteProgramSection(CodecFile& file, ProgramSection& section);
// The same with the formula records given apart (section.formulas is not written).
void WriteProgramSection(CodecFile& file, ProgramSection& section, const FormulaRecords& formulas);

}  // namespace sheetrun::program
