#pragma once
// The shared name prompt: asks for a name of the range-name table or of the named graphs. With an
// empty table the line editor asks; otherwise the names are listed under the prompt, four to a
// row, and either one is chosen or a typed character starts the line editor.
#include <optional>
#include <string>

#include "cells/CellTypes.h"
#include "commands/CommandScreen.h"
#include "commands/RangeNames.h"

namespace sheetrun::commands {

class NameChooser {
 public:
  static constexpr int kListWidth = 16;
  static constexpr int kPerRow = 4;

  NameChooser(RangeNames& names, CommandScreen& screen) : names_(names), screen_(screen) {}

  // The name (upper-cased when typed), or nothing when cancelled.
  std::optional<std::string> ChooseName(int msg_no, int column = cells::kNameColumn);

 private:
  std::optional<std::string> Type(const std::string& prompt, int16_t start,
                                  const std::string& first);

  RangeNames& names_;
  CommandScreen& screen_;
};

}  // namespace sheetrun::commands
