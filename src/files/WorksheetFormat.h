#pragma once
// The worksheet record format of the data files: record numbers, the fixed bytes, and the choice
// between the plain and the packed form of a file.
#include <array>
#include <cstdint>
#include <string_view>

namespace sheetrun::files {

namespace wks {
inline constexpr uint16_t kBof = 0;
inline constexpr uint16_t kEof = 1;
inline constexpr uint16_t kRange = 6;
inline constexpr uint16_t kName = 11;
inline constexpr uint16_t kBlank = 12;
inline constexpr uint16_t kInteger = 13;
inline constexpr uint16_t kNumber = 14;
inline constexpr uint16_t kLabel = 15;
inline constexpr uint16_t kFormula = 16;
inline constexpr uint16_t kString = 51;
inline constexpr uint16_t kName2 = 71;  // written by other programs; the same body as kName
inline constexpr uint16_t kOverride = 211;

inline constexpr uint16_t kVersion = 0x0404;
inline constexpr uint8_t kFormatByte = 0x7F;
inline constexpr size_t kCellHead = 5;  // format byte, column, row
inline constexpr size_t kNameBytes = 16;

// A packed file starts with these bytes, then one codec stream closed by its end code.
inline constexpr std::array<uint8_t, 4> kPackedMagic = {0x73, 0x73, 0x49, 0x50};

// ERR and NA travel as NUMBER records with these doubles (+infinity and -infinity).
inline constexpr uint64_t kErrBits = 0x7FF0'0000'0000'0000ULL;
inline constexpr uint64_t kNaBits = 0xFFF0'0000'0000'0000ULL;
}  // namespace wks

// Whether a file's extension is one of WKS, WK1, WRK and WR1: files of those names are read as
// plain record files whatever the compatibility setting says, so they are written plain too.
bool NameSelectsPlain(std::string_view file_name);

// Packed unless the compatibility setting asks for plain files (0) or the name selects plain.
inline bool UsesPackedForm(int16_t compatible_files, std::string_view file_name) {
  return compatible_files != 0 && !NameSelectsPlain(file_name);
}

}  // namespace sheetrun::files
