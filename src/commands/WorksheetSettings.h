#pragma once
// The settings that the Worksheet menu changes without a command of its own: the recalculation
// mode, global protection, the display of zeros, hidden columns, and the File Mode. Each is the
// word of its owner (recalculation, the display's format settings and columns) and is also kept in
// the worksheet state, so that saved parameters carry it into the next run.
#include <cstdint>
#include <string>

#include "cells/CellStore.h"
#include "formula/Recalculation.h"
#include "program/SettingsBlock.h"
#include "program/StateImage.h"
#include "screen/FormatSettings.h"
#include "screen/MovePointer.h"
#include "screen/WorksheetDisplay.h"

namespace sheetrun::commands {

class WorksheetSettings {
 public:
  struct Parts {
    formula::Recalculation& recalc;
    program::SettingsBlock& settings;
    program::StateImage& state;
    program::StringSlots& strings;
    screen::FormatSettings& format_settings;
    screen::WorksheetDisplay& display;
    const screen::MovePointer& mover;
    const cells::CellStore& store;
  };
  explicit WorksheetSettings(const Parts& parts) : p_(parts) {}

  void SetRecalcAutomatic(bool automatic);
  // Global protection on or off; the worksheet is drawn again.
  void SetGlobalProtection(bool on);
  // 0 shows zeros, 1 hides them, 2 shows the label instead.
  void SetZeroDisplay(int mode, const std::string& label);
  std::string ZeroLabel() const;
  // Hides or shows the columns; the pointer does not stay in a column that is no longer shown.
  void SetColumnsHidden(int first_column, int last_column, bool hidden);
  // 0 Input, 1 Both, -1 All.
  void SetSaveMode(int16_t mode);

 private:
  Parts p_;
};

}  // namespace sheetrun::commands
