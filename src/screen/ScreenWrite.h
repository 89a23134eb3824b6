#pragma once
// The two writes the worksheet display makes all the time: a text at a place in an attribute, and
// a run of blanks. Both go through a temporary string and PutText, like every screen text.
#include <cstdint>
#include <string_view>

#include "cells/TextBuilder.h"
#include "screen/Video.h"

namespace sheetrun::screen {

inline void WriteText(Video& video, cells::TextBuilder& text, int row, int column,
                      uint8_t attribute, std::string_view s) {
  video.state.row = static_cast<int16_t>(row);
  video.state.column = static_cast<int16_t>(column);
  video.state.attribute = attribute;
  text.PushText(s);
  video.PutText();
}

inline void WriteBlanks(Video& video, cells::TextBuilder& text, int row, int column,
                        uint8_t attribute, int count) {
  if (count <= 0) return;
  video.state.row = static_cast<int16_t>(row);
  video.state.column = static_cast<int16_t>(column);
  video.state.attribute = attribute;
  text.PushEmptyText();
  text.AppendBlanks(count);
  video.PutText();
}

}  // namespace sheetrun::screen
