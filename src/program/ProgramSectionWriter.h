#pragma once
// Writes the streams of a program section. The maker writes a whole section; the parameter saver
// rewrites the state, cell-record and cell-content streams behind the start screen.
#include <vector>

#include "program/CodecFile.h"
#include "program/ProgramSection.h"

namespace sheetrun::program {

void WriteStartScreenStream(CodecFile& file,
                            const std::array<std::string, kStartScreenLines>& lines);
void WriteFormulaStream(CodecFile& file, const std::vector<StoredFormula>& formulas);
void WriteStateStream(CodecFile& file, const StateImage& state, const StringSlots& strings);
void WriteCellRecordStream(CodecFile& file, const std::vector<StoredCellHead>& cells);
void WriteCellContentStream(CodecFile& file, const std::vector<StoredCellText>& texts);

// Writes the whole section and its trailer at the current position, and fills in the offsets
// and the length of section.settings as written.
void WriteProgramSection(CodecFile& file, ProgramSection& section);

}  // namespace sheetrun::program
