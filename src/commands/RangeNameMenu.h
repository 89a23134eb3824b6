#pragma once
// The /Range Name menu: Create, Delete, Labels, Reset and Show.
#include "cells/CellAddress.h"
#include "commands/ChooseName.h"
#include "commands/CommandScreen.h"
#include "commands/RangeNames.h"

namespace sheetrun::commands {

class RangeNameMenu {
 public:
  static constexpr int kMenuNo = 29;
  static constexpr int kLabelsMenuNo = 30;
  static constexpr int kMsgEnterRange = 201;
  static constexpr int kMsgEnterName = 202;
  static constexpr int kMsgNameToDelete = 203;
  static constexpr int kMsgNoSuchName = 204;
  static constexpr int kMsgNoNames = 209;
  static constexpr int kMsgShowKeys = 225;
  static constexpr int kErrNameTableFull = 8;

  RangeNameMenu(RangeNames& names, cells::CellStore& store, cells::CellAddressReader& addresses,
                CommandScreen& screen)
      : names_(names),
        store_(store),
        addresses_(addresses),
        screen_(screen),
        chooser_(names, screen) {}

  // Menu 29 until a command has run (true) or Esc (false: back to menu 28).
  bool Run();
  // The items; each returns true when the command ended (false: back to menu 29).
  bool Create();
  bool Delete();
  bool Labels();
  void Reset() { names_.DeleteAllNames(); }
  void Show();

  // Labels in one direction (1 Right, 2 Down, 3 Left, 4 Up) over a range.
  void NameLabels(int direction, const cells::CellRange& range);

 private:
  void ReportDefine(DefineResult result);

  RangeNames& names_;
  cells::CellStore& store_;
  cells::CellAddressReader& addresses_;
  CommandScreen& screen_;
  NameChooser chooser_;
};

}  // namespace sheetrun::commands
