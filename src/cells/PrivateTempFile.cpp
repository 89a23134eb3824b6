#include "cells/PrivateTempFile.h"

#include <string>

namespace sheetrun::cells {

PrivateTempFile CreatePrivateTempFile(host::DosFileSystem& files, std::string_view directory,
                                      std::string_view stem, std::string_view extension) {
  PrivateTempFile result;
  // The stem and a number must still fit the 8 characters of a DOS name.
  int limit = 1;
  for (size_t n = stem.size(); n < 8; ++n) limit *= 10;
  for (int variant = 0; variant < limit && variant < 1000; ++variant) {
    std::string path(directory);
    path += stem;
    if (variant > 0) path += std::to_string(variant);
    path += extension;
    host::OpenResult opened =
        files.Open(path, host::DosAccess::kReadWrite, host::DosShare::kDenyAll,
                   host::DosDisposition::kCreateNewPrivate);
    if (opened.file) {
      result.file = std::move(opened.file);
      result.path = std::move(path);
      result.error = host::DosError::kNone;
      return result;
    }
    result.error = opened.error;
    if (opened.error != host::DosError::kFileExists) break;
  }
  return result;
}

}  // namespace sheetrun::cells
