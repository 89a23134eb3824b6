/*
 * Changes the worksheet defaults through menus and prompts. The international setters write to the
 * settings block, and for punctuation and currency to a string slot too, then call
 * SettingsChanged, which rebuilds the display's format settings from those stores; the writes must
 * therefore come first. The bell and the iteration limit take another path, updating the running
 * value and a word of the state image. The menu methods return -1 for a break, which their callers
 * pass upwards.
 */
#include "commands/WorksheetDefaults.h"

#include "screen/ProgramSettings.h"

namespace sheetrun::commands {

namespace so = program::settings_offset;
namespace st = program::state_offset;

namespace {

constexpr int16_t kEscaped = 0;
constexpr int16_t kDone = 1;
constexpr int16_t kBroken = -1;

// Indexed by the menu choice less 1, so choice 4 takes {',', ';', '.'}.
constexpr Punctuation kPunctuations[8] = {
    {'.', ',', ','}, {',', '.', '.'}, {'.', ';', ','}, {',', ';', '.'},
    {'.', ',', ' '}, {',', '.', ' '}, {'.', ';', ' '}, {',', ';', ' '},
};

}  // namespace

Punctuation WorksheetDefaults::PunctuationOf(int choice) {
  // A choice outside 1 to 8 falls back to the first set instead of reading past the table.
  return kPunctuations[choice >= 1 && choice <= 8 ? choice - 1 : 0];
}

char WorksheetDefaults::ArgumentSeparator() const {
  const std::string& text = p_.strings.Slot(program::StringSlots::kPunctuation);
  // SetPunctuation stores decimal point, argument separator and thousands character in that order,
  // so the separator is the second character. A shorter text, or another character there, gives a
  // comma.
  return text.size() >= 2 && (text[1] == ',' || text[1] == '.' || text[1] == ';') ? text[1] : ',';
}

void WorksheetDefaults::SettingsChanged() {
  // Global protection is the display's own word; everything else follows the stored settings.
  const int16_t protection = p_.format_settings.global_protection;
  p_.format_settings = screen::FormatSettingsOf(p_.settings, p_.state, p_.strings);
  p_.format_settings.global_protection = protection;
  // Both callbacks are optional, and they run after the rebuild so that they find the new format
  // settings.
  if (p_.international_changed) p_.international_changed();
  if (p_.redraw) p_.redraw();
}

void WorksheetDefaults::SetPunctuation(int choice) {
  const Punctuation p = PunctuationOf(choice);
  p_.settings.SetWord(so::kDecimalPointChar, static_cast<uint8_t>(p.decimal_point));
  p_.settings.SetWord(so::kThousandsChar, static_cast<uint8_t>(p.thousands));
  p_.strings.SetSlot(program::StringSlots::kPunctuation,
                     std::string{p.decimal_point, p.argument_separator, p.thousands});
  SettingsChanged();
}

void WorksheetDefaults::SetCurrency(char symbol, bool prefix) {
  // The cast to an unsigned byte keeps codes above 127 positive: 0x9C is stored as 156, where a
  // signed char would give -100.
  p_.settings.SetWord(so::kCurrencySymbol, static_cast<uint8_t>(symbol));
  p_.settings.SetFlag(so::kCurrencyPrefix, prefix);
  p_.strings.SetSlot(program::StringSlots::kCurrency, std::string(1, symbol));
  SettingsChanged();
}

void WorksheetDefaults::SetDateOrder(int order) {
  p_.settings.SetWord(so::kDateOrder, static_cast<int16_t>(order));
  SettingsChanged();
}

void WorksheetDefaults::SetTimeStyle(int style) {
  p_.settings.SetWord(so::kTimeStyle, static_cast<int16_t>(style));
  SettingsChanged();
}

void WorksheetDefaults::SetNegativeParentheses(bool parentheses) {
  p_.settings.SetWord(so::kNegativeParentheses, parentheses ? 1 : 0);
  SettingsChanged();
}

void WorksheetDefaults::SetBell(bool on) {
  // The two words have opposite senses: with the bell on, the running flag is -1 and the stored
  // "off" word is 0.
  p_.bell_on = static_cast<int16_t>(on ? -1 : 0);
  p_.state.SetWord(st::kBellOff, static_cast<int16_t>(on ? 0 : -1));
}

int16_t WorksheetDefaults::IterationLimit() {
  int16_t count = static_cast<int16_t>(p_.recalc.IterationCount());
  // Cancelling returns before either store, so the recalculation and the state image keep the same
  // old count.
  if (p_.prompts.PromptNumberInRange(kIterationMsg, 1, kMaxIterations, count) ==
      screen::kEditCancelled) {
    return kEscaped;
  }
  p_.recalc.SetIterationCount(count);
  p_.state.SetWord(st::kIterationCount, count);
  return kDone;
}

// The symbol is held locally until its place is chosen as well, so leaving at either step changes
// nothing. An empty answer counts as escaping, and a longer one beeps and asks again.
int16_t WorksheetDefaults::Currency() {
  std::string symbol(1, p_.format_settings.currency_symbol);
  for (;;) {
    std::string answer = symbol;
    if (p_.prompts.PromptText(kCurrencyMsg, screen::edit_start::kDefault, symbol, answer) ==
            screen::kEditCancelled ||
        answer.empty()) {
      return kEscaped;
    }
    if (answer.size() == 1) {
      symbol = answer;
      break;
    }
    // One character is all the formats have room for.
    p_.error_beep();
  }
  const int place = p_.menu(kCurrencyPlaceMenu);
  if (place < 0) return kBroken;
  if (place != 1 && place != 2) return kEscaped;
  SetCurrency(symbol[0], place == 1);
  return kDone;
}

int16_t WorksheetDefaults::International() {
  for (;;) {
    const int code = p_.menu(kInternationalMenu);
    if (code < 0) return kBroken;
    // Collects the submenu's code or Currency's result, of which only a negative value matters
    // after the switch. Escaping a submenu gives 0, stores nothing and shows the International
    // menu again.
    int choice = 0;
    switch (code) {
      case 0:
      case 5:  // Quit
        return kEscaped;
      case 1:
        choice = p_.menu(kPunctuationMenu);
        if (choice >= 1 && choice <= 8) SetPunctuation(choice);
        break;
      case 2:
        choice = Currency();
        break;
      case 3:
        choice = p_.menu(kDateMenu);
        if (choice >= 1 && choice <= 4) SetDateOrder(choice);
        break;
      case 4:
        choice = p_.menu(kTimeMenu);
        if (choice >= 1 && choice <= 4) SetTimeStyle(choice);
        break;
      case 6:
        choice = p_.menu(kNegativeMenu);
        if (choice == 1 || choice == 2) SetNegativeParentheses(choice == 1);
        break;
      default:
        return kEscaped;
    }
    if (choice < 0) return kBroken;
  }
}

int16_t WorksheetDefaults::OtherDefaults() {
  for (;;) {
    const int code = p_.menu(kOtherMenu);
    if (code < 0) return kBroken;
    if (code == 1) {
      // Leaving International normally gives 0, so this menu comes back, whereas answering the
      // bell question ends the command.
      if (International() < 0) return kBroken;
    } else if (code == 2) {
      int16_t word = static_cast<int16_t>(p_.bell_on != 0 ? 1 : -1);
      p_.prompts.PromptYesNo(kBellMsg, word);
      SetBell(word != 0);
      return kDone;
    } else {
      return kEscaped;
    }
  }
}

}  // namespace sheetrun::commands
