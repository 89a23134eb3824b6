#pragma once
// The words the drawing operations read their operands from. All coordinates are 1-based.
#include <cstdint>

namespace sheetrun::screen {

struct VideoState {
  int16_t row = 1;  // where PutText and PlaceCursor act
  int16_t column = 1;
  int16_t attribute = 0x07;  // the low byte is the attribute written
  // The current rectangle, inclusive, for the rectangle operations.
  int16_t left = 1;
  int16_t top = 1;
  int16_t right = 1;
  int16_t bottom = 1;
  int16_t run_length = 0;   // cells, or lines for scrolling
  int16_t shadow_flag = 0;  // not 0: SaveRect also saves the shadow (two columns, one row)
};

// The display type, detected or from the settings; each word is 0 or not 0.
struct DisplayFlags {
  int16_t mono_display = 0;
  // 1: write without waiting for the retrace; any other value waits (colour adapters only).
  int16_t no_retrace_wait = 0;
  int16_t hercules_display = 0;
  int16_t ega_display = 0;  // 640 x 350 graphics, and 43 lines
  int16_t vga_display = 0;  // 640 x 480 graphics, and 50 lines

  bool AllZero() const {
    return mono_display == 0 && no_retrace_wait == 0 && hercules_display == 0 && ega_display == 0 &&
           vga_display == 0;
  }
};

enum class BoxStyle { kDouble, kSingle };

}  // namespace sheetrun::screen
