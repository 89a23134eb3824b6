/*
 * Walks the format menus in loops, so that Esc in a submenu or at the decimals prompt shows an
 * earlier menu again. The caller's choice is written only once the format is complete.
 */
#include "commands/FormatChooser.h"

namespace sheetrun::commands {

namespace fc = format_code;

int FormatChooser::DateOrTime() {
  for (;;) {
    const int date = screen_.menu(kDateMenu);
    if (date <= 0) return date;
    // Item 1 gives 22 and item 5 gives 26; the time items 1 to 4 below give 27 to 30.
    if (date >= 1 && date <= 5) return fc::kFirstDateTime - 1 + date;
    if (date != 6) continue;
    const int time = screen_.menu(kTimeMenu);
    if (time < 0) return time;
    if (time >= 1 && time <= 4) return 26 + time;
  }
}

Chosen FormatChooser::ChooseFormat(FormatChoice& choice) {
  for (;;) {
    int code = screen_.menu(kFormatMenu);
    if (code < 0) return Chosen::kBroken;
    if (code == 0) return Chosen::kEscaped;
    if (code == fc::kDate) {
      code = DateOrTime();
    } else if (code == fc::kOther) {
      // Must stay an else branch: the first date code is 22, the same number as kOther, and would
      // otherwise open this menu.
      code = screen_.menu(kOtherMenu);
    }
    if (code < 0) return Chosen::kBroken;
    if (code == 0) continue;
    FormatChoice chosen{code, kDefaultDecimals};
    if (TakesDecimals(code)) {
      int16_t decimals = kDefaultDecimals;
      if (screen_.prompts.PromptNumberInRange(kDecimalsMsg, 0, 15, decimals) ==
          screen::kEditCancelled)
        continue;
      chosen.decimals = decimals;
    }
    choice = chosen;
    return Chosen::kChosen;
  }
}

}  // namespace sheetrun::commands
