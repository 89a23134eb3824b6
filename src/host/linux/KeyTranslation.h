#pragma once
// Terminal keys as the BIOS key words a PC keyboard gives. Named keys are recognised by the name
// curses gives them (keyname()), since their numbers differ from one terminfo entry to another.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sheetrun::host {

// A curses key name ("KEY_LEFT", "kLFT5", "KEY_F(13)"); with_alt when an Escape came just before
// it. Nothing for keys a PC keyboard does not have.
std::optional<uint16_t> KeyWordOfKeyName(std::string_view name, bool with_alt);
// A typed character (a Unicode code point; control characters included); with_alt when it
// followed an Escape at once.
std::optional<uint16_t> KeyWordOfCharacter(char32_t character, bool with_alt);

}  // namespace sheetrun::host
