/*
 * Turns DOS paths into a drive plus a component list, and matches names against wildcard patterns.
 * Resolve starts from the stored current drive and directories, and the resulting ResolvedPath
 * renders itself as display text or as a case-blind key. Everything here works on strings and the
 * stored state alone, so whether a path exists is not checked.
 */
#include "host/DosPath.h"

namespace sheetrun::host {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Splits a name at its last dot into name and extension; "." and ".." are all name.
void SplitName(std::string_view full, std::string_view& name, std::string_view& extension) {
  // Splitting these at the last dot would leave ".." with the name "." and an empty extension.
  if (full == "." || full == "..") {
    name = full;
    extension = {};
    return;
  }
  size_t dot = full.rfind('.');
  if (dot == std::string_view::npos) {
    name = full;
    extension = {};
  } else {
    name = full.substr(0, dot);
    extension = full.substr(dot + 1);
  }
}

// One field of the DOS match: "*" takes the rest, "?" takes one character or the blank padding
// after the end of the field, anything else must be equal.
bool FieldMatches(std::string_view pattern, std::string_view field) {
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    char p = pattern[i];
    // Whatever follows the star in this field is ignored, so "A*B" matches as "A*" does.
    if (p == '*') return true;
    if (p == '?') continue;
    if (i >= field.size() || DosPath::Upper(p) != DosPath::Upper(field[i])) return false;
  }
  // Leftover characters in the field mean no match: "AB?" accepts "AB" and "ABC" but not "ABCD".
  return field.size() <= pattern.size();
}

}  // namespace

ResolvedPath ResolvedPath::Parent() const {
  ResolvedPath parent = *this;
  // The root is its own parent.
  if (!parent.components.empty()) parent.components.pop_back();
  return parent;
}

std::string ResolvedPath::Text() const {
  std::string text;
  text += DosPath::LetterOfDrive(drive);
  text += ":\\";
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) text += '\\';
    text += components[i];
  }
  return text;
}

std::string ResolvedPath::Key() const {
  // Two paths name the same file when their keys are equal, so this relies on Resolve having
  // removed "." and "..".
  return DosPath::Upper(Text());
}

DosPath::DosPath() = default;

DosError DosPath::SetCurrentDrive(int drive) {
  if (drive < 1 || drive > kDrives) return DosError::kInvalidDrive;
  current_drive_ = drive;
  return DosError::kNone;
}

const std::vector<std::string>& DosPath::CurrentDirectory(int drive) const {
  // An out-of-range number falls back to the current drive, which keeps the index within the
  // array.
  return directories_[static_cast<size_t>(drive < 1 || drive > kDrives ? current_drive_ : drive) -
                      1];
}

void DosPath::SetCurrentDirectory(int drive, std::vector<std::string> components) {
  if (drive < 1 || drive > kDrives) return;
  directories_[static_cast<size_t>(drive) - 1] = std::move(components);
}

DosError DosPath::NamedDrive(int& drive) const {
  // Replaces the 0 in the caller's variable, so the caller can go on with the real drive number.
  if (drive == 0) drive = current_drive_;
  if (drive < 1 || drive > kDrives) return DosError::kInvalidDrive;
  return DosError::kNone;
}

DosError DosPath::CurrentDirectoryText(int drive, std::string& directory) const {
  if (DosError error = NamedDrive(drive); error != DosError::kNone) return error;
  directory.clear();
  for (const std::string& component : CurrentDirectory(drive)) {
    if (!directory.empty()) directory += '\\';
    directory += Upper(component);
  }
  return DosError::kNone;
}

bool DosPath::IsCurrentDirectory(const ResolvedPath& path) const {
  ResolvedPath current;
  // Compares with the directory of the path's own drive, which need not be the current drive.
  current.drive = path.drive;
  current.components = CurrentDirectory(path.drive);
  return current.Key() == path.Key();
}

bool DosPath::FindWants(uint8_t attributes, uint8_t attribute_mask) {
  // An entry is refused if it has a hidden, system or directory bit the mask lacks: a hidden
  // directory (12h) under mask 10h leaves 02h and is left out. Read-only and archive bits never
  // exclude an entry.
  return (attributes & (kHidden | kSystem | kDirectory) & ~attribute_mask) == 0;
}

bool DosPath::ListsDotEntries(const ResolvedPath& directory, uint8_t attribute_mask) {
  return !directory.IsRoot() && (attribute_mask & kDirectory) != 0;
}

void DosPath::AddDotEntries(std::string_view pattern, DateTime modified,
                            std::vector<DirectoryEntry>& entries) {
  for (const char* dots : {".", ".."}) {
    if (Matches(pattern, dots)) entries.push_back(DirectoryEntry{dots, kDirectory, 0, modified});
  }
}

// With C:\REPORTS current, "..\DATA\.\Q1.WK1" becomes drive 3 with DATA and Q1.WK1. On an error,
// out keeps its old value.
DosError DosPath::Resolve(std::string_view path, ResolvedPath& out) const {
  if (path.empty()) return DosError::kPathNotFound;
  ResolvedPath result;
  result.drive = current_drive_;
  if (path.size() >= 2 && path[1] == ':') {
    int drive = DriveOfLetter(path[0]);
    if (drive == 0) return DosError::kPathNotFound;
    result.drive = drive;
    path.remove_prefix(2);
  }
  if (!path.empty() && IsSeparator(path[0])) {
    path.remove_prefix(1);
  } else {
    // A relative path starts from a copy of that drive's directory, so "D:X" depends on D:'s
    // directory even while C: is current, and "D:" alone names that directory.
    result.components = CurrentDirectory(result.drive);
  }
  while (!path.empty()) {
    size_t end = 0;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string_view part = path.substr(0, end);
    path.remove_prefix(end < path.size() ? end + 1 : end);
    // Empty parts come from doubled separators and add nothing.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (result.components.empty()) return DosError::kPathNotFound;
      result.components.pop_back();
      continue;
    }
    result.components.emplace_back(part);
  }
  out = std::move(result);
  return DosError::kNone;
}

char DosPath::Upper(char c) {
  // Only ASCII letters change, whatever the locale; other bytes are compared exactly.
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string DosPath::Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

bool DosPath::SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool DosPath::HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// Name and extension must both match, so "*" alone finds only names with an empty extension, while
// "*.*" finds every name.
bool DosPath::Matches(std::string_view pattern, std::string_view name) {
  std::string_view pattern_name, pattern_extension, file_name, file_extension;
  SplitName(pattern, pattern_name, pattern_extension);
  SplitName(name, file_name, file_extension);
  return FieldMatches(pattern_name, file_name) && FieldMatches(pattern_extension, file_extension);
}

int DosPath::DriveOfLetter(char letter) {
  char upper = Upper(letter);
  return (upper >= 'A' && upper <= 'Z') ? upper - 'A' + 1 : 0;
}

char DosPath::LetterOfDrive(int drive) {
  return static_cast<char>('A' + drive - 1);
}

}  // namespace sheetrun::host
