#pragma once
// Keys kept in a text (the type-ahead text, macro keystroke texts): a code up to 255 is one byte,
// a named key two bytes, 0 and then the scan code.
#include <string>

#include "cells/TextBuilder.h"
#include "screen/KeyInputCodes.h"

namespace sheetrun::screen {

void AppendKey(std::string& text, KeyCode code);
// The first key of the text, removed from it; 0 when the text is empty.
KeyCode TakeKey(std::string& text);

// The same on the current temporary string.
void AppendKey(cells::TextBuilder& builder, KeyCode code);
KeyCode TakeKey(cells::TextBuilder& builder);

}  // namespace sheetrun::screen
