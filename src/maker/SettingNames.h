#pragma once
// The readable names of the settings an application source can set: fields of the settings
// block, words of the worksheet state and the string slots. The source reader and the lister
// share this one table.
#include <cstdint>
#include <span>
#include <string_view>

namespace sheetrun::maker {

enum class SettingPlace : uint8_t { kSettings, kState, kString };

enum class SettingForm : uint8_t {
  kWord,     // a signed number
  kFlag,     // yes / no (-1 / 0)
  kChar,     // one character in a word
  kText,     // a fixed field of `length` bytes, filled with `fill`
  kColours,  // 24 attribute bytes in hexadecimal
  kChoice,   // named values
  kString,   // a string slot
  kRange,    // four words: first column, first row, last column, last row ("A1..F20" or none)
};

struct SettingChoice {
  std::string_view name;
  int16_t value;
};

struct SettingName {
  std::string_view name;
  SettingPlace place;
  SettingForm form;
  int offset;  // byte offset, or the slot number for a string
  int length = 0;
  char fill = 0;
  std::span<const SettingChoice> choices = {};
  // The values a kWord setting may take.
  int lowest = -32768;
  int highest = 65535;
};

std::span<const SettingName> AllSettingNames();
const SettingName* FindSettingName(std::string_view name);

}  // namespace sheetrun::maker
