#pragma once
// Reads the streams of a program section one at a time, in the order the loader needs them, and
// checks every field before it is used: offsets against the section, the ColumnIndex against the
// page limits and its own order, rows against their columns, text positions against the records
// that exist, lengths against fixed limits. Anything that does not hold is improper data.
#include <array>
#include <string>
#include <vector>

#include "program/CodecFile.h"
#include "program/OvrFault.h"
#include "program/OvrTrailer.h"
#include "program/ProgramSection.h"

namespace sheetrun::program {

class ProgramSectionReader {
 public:
  ProgramSectionReader(CodecFile& file, const LocatedSection& section)
      : file_(file), section_(section) {}

  // At the section's first byte.
  OvrResult ReadSettings(SettingsBlock& settings);
  // Seeks to the start-screen stream that the settings name.
  OvrResult ReadStartScreen(std::array<std::string, kStartScreenLines>& lines);
  // Directly after the start screen.
  OvrResult ReadState(StateImage& state, StringSlots& strings);
  // Directly after the state stream; the record count follows from the state's ColumnIndex.
  OvrResult ReadCellRecords(const StateImage& state, std::vector<StoredCellHead>& cells);
  // Directly after the cell records.
  OvrResult ReadCellContents(const StateImage& state, const std::vector<StoredCellHead>& cells,
                             std::vector<StoredCellText>& texts);
  // Seeks to offset 512.
  OvrResult ReadFormulas(const StateImage& state, const std::vector<StoredCellHead>& cells,
                         std::vector<StoredFormula>& formulas);

  // Whether a ColumnIndex can be trusted: starts at (0, 0), in order, offsets on record bounds,
  // pages below the limit, key columns 257 and 258 empty.
  static bool ValidColumnIndex(const StateImage& state);
  static int64_t RecordCount(const StateImage& state);
  // The sequence index of the record of (column, row), or -1.
  static int64_t FindRecord(const StateImage& state, const std::vector<StoredCellHead>& cells,
                            int column, int row);

 private:
  OvrResult Seek(int64_t offset);
  // After a stream: file errors first, then a stream that failed or ran past the trailer.
  OvrResult Finish(bool decoded_ok);

  CodecFile& file_;
  LocatedSection section_;
  SettingsBlock settings_;
};

// The whole section, for the lister and the tests.
OvrResult ReadProgramSection(CodecFile& file, const LocatedSection& section, ProgramSection& out);

}  // namespace sheetrun::program
