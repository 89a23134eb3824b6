/*
 * Tells from a file name's extension alone, in either letter case, whether the file takes the
 * plain form.
 */
#include "files/WorksheetFormat.h"

#include <string>

namespace sheetrun::files {

bool NameSelectsPlain(std::string_view file_name) {
  size_t last_separator = file_name.find_last_of("\\/:");
  std::string_view base =
      last_separator == std::string_view::npos ? file_name : file_name.substr(last_separator + 1);
  // Searching after the last separator keeps a dotted directory out; "A.WK1.BAK" gives BAK, hence
  // false.
  size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension;
  for (char c : base.substr(dot + 1)) {
    extension += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return extension == "WKS" || extension == "WK1" || extension == "WRK" || extension == "WR1";
}

}  // namespace sheetrun::files
