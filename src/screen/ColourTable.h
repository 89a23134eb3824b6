#pragma once
// The attribute byte of every screen element, one slot per element. The slots are settings: they
// come from the program's stored settings, the colour commands change them and "Saving
// parameters" writes them back.
#include <array>
#include <cstdint>
#include <span>

namespace sheetrun::screen {

enum ColourSlot : int {
  kNormalText = 0,        // protected cells, screen clearing, status line background
  kBrightText = 1,        // unprotected cells
  kPointerNormal = 2,     // cell pointer over normal text; highlighted ranges
  kPointerBright = 3,     // cell pointer over bright text
  kMenuPointer = 4,       // selection pointer in a menu
  kTitleLine = 5,         // control panel line 1, application panel texts
  kEditLine = 6,          // edit line or edit box
  kFrame = 7,             // column letters and row numbers
  kStatusLine = 8,        // indicators, flags, application status text
  kModeWord = 9,          // READY and the others, application indicator text
  kMenuLetter = 10,       // selection letter of a menu item
  kErrorMessage = 11,     // error and warning messages, the WAIT mode word
  kCommandLine = 12,      // command line or pull-down menu box
  kDescriptionLine = 13,  // description line or box of a menu
  kOverriddenFormula = 14,
  kTypeOverFormula = 15,
  kTransientMark = 16,
  kHighRowNumbers = 17,  // row numbers 10000 to 32000
  kLoadingMessage = 18,  // " Loading. Please Wait... "
  kHelpNormal = 19,
  kHelpBright = 20,
  kHelpPointer = 21,
};

using ColourBytes = std::array<uint8_t, 24>;

// The three default tables kept in the stored settings.
struct DefaultColourTables {
  ColourBytes monochrome{};
  ColourBytes colour{};
  ColourBytes black_and_white{};  // LCD and black-and-white screens
};

class ColourTable {
 public:
  static constexpr int kSlots = 24;

  // Before the settings are read: normal text everywhere, reverse video for messages.
  ColourTable();

  uint8_t operator[](int slot) const { return slots_[Index(slot)]; }
  void Set(int slot, uint8_t attribute) { slots_[Index(slot)] = attribute; }
  const ColourBytes& Bytes() const { return slots_; }

  void Load(const ColourBytes& table) { slots_ = table; }
  // The start-up choice: monochrome table on a monochrome display, else the colour table when
  // the settings chose colour, else the black-and-white one.
  void LoadDefault(const DefaultColourTables& defaults, bool mono_display, bool colour_chosen);

 private:
  static size_t Index(int slot);
  ColourBytes slots_{};
};

}  // namespace sheetrun::screen
