#pragma once
// DOS path rules shared by every file-system host: drive letters, a current directory per drive,
// "\" and "/" both accepted, "." and "..", names compared without regard to case, and wildcard
// matching the way DOS find first/next matches ("*" fills the rest of the name or extension,
// "?" matches one character or the end of the field).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/DosTypes.h"

namespace sheetrun::host {

struct ResolvedPath {
  int drive = 3;                        // 1 = A:
  std::vector<std::string> components;  // from the root, case as typed; "." and ".." resolved
  bool IsRoot() const { return components.empty(); }
  std::string Name() const { return components.empty() ? std::string() : components.back(); }
  ResolvedPath Parent() const;
  // "C:\DIR\FILE" with the components as stored.
  std::string Text() const;
  // The same in upper case: one key per file, whatever case it was typed in.
  std::string Key() const;
};

class DosPath {
 public:
  static constexpr int kDrives = 26;

  DosPath();

  int CurrentDrive() const { return current_drive_; }
  // kInvalidDrive for a number outside 1..26.
  DosError SetCurrentDrive(int drive);
  const std::vector<std::string>& CurrentDirectory(int drive) const;
  void SetCurrentDirectory(int drive, std::vector<std::string> components);
  // The drive a call names: 0 stands for the current one; kInvalidDrive outside 1..26.
  DosError NamedDrive(int& drive) const;
  // A drive's current directory as DOS gives it: "DIR\SUB" in upper case, without the root.
  DosError CurrentDirectoryText(int drive, std::string& directory) const;
  bool IsCurrentDirectory(const ResolvedPath& path) const;

  // Makes a DOS path absolute against the current drive and directories. kPathNotFound for an
  // empty path, ".." above the root or a drive part that is not a letter.
  DosError Resolve(std::string_view path, ResolvedPath& out) const;

  static char Upper(char c);
  static std::string Upper(std::string_view text);
  static bool SameName(std::string_view a, std::string_view b);
  static bool HasWildcards(std::string_view name);
  // Whether a name ("BUDGET.WK1") matches a pattern ("*.WK?") as DOS matches them.
  static bool Matches(std::string_view pattern, std::string_view name);
  // Find first/next: whether an entry's attributes fit the mask (hidden, system and directory
  // entries only when the mask asks for them).
  static bool FindWants(uint8_t attributes, uint8_t attribute_mask);
  // Whether a listing of `directory` starts with "." and "..": below the root, directories asked.
  static bool ListsDotEntries(const ResolvedPath& directory, uint8_t attribute_mask);
  // Adds the "." and ".." entries the pattern matches.
  static void AddDotEntries(std::string_view pattern, DateTime modified,
                            std::vector<DirectoryEntry>& entries);
  static int DriveOfLetter(char letter);  // 0 when not a letter
  static char LetterOfDrive(int drive);

 private:
  int current_drive_ = 3;
  std::array<std::vector<std::string>, kDrives> directories_;
};

}  // namespace sheetrun::host
