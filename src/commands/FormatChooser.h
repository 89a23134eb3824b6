#pragma once
// ChooseFormat: the format menu that Range Format, Worksheet Global Format and the graph scale
// format ask with. Menu 20 holds the main formats; Date leads to menu 22 (and its Time item to
// menu 15), Other to menu 93; the decimal formats then ask for the number of decimal places
// (0 to 15, 2 offered). Esc in a menu or at the prompt goes back one level; Esc in menu 20 ends.
#include "commands/CommandScreen.h"
#include "commands/FormatCodes.h"

namespace sheetrun::commands {

enum class Chosen { kChosen, kEscaped, kBroken };

class FormatChooser {
 public:
  static constexpr int kFormatMenu = 20;
  static constexpr int kDateMenu = 22;
  static constexpr int kTimeMenu = 15;
  static constexpr int kOtherMenu = 93;
  static constexpr int kDecimalsMsg = 170;  // "Number of decimal places"
  static constexpr int kDefaultDecimals = 2;

  explicit FormatChooser(CommandScreen& screen) : screen_(screen) {}

  // kChosen with the format in `choice`; kEscaped after Esc in menu 20; kBroken after Ctrl+Break.
  Chosen ChooseFormat(FormatChoice& choice);

 private:
  // A code of a sub-menu, 0 for Esc back to menu 20, -1 for Ctrl+Break.
  int DateOrTime();
  CommandScreen& screen_;
};

}  // namespace sheetrun::commands
