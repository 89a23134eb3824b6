/*
 * Runs a pick list as a loop that redraws, reads one key and updates the selection until Enter,
 * Esc or Break ends it. Draw keeps no state and repaints both lines each time, so a changed
 * selection needs no erasing of the old brackets.
 */
#include "screen/ColourList.h"

#include <string>

#include "screen/ScreenWrite.h"

namespace sheetrun::screen {

namespace {

constexpr int kPromptLine = 2;
constexpr int kListLine = 3;
constexpr int kSwatchWidth = 4;

}  // namespace

void ColourList::Draw(std::string_view prompt, int count, int selected,
                      const std::function<uint8_t(int entry)>& attribute_of) {
  const int width = video_.work_area_right;
  std::string line(prompt);
  // Pads a short prompt and cuts a long one, so the line exactly covers the work area.
  line.resize(static_cast<size_t>(width), ' ');
  WriteText(video_, text_, kPromptLine, 1, video_.colours[kEditLine], line);
  WriteBlanks(video_, text_, kListLine, 1, video_.colours[kNormalText], width);
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    std::string swatch = i == selected ? "[" : " ";
    // Right-aligns the number in two places to fill the four-column swatch: a selected 7 gives "[
    // 7]", an unselected 12 gives " 12 ".
    swatch += std::string(2 - number.size(), ' ') + number;
    swatch += i == selected ? "]" : " ";
    WriteText(video_, text_, kListLine, 1 + i * kSwatchWidth, attribute_of(i), swatch);
  }
}

int ColourList::Choose(std::string_view prompt, int count, int selected,
                       const std::function<uint8_t(int entry)>& attribute_of) {
  if (selected < 0 || selected >= count) selected = 0;
  // A "1" waits for a second digit that makes it 10 to 15.
  bool after_one = false;
  for (;;) {
    Draw(prompt, count, selected, attribute_of);
    const KeyCode code = keys_.GetKey();
    if (code == key::kBreak) return kBroken;
    // The pending "1" lasts for one key, so "1", Down, "2" selects 2 and not 12.
    const bool pending_one = after_one;
    after_one = false;
    if (code == key::kEsc) return kEscaped;
    if (code == key::kEnter) return selected;
    if (code == key::kUp) {
      selected = selected == 0 ? count - 1 : selected - 1;
    } else if (code == key::kDown) {
      selected = selected == count - 1 ? 0 : selected + 1;
    } else if (code == key::kHome || code == key::kPgUp) {
      selected = 0;
    } else if (code == key::kEnd || code == key::kPgDn) {
      selected = count - 1;
    } else if (code >= '0' && code <= '9') {
      int wanted = code - '0';
      // In a list of 12, "1" then "5" makes 15, which is past the end and selects 11 with the
      // bell.
      if (pending_one) wanted += 10;
      if (wanted >= count) {
        wanted = count - 1;
        bell_.ErrorBeep();
      }
      selected = wanted;
      // A second "1" completes 11 and does not start another pair.
      after_one = !pending_one && code == '1' && count > 10;
    } else {
      bell_.ErrorBeep();
    }
  }
}

}  // namespace sheetrun::screen
