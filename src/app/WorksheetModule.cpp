/*
 * Fills the command menu's hooks with calls into the worksheet settings, and answers from the
 * loaded program and the recalculation whether to confirm quitting and whether the worksheet
 * changed.
 */
#include "app/WorksheetModule.h"

namespace sheetrun::app {

void WorksheetModule::Plug(RunPlugs& plugs) {
  start::CommandMenuHooks& h = plugs.menu;
  h.set_recalc_automatic = [this](bool automatic) { settings_.SetRecalcAutomatic(automatic); };
  h.set_save_mode = [this](int16_t mode) { settings_.SetSaveMode(mode); };
  h.set_global_protection = [this](bool on) { settings_.SetGlobalProtection(on); };
  h.set_zero_display = [this](int mode, const std::string& label) {
    settings_.SetZeroDisplay(mode, label);
  };
  h.zero_label = [this] { return settings_.ZeroLabel(); };
  h.set_columns_hidden = [this](int first, int last, bool hidden) {
    settings_.SetColumnsHidden(first, last, hidden);
  };
  h.confirm_quit = [this] { return loaded_.settings.Flag(program::settings_offset::kConfirmQuit); };
  h.worksheet_changed = [this] {
    // A count of 3 means changed; 0 and the kLoaded marker don't, unless a recalculation has
    // happened since the last save.
    const int16_t count = recalc_.ChangedCellCount();
    return (count != 0 && count != formula::Recalculation::kLoaded) ||
           recalc_.RecalculatedSinceSaved();
  };
}

}  // namespace sheetrun::app
