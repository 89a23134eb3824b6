/*
 * Each setter writes a setting into the worksheet state and passes it to the part that acts on it;
 * the File Mode goes to the state alone. The two sides may encode the same setting differently, so
 * each word is written separately. Zero display is the one setting whose live copy is rebuilt from
 * stored data.
 */
#include "commands/WorksheetSettings.h"

#include "screen/ProgramSettings.h"

namespace sheetrun::commands {

namespace st = program::state_offset;

void WorksheetSettings::SetRecalcAutomatic(bool automatic) {
  // The two words have opposite senses: automatic is -1 for the recalculation and 0 in the state.
  p_.recalc.SetRecalcMode(static_cast<int16_t>(automatic ? -1 : 0));
  p_.state.SetWord(st::kRecalcMode, static_cast<int16_t>(automatic ? 0 : -1));
}

void WorksheetSettings::SetGlobalProtection(bool on) {
  p_.format_settings.global_protection = on ? 1 : 0;
  p_.state.SetWord(st::kGlobalProtection, static_cast<int16_t>(on ? -1 : 0));
  p_.display.RedrawScreen();
}

void WorksheetSettings::SetZeroDisplay(int mode, const std::string& label) {
  p_.state.SetWord(st::kZeroDisplay, static_cast<int16_t>(mode));
  p_.strings.SetSlot(program::StringSlots::kZeroLabel, mode == 2 ? label : std::string());
  // The format settings follow the state; global protection is the display's own word.
  const int16_t protection = p_.format_settings.global_protection;
  // The rebuild must come after the mode and label are stored, because it reads both back.
  p_.format_settings = screen::FormatSettingsOf(p_.settings, p_.state, p_.strings);
  p_.format_settings.global_protection = protection;
}

std::string WorksheetSettings::ZeroLabel() const {
  return p_.strings.Slot(program::StringSlots::kZeroLabel);
}

void WorksheetSettings::SetColumnsHidden(int first_column, int last_column, bool hidden) {
  for (int c = first_column; c <= last_column; ++c) p_.display.columns.SetHidden(c, hidden);
  screen::StoreColumnState(p_.display.columns, p_.state);
  // The pointer steps right past the hidden columns, or left when none is left on that side.
  screen::CellPosition& pointer = p_.display.windows.pointer;
  if (!p_.mover.Hidden(pointer.column)) return;
  // If the pointer is in column 3 and columns 3 to 5 are hidden, it goes to 6 when that is shown
  // and within the last column, otherwise to 2.
  for (int c = pointer.column + 1; c <= p_.store.LastColumn(); ++c) {
    if (!p_.mover.Hidden(c)) {
      pointer.column = static_cast<int16_t>(c);
      return;
    }
  }
  for (int c = pointer.column - 1; c >= 1; --c) {
    if (!p_.mover.Hidden(c)) {
      pointer.column = static_cast<int16_t>(c);
      return;
    }
  }
}

void WorksheetSettings::SetSaveMode(int16_t mode) {
  p_.state.SetWord(st::kSaveMode, mode);
}

}  // namespace sheetrun::commands
