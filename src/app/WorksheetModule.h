#pragma once
// The Worksheet menu's own settings (recalculation mode, global protection, zeros, hidden
// columns, File Mode) and what Quit asks about the worksheet.
#include "app/RunModule.h"
#include "commands/WorksheetSettings.h"
#include "formula/Recalculation.h"
#include "start/LoadedProgram.h"

namespace sheetrun::app {

class WorksheetModule : public RunModule {
 public:
  WorksheetModule(const commands::WorksheetSettings::Parts& parts, start::LoadedProgram& loaded,
                  const formula::Recalculation& recalc)
      : settings_(parts), loaded_(loaded), recalc_(recalc) {}

  void Plug(RunPlugs& plugs) override;

 private:
  commands::WorksheetSettings settings_;
  start::LoadedProgram& loaded_;
  const formula::Recalculation& recalc_;
};

}  // namespace sheetrun::app
