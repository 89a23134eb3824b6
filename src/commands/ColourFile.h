#pragma once
// VID colour files: one codec stream, closed without an end code, that holds exactly the three
// default colour tables of the settings, 24 bytes each: colour, LCD/black-and-white, monochrome.
// A file with fewer bytes, with more after the stream, or whose stream does not decode is no
// colour file, and nothing of it is taken.
#include <array>
#include <cstdint>

#include "host/DosFileSystem.h"
#include "screen/ColourTable.h"

namespace sheetrun::commands {

struct ColourFileTables {
  screen::ColourBytes colour{};
  screen::ColourBytes black_and_white{};
  screen::ColourBytes monochrome{};
  friend bool operator==(const ColourFileTables&, const ColourFileTables&) = default;
};

enum class ColourFileResult { kDone, kFileError, kNotColourFile };

// Reads the tables; `file` stands at its start. error: the DOS error of a kFileError.
ColourFileResult ReadColourFile(host::DosFile& file, ColourFileTables& tables,
                                host::DosError& error);
// Writes the tables from the file's current position (a new, empty file).
ColourFileResult WriteColourFile(host::DosFile& file, const ColourFileTables& tables,
                                 host::DosError& error);

}  // namespace sheetrun::commands
