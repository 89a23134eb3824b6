#pragma once
// The Range menu's commands that change the cells of a range in place: Erase, Format (and
// Worksheet Global Format), Label (and Worksheet Global Label), taB, Mod and DeOvr. Each asks for
// its range with "Enter Range"; each handler leaves 0 when the user escaped (its menu is shown
// again), 1 when it ran, -1 after Ctrl+Break.
#include <cstdint>
#include <functional>

#include "cells/CellTypes.h"
#include "commands/AttributeEdit.h"
#include "commands/CellEraser.h"
#include "commands/CommandScreen.h"
#include "commands/EditHooks.h"
#include "commands/FormatChooser.h"
#include "commands/PrepareRange.h"
#include "entry/StoreEntry.h"
#include "screen/WindowState.h"

namespace sheetrun::commands {

class RangeCommands {
 public:
  static constexpr int kEnterRangeMsg = 201;
  static constexpr int kLabelMenu = 19;
  static constexpr int kTabMenu = 18;
  static constexpr int kModifyMenu = 16;

  // What Label, DeOvr and the global forms need beyond the cells.
  struct Hooks {
    // Worksheet Global Label: the prefix of labels typed without one.
    std::function<void(char prefix)> set_default_label_prefix;
    std::function<bool()> recalc_automatic;
    // A formula cell's formula computed at once.
    std::function<void(int column, int row)> calculate_formula;
    // The cell takes its value from a file link; Link-Refresh reads the links again.
    std::function<bool(int column, int row)> is_link_target;
    std::function<void()> refresh_links;
  };

  // no_tab_stops: the pointer's memory that the worksheet holds no tab stop.
  RangeCommands(entry::EntryStore& entry, CommandScreen& screen, screen::WindowSet& windows,
                bool& no_tab_stops, EditHooks edit, Hooks hooks)
      : entry_(entry),
        screen_(screen),
        windows_(windows),
        no_tab_stops_(no_tab_stops),
        edit_(std::move(edit)),
        hooks_(std::move(hooks)),
        eraser_(entry),
        preparer_(entry),
        chooser_(screen) {}

  // ---- The menu's commands ----
  int16_t Erase();
  int16_t Format();
  int16_t GlobalFormat();
  int16_t Label();
  int16_t GlobalLabel();
  int16_t TabStops();
  int16_t Modify();
  int16_t RemoveOverrides();

  // ---- The same without their prompts ----
  // Formats every existing cell of the range (missing ones are created first, as input cells
  // that use the global format). The message to show is left in msg_no: 19 when a secured
  // fixed label kept the range from being formatted; 0 otherwise (a full attribute table has
  // been reported by the store, and the command changed nothing).
  bool FormatRange(const FormatChoice& choice, const cells::CellRange& range, int& msg_no);
  // The label prefix code (0 left, 1 right, 2 centre) of every text cell of the range.
  bool LabelRange(int prefix_code, const cells::CellRange& range);
  bool TabRange(bool set, const cells::CellRange& range);
  // The input-field fill bits 13-14 (0, 2000h, 4000h or 6000h) of every cell without a formula.
  bool ModifyRange(uint16_t fill, const cells::CellRange& range);
  // Overrides cleared; true when one of the cells is linked to a file.
  bool RemoveOverridesIn(const cells::CellRange& range);

  CellEraser& Eraser() { return eraser_; }
  FormatChooser& Formats() { return chooser_; }

 private:
  bool PointRange(cells::CellRange& range);
  int16_t Done();

  entry::EntryStore& entry_;
  CommandScreen& screen_;
  screen::WindowSet& windows_;
  bool& no_tab_stops_;
  EditHooks edit_;
  Hooks hooks_;
  CellEraser eraser_;
  RangePreparer preparer_;
  FormatChooser chooser_;
};

}  // namespace sheetrun::commands
