#pragma once
// The parts of a DOS file name, by text alone: "D:" drive part, directory part up to the last
// "\" (or "/"), and the file name with its extension after it.
#include <string>
#include <string_view>

namespace sheetrun::start {

struct PathNames {
  // 'A'..'Z' when the name starts with a letter and ":", else 0.
  static char DriveLetter(std::string_view name);
  // Everything after the drive part and the last separator.
  static std::string_view FileName(std::string_view name);
  // Whether the file-name part has a "." (an extension, even an empty one as in "NAME.").
  static bool HasExtension(std::string_view name);
  // The name with "." + extension added when it has none.
  static std::string DefaultExtension(std::string_view name, std::string_view extension);
  // The drive and directory of the name with its final backslash ("C:\DIR\"); "\" when it has
  // no directory (after its drive part, if any: "C:\").
  static std::string DirectoryPart(std::string_view name);
  // A ":" anywhere but right after a drive letter.
  static bool ColonInsideName(std::string_view name);
  // directory + "\" + name, without doubling a backslash the directory ends with.
  static std::string Join(std::string_view directory, std::string_view name);
  static std::string Upper(std::string_view text);
  static bool IsSeparator(char c) { return c == '\\' || c == '/'; }
};

}  // namespace sheetrun::start
