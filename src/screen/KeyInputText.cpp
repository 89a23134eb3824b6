/*
 * Turns key codes into bytes and back, once for a std::string and once for the text builder. Each
 * TakeKey undoes its AppendKey from the front, so keys leave in the order they joined.
 */
#include "screen/KeyInputText.h"

namespace sheetrun::screen {

void AppendKey(std::string& text, KeyCode code) {
  if (code <= 255) {
    text.push_back(static_cast<char>(code));
    return;
  }
  text.push_back('\0');
  // Only the scan code is kept: kUp, 472, becomes 0 and 72, and TakeKey adds the 400 again.
  text.push_back(static_cast<char>(code - key::kNamedBase));
}

KeyCode TakeKey(std::string& text) {
  if (text.empty()) return key::kNone;
  const auto first = static_cast<unsigned char>(text[0]);
  // A lone zero is still removed, though it reads as kNone.
  if (first != 0 || text.size() < 2) {
    text.erase(0, 1);
    return first;
  }
  const auto scan = static_cast<unsigned char>(text[1]);
  text.erase(0, 2);
  return key::Named(scan);
}

void AppendKey(cells::TextBuilder& builder, KeyCode code) {
  if (code <= 255) {
    builder.AppendChar(static_cast<char>(code));
    return;
  }
  builder.AppendChar('\0');
  builder.AppendChar(static_cast<char>(code - key::kNamedBase));
}

KeyCode TakeKey(cells::TextBuilder& builder) {
  const int first = builder.TakeFirstChar();
  if (first < 0) return key::kNone;
  if (first != 0) return static_cast<KeyCode>(first);
  const int scan = builder.TakeFirstChar();
  // A lone zero at the end of a text is no key.
  if (scan < 0) return key::kNone;
  return key::Named(static_cast<uint8_t>(scan));
}

}  // namespace sheetrun::screen
