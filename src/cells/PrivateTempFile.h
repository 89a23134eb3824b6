#pragma once
// The two swap files hold the user's cells, so they are created new and private (owner only, no
// symbolic link followed). When another run already holds the name in the directory, a numbered
// variant of the same 8.3 form is taken instead ("VM1.TMP", "SLASHS1.TMP").
//
// The name is made absolute (drive and full directory) before the file is created: the run moves
// to its data file's directory and back to its start directory at the end, and the file must be
// removed where it was made, not wherever the run stands by then.
#include <memory>
#include <string>
#include <string_view>

#include "host/DosFileSystem.h"

namespace sheetrun::cells {

struct PrivateTempFile {
  std::unique_ptr<host::DosFile> file;  // null on failure
  std::string path;                     // absolute: "C:\DIR\VM.TMP"
  host::DosError error = host::DosError::kNone;
};

// directory: "" for the current directory, else a DOS directory ending in "\" or "/", absolute
// or relative to the current directory of its drive.
PrivateTempFile CreatePrivateTempFile(host::DosFileSystem& files, std::string_view directory,
                                      std::string_view stem, std::string_view extension);

}  // namespace sheetrun::cells
