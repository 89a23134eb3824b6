/*
 * Creates a new file in a DOS directory and tries numbered names when the plain one is taken.
 * CreatePrivateTempFile has AbsoluteDirectory build the full directory first, then opens one
 * candidate after another until a file is created. The result carries the file and its path, or
 * the error of the step that failed last.
 */
#include "cells/PrivateTempFile.h"

#include <string>

#include "host/DosPath.h"

namespace sheetrun::cells {

namespace {
bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The directory with its drive and the full path from the root in front ("C:\WORK\"), as the
// current drive and directories stand now.
host::DosError AbsoluteDirectory(host::DosFileSystem& files, std::string_view directory,
                                 std::string& absolute) {
  int drive = files.CurrentDrive();
  if (directory.size() >= 2 && directory[1] == ':') {
    drive = host::DosPath::DriveOfLetter(directory[0]);
    if (drive == 0) return host::DosError::kInvalidDrive;
    directory.remove_prefix(2);
  }
  absolute = {host::DosPath::LetterOfDrive(drive), ':'};
  // A directory relative to its drive gets that drive's current directory in front: "C:WORK\" with
  // "DATA" current on C becomes "C:\DATA\WORK\". An empty current directory is the root and adds
  // just the one backslash.
  if (directory.empty() || !IsSeparator(directory.front())) {
    std::string current;
    if (host::DosError e = files.CurrentDirectory(drive, current); e != host::DosError::kNone) {
      return e;
    }
    absolute += '\\';
    if (!current.empty()) {
      absolute += current;
      absolute += '\\';
    }
  }
  absolute += directory;
  return host::DosError::kNone;
}

}  // namespace

PrivateTempFile CreatePrivateTempFile(host::DosFileSystem& files, std::string_view directory,
                                      std::string_view stem, std::string_view extension) {
  PrivateTempFile result;
  std::string absolute;
  if (host::DosError e = AbsoluteDirectory(files, directory, absolute);
      e != host::DosError::kNone) {
    result.error = e;
    return result;
  }
  // The stem and a number must still fit the 8 characters of a DOS name.
  int limit = 1;
  // A stem of 6 characters gives 100, so the numbers stop at 99. A stem of 8 or more leaves 1,
  // which allows the plain name alone.
  for (size_t n = stem.size(); n < 8; ++n) limit *= 10;
  for (int variant = 0; variant < limit && variant < 1000; ++variant) {
    std::string path = absolute;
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
    // Another number helps against a taken name only; other errors end the search and go to the
    // caller.
    if (opened.error != host::DosError::kFileExists) break;
  }
  return result;
}

}  // namespace sheetrun::cells
