#pragma once
// "Saving parameters": the changeable part of the program section (the state image with the
// string slots, the cell skeleton and the fixed-label texts, and the settings block) written back,
// so that the next start finds the settings, labels and formats as they are now. Once rows have
// been inserted or deleted the formulas are written back too (with the start screen behind
// them): the records place the formula cells at their new rows, and the formulas as the program
// was made would no longer belong to them.
//
// The outcomes are those of an update in place: the stored section length only grows, the
// trailer moves only when the new content is longer, shorter content leaves the old bytes and
// trailer behind it, and the settings block carries the parameter-saving switch as loaded and
// zero display flags when they were zero at load. But the file is never changed in place: the
// new program is written beside it, synced, and put in its place by one rename, so a failure or
// a crash at any point leaves a loadable program, and a running stand-alone executable, which
// Linux will not open for writing, can save too.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/DosFileSystem.h"
#include "program/ProgramCells.h"
#include "program/SettingsBlock.h"
#include "program/StateImage.h"
#include "start/OvrMessages.h"
#include "start/ProgramFileAccess.h"

namespace sheetrun::start {

struct ParameterSnapshot {
  program::SettingsBlock settings;       // as the program holds it now
  int16_t loaded_save_switch = -1;       // the parameter-saving switch as it was loaded
  bool display_flags_were_zero = false;  // all five display flags were 0 in the loaded block
  program::StateImage state;             // its ColumnIndex is replaced by the stored form
  program::StringSlots strings;
  std::vector<program::ProgramCell>
      cells;  // every record of the sequence in order, with inline texts
  // Set once rows were inserted or deleted: the formulas as they are now, whose cells the new
  // records place elsewhere, and the start screen that follows them in the file.
  std::optional<std::vector<program::StoredFormula>> formulas;
  std::array<std::string, program::kStartScreenLines> start_screen;
};

class ParameterSource {
 public:
  virtual ~ParameterSource() = default;
  // Called after message 15 is shown: writes back what the lookup cache holds and takes the
  // program's state as it is.
  virtual ParameterSnapshot TakeSnapshot() = 0;
};

class ParameterSaver {
 public:
  ParameterSaver(host::DosFileSystem& files, ProgramFileAccess& program, OvrMessages& messages)
      : files_(files), program_(program), messages_(messages) {}

  // True when the parameters are in the file; on failure message 153 and the file-error text
  // were shown, and the program file is closed (state 0).
  bool SaveParameters(ParameterSource& source);

 private:
  bool Fail(host::DosError error);

  host::DosFileSystem& files_;
  ProgramFileAccess& program_;
  OvrMessages& messages_;
};

}  // namespace sheetrun::start
