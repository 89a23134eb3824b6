#pragma once
// The colour lists of the Video menu: the prompt on panel line 2 and the colours on line 3, each
// a swatch in its own colours with its number, the selected one between brackets. Up and Down
// move by one with wrap-around, Home and PgUp go to the first, End and PgDn to the last, a digit
// selects that colour ("1" and a second digit 10 to 15; a number beyond the list its last entry,
// with the bell), Enter takes the selection, Esc leaves the list; other keys sound the bell.
#include <functional>
#include <string_view>

#include "cells/TextBuilder.h"
#include "screen/KeyInput.h"
#include "screen/Video.h"

namespace sheetrun::screen {

class ColourList {
 public:
  static constexpr int kEscaped = -1;
  static constexpr int kBroken = -2;

  ColourList(KeyInput& keys, Video& video, cells::TextBuilder& text, ErrorBell& bell)
      : keys_(keys), video_(video), text_(text), bell_(bell) {}

  // The colour chosen (0 .. count - 1), kEscaped or kBroken. attribute_of: the swatch of each
  // entry.
  int Choose(std::string_view prompt, int count, int selected,
             const std::function<uint8_t(int entry)>& attribute_of);

 private:
  void Draw(std::string_view prompt, int count, int selected,
            const std::function<uint8_t(int entry)>& attribute_of);

  KeyInput& keys_;
  Video& video_;
  cells::TextBuilder& text_;
  ErrorBell& bell_;
};

}  // namespace sheetrun::screen
