#pragma once
// The worksheet-wide defaults of the Worksheet Global menu that have no display of their own:
// the iteration limit and Default Other with its International settings (punctuation, currency,
// date and time forms, negative numbers) and the bell. Each setting is written where the stored
// program keeps it (the settings block, the worksheet state, the string slots), so that saved
// parameters carry it, and handed to the parts that read it.
#include <cstdint>
#include <functional>
#include <string>

#include "commands/CommandScreen.h"
#include "formula/Recalculation.h"
#include "program/SettingsBlock.h"
#include "program/StateImage.h"
#include "screen/FormatSettings.h"
#include "screen/Prompt.h"

namespace sheetrun::commands {

// One row of the punctuation table: decimal point, argument separator, thousands separator.
struct Punctuation {
  char decimal_point;
  char argument_separator;
  char thousands;
};

class WorksheetDefaults {
 public:
  static constexpr int kIterationMsg = 62;  // "Iteration limit"
  static constexpr int kBellMsg = 224;      // "Sound bell when an error occurs"
  static constexpr int kCurrencyMsg = 240;  // "Edit Currency Indicator"
  static constexpr int kLabelMenu = 19;     // Left, Right, Center
  static constexpr int kOtherMenu = 46;     // International, Beep
  static constexpr int kInternationalMenu = 47;
  static constexpr int kPunctuationMenu = 48;
  static constexpr int kDateMenu = 49;
  static constexpr int kTimeMenu = 50;
  static constexpr int kCurrencyPlaceMenu = 51;
  static constexpr int kNegativeMenu = 106;
  static constexpr int kMaxIterations = 50;

  // The eight choices A to H.
  static Punctuation PunctuationOf(int choice);

  struct Parts {
    program::SettingsBlock& settings;
    program::StateImage& state;
    program::StringSlots& strings;
    screen::FormatSettings& format_settings;
    formula::Recalculation& recalc;
    screen::Prompts& prompts;
    MenuPrompt menu;
    std::function<void()> error_beep;
    // The number and date settings changed: the readers of typed values and cell entry follow.
    std::function<void()> international_changed;
    // The worksheet is drawn again in the settings now in force.
    std::function<void()> redraw;
    // The bell word of the error beep (-1 on, 0 off).
    int16_t& bell_on;
  };
  explicit WorksheetDefaults(Parts parts) : p_(std::move(parts)) {}

  // The commands, each leaving 0 when escaped, 1 when done, -1 for Ctrl+Break.
  int16_t IterationLimit();
  int16_t OtherDefaults();

  // The argument separator macros and formulas take besides ";".
  char ArgumentSeparator() const;

  // The settings themselves, as the menus set them.
  void SetPunctuation(int choice);
  void SetCurrency(char symbol, bool prefix);
  void SetDateOrder(int order);
  void SetTimeStyle(int style);
  void SetNegativeParentheses(bool parentheses);
  void SetBell(bool on);

 private:
  int16_t International();
  int16_t Currency();
  // The display and the readers after a change of the settings block.
  void SettingsChanged();

  Parts p_;
};

}  // namespace sheetrun::commands
