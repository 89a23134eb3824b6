#include "screen/ColourTable.h"

#include "program/InternalError.h"

namespace sheetrun::screen {

ColourTable::ColourTable() {
  // Slots past 11 are not given before the settings; normal text keeps them readable.
  slots_.fill(0x07);
  slots_[kErrorMessage] = 0x70;
}

size_t ColourTable::Index(int slot) {
  if (slot < 0 || slot >= kSlots) throw program::InternalError("VIDEO", "ColourSlot");
  return static_cast<size_t>(slot);
}

void ColourTable::LoadDefault(const DefaultColourTables& defaults, bool mono_display,
                              bool colour_chosen) {
  if (mono_display) {
    Load(defaults.monochrome);
  } else if (colour_chosen) {
    Load(defaults.colour);
  } else {
    Load(defaults.black_and_white);
  }
}

}  // namespace sheetrun::screen
