#pragma once
// The paths start-up fills and the rest of the run reads: where the program started, the file
// whose program data runs, the worksheet data file, and the directory for the swap files.
#include <string>

namespace sheetrun::start {

struct ProgramPaths {
  std::string start_directory;  // "C:\DIR" ("C:\" at a root), current when the program started
  std::string program_file;     // full path: the executable itself, or the runner's program file
  std::string data_file;        // full path of the worksheet data file (its extension comes later)
  std::string vm_path;          // VMPATH with a trailing backslash, or empty
};

}  // namespace sheetrun::start
