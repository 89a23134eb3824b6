#pragma once
// What the running program keeps of its program section after loading: the settings block as
// the settings of the run, the state image and string slots as the worksheet state, the start
// screen, the menu table and the compiled formulas, and what the parameter saver must know about
// the loaded block.
#include <array>
#include <string>
#include <vector>

#include "start/MenuSection.h"
#include "start/ProgramSection.h"

namespace sheetrun::start {

struct LoadedProgram {
  SettingsBlock settings;
  int16_t loaded_save_switch = -1;
  bool display_flags_were_zero = false;
  std::array<std::string, kStartScreenLines> start_screen;
  StateImage state;
  StringSlots strings;
  MenuSection menus;
  std::vector<StoredFormula> formulas;
};

}  // namespace sheetrun::start
