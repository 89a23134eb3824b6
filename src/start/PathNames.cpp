/*
 * Takes DOS names apart and puts them together as text, without touching the disk. DriveLetter is
 * the base for the functions that must skip a "D:" before they look for separators, dots or
 * colons. Both slashes count as separators on input.
 */
#include "start/PathNames.h"

namespace sheetrun::start {

char PathNames::DriveLetter(std::string_view name) {
  if (name.size() < 2 || name[1] != ':') return 0;
  char c = name[0];
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c >= 'A' && c <= 'Z' ? c : 0;
}

// The result is a view into the caller's text and must not outlive it. "C:\DIR\" gives an empty
// name.
std::string_view PathNames::FileName(std::string_view name) {
  if (DriveLetter(name) != 0) name.remove_prefix(2);
  size_t last = name.find_last_of("\\/");
  return last == std::string_view::npos ? name : name.substr(last + 1);
}

// Looks at the file name alone, so the dot in "C:\A.B\NAME" does not count.
bool PathNames::HasExtension(std::string_view name) {
  std::string_view file = FileName(name);
  // "." and ".." are directories, not names with an empty extension.
  if (file == "." || file == "..") return true;
  return file.find('.') != std::string_view::npos;
}

std::string PathNames::DefaultExtension(std::string_view name, std::string_view extension) {
  std::string result(name);
  if (!HasExtension(name)) {
    result += '.';
    result += extension;
  }
  return result;
}

// "D:/A/B.TXT" gives "D:\A\".
std::string PathNames::DirectoryPart(std::string_view name) {
  std::string drive;
  if (DriveLetter(name) != 0) {
    drive = std::string(name.substr(0, 2));
    name.remove_prefix(2);
  }
  size_t last = name.find_last_of("\\/");
  if (last == std::string_view::npos) return drive + "\\";
  std::string directory = drive + std::string(name.substr(0, last + 1));
  for (char& c : directory) {
    if (c == '/') c = '\\';
  }
  return directory;
}

// "C:A:B" is searched from index 2 and the second colon is found; "1:X" has no drive letter, so
// its colon counts too.
bool PathNames::ColonInsideName(std::string_view name) {
  size_t from = DriveLetter(name) != 0 ? 2 : 0;
  return name.find(':', from) != std::string_view::npos;
}

// No backslash is put after a bare "C:", which would turn the drive's current directory into its
// root.
std::string PathNames::Join(std::string_view directory, std::string_view name) {
  std::string result(directory);
  if (!result.empty() && !IsSeparator(result.back()) && result.back() != ':') result += '\\';
  result += name;
  return result;
}

// Changes a to z only, whatever the locale.
std::string PathNames::Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace sheetrun::start
