#pragma once
// {SAVEOVRON} and {SAVEOVROFF}: whether a worksheet save also saves the parameters. With saving
// on, a runner keeps its program file open for update, so that the save finds it reserved.
#include "program/SettingsBlock.h"
#include "start/ProgramFileAccess.h"

namespace sheetrun::start {

inline void SaveOvrOn(program::SettingsBlock& settings, bool runner_mode,
                      ProgramFileAccess& program) {
  settings.SetWord(program::settings_offset::kSaveParametersOff, 0);
  if (runner_mode) program.OpenForUpdate();
}

inline void SaveOvrOff(program::SettingsBlock& settings, ProgramFileAccess& program) {
  settings.SetWord(program::settings_offset::kSaveParametersOff, -1);
  if (program.State() == ProgramFileState::kUpdate) program.Close();
}

}  // namespace sheetrun::start
