#pragma once
// What the running program keeps of its program section after loading: the settings block as
// the settings of the run, the state image and string slots as the worksheet state, the start
// screen, the menu table and the compiled formulas, and what the parameter saver must know about
// the loaded block.
#include <array>
#include <string>
#include <vector>

#include "program/MenuSection.h"
#include "program/ProgramSection.h"

namespace sheetrun::start {

struct LoadedProgram {
  program::SettingsBlock settings;
  int16_t loaded_save_switch = -1;
  bool display_flags_were_zero = false;
  std::array<std::string, program::kStartScreenLines> start_screen;
  program::StateImage state;
  program::StringSlots strings;
  program::MenuSection menus;
  std::vector<program::StoredFormula> formulas;
  // Rows were inserted or deleted since the formulas were loaded: saved parameters must carry
  // the formulas as they are now.
  bool formula_rows_moved = false;
};

}  // namespace sheetrun::start
