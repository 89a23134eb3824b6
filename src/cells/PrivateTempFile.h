#pragma once
// The two swap files hold the user's cells, so they are created new and private (owner only, no
// symbolic link followed). When another run already holds the name in the directory, a numbered
// variant of the same 8.3 form is taken instead ("VM1.TMP", "SLASHS1.TMP").
#include <memory>
#include <string>
#include <string_view>

#include "host/DosFileSystem.h"

namespace sheetrun::cells {

struct PrivateTempFile {
  std::unique_ptr<host::DosFile> file;  // null on failure
  std::string path;
  host::DosError error = host::DosError::kNone;
};

// directory: "" for the current directory, else a DOS directory ending in "\" or "/".
PrivateTempFile CreatePrivateTempFile(host::DosFileSystem& files, std::string_view directory,
                                      std::string_view stem, std::string_view extension);

}  // namespace sheetrun::cells
