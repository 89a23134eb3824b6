#pragma once
// The running program as the parameter saver sees it: the settings and worksheet state as loaded
// and changed since, the attribute table and the records of the cell store.
#include <functional>
#include <optional>
#include <vector>

#include "cells/CellStore.h"
#include "start/LoadedProgram.h"
#include "start/ParameterSaver.h"
#include "start/ProgramStore.h"

namespace sheetrun::start {

class ProgramParameters : public ParameterSource {
 public:
  // The formulas as they are now, once rows have moved since the program was loaded; nothing
  // while they are as the program file has them.
  using MovedFormulas = std::function<std::optional<std::vector<program::StoredFormula>>()>;

  ProgramParameters(cells::CellStore& store, LoadedProgram& loaded)
      : store_(store), loaded_(loaded) {}
  void SetMovedFormulas(MovedFormulas moved) { moved_ = std::move(moved); }

  ParameterSnapshot TakeSnapshot() override {
    ParameterSnapshot s;
    s.settings = loaded_.settings;
    s.loaded_save_switch = loaded_.loaded_save_switch;
    s.display_flags_were_zero = loaded_.display_flags_were_zero;
    s.state = loaded_.state;
    StoreAttributesToState(store_, s.state);
    s.strings = loaded_.strings;
    s.cells = TakeCellsFromStore(store_);
    if (moved_) s.formulas = moved_();
    s.start_screen = loaded_.start_screen;
    return s;
  }

 private:
  cells::CellStore& store_;
  LoadedProgram& loaded_;
  MovedFormulas moved_;
};

}  // namespace sheetrun::start
