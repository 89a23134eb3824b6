/*
 * Combines the text rules of PathNames with what the DOS file system reports. FullPath does the
 * resolving; FullPathCheck adds the drive probe, the checks and the messages, and FindOnPath uses
 * it for one of its candidates. Faults of a drive arrive through the shared critical-error flag,
 * which is cleared just before a disk access and read after it, so that a fault the handler has
 * already reported gets no second message.
 */
#include "start/Paths.h"

#include <vector>

#include "host/DosPath.h"
#include "start/PathNames.h"

namespace sheetrun::start {

// The message sink is kept as a pointer because SetMessageDisplay can exchange it later. The other
// objects are held by reference and must outlive this one.
Paths::Paths(host::DosFileSystem& files, host::Environment& environment,
             CriticalErrors& critical_errors, cells::TextBuilder& text,
             screen::MessageSink& messages, const ProgramPaths& program_paths)
    : files_(files),
      environment_(environment),
      critical_errors_(critical_errors),
      text_(text),
      messages_(&messages),
      program_paths_(program_paths) {}

std::optional<std::string> Paths::CurrentDirectory() {
  const int drive = files_.CurrentDrive();
  std::string directory;
  if (files_.CurrentDirectory(drive, directory) != host::DosError::kNone) return std::nullopt;
  // DOS gives the directory without drive or leading backslash: "DIR" becomes "C:\DIR", and the
  // empty text of the root becomes "C:\".
  std::string result{host::DosPath::LetterOfDrive(drive), ':', '\\'};
  return result + directory;
}

std::string Paths::MakeAbsolute(std::string_view name) {
  if (PathNames::DriveLetter(name) != 0 || name.find_first_of("\\/") != std::string_view::npos) {
    return std::string(name);
  }
  std::optional<std::string> current = CurrentDirectory();
  // The caller gets the bare name back when the directory is unknown, with no sign of the failure.
  if (!current) return std::string(name);
  return PathNames::Join(*current, name);
}

// Builds a list of components and lets ".." take the last one off. With "X\Y" current on drive D,
// "D:..\A.TXT" starts as X, Y, loses Y, gains A.TXT and ends as "D:\X\A.TXT".
std::optional<std::string> Paths::FullPath(std::string_view name) {
  char letter = PathNames::DriveLetter(name);
  int drive = letter != 0 ? host::DosPath::DriveOfLetter(letter) : files_.CurrentDrive();
  if (letter != 0) name.remove_prefix(2);
  if (letter == 0) letter = host::DosPath::LetterOfDrive(drive);

  std::vector<std::string> components;
  // A name without a leading separator starts from the current directory of its own drive, since
  // DOS keeps one for each drive.
  if (name.empty() || !PathNames::IsSeparator(name.front())) {
    std::string current;
    if (files_.CurrentDirectory(drive, current) != host::DosError::kNone) return std::nullopt;
    size_t from = 0;
    while (from < current.size()) {
      size_t end = current.find('\\', from);
      if (end == std::string::npos) end = current.size();
      if (end > from) components.emplace_back(current.substr(from, end - from));
      from = end + 1;
    }
  }
  size_t from = 0;
  // From may equal the size, after a trailing separator or for an empty name; the part is then
  // empty and is skipped. The next step goes past the size and ends the loop.
  while (from <= name.size()) {
    size_t end = name.find_first_of("\\/", from);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(from, end - from);
    if (part == "..") {
      if (components.empty()) return std::nullopt;  // above the root
      components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.emplace_back(part);
    }
    from = end + 1;
  }
  std::string full{letter, ':', '\\'};
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) full += '\\';
    full += components[i];
  }
  return full;
}

bool Paths::DriveProbe(std::string_view name) {
  const char letter = PathNames::DriveLetter(name);
  std::string probe = letter != 0 ? std::string{letter, ':'} + "T.T" : "T.T";
  // A flag left from an earlier access would make a working drive look dead. The result of the
  // open itself is not looked at.
  critical_errors_.ClearFlag();
  host::OpenResult opened = files_.Open(probe, host::DosAccess::kRead, host::DosShare::kDenyNone,
                                        host::DosDisposition::kOpenExisting);
  opened.file.reset();
  return !critical_errors_.Flag();
}

std::optional<std::string> Paths::FullPathCheck(std::string_view name) {
  // A drive that does not answer has already said so through the critical-error handler; asking
  // it anything more would only repeat the message.
  if (!DriveProbe(name)) return std::nullopt;
  if (PathNames::ColonInsideName(name)) {
    ShowErrorText(kInvalidCharacter, "");
    return std::nullopt;
  }
  // No full path means no directory to name in the message, so the name is shown as it was given.
  std::optional<std::string> full = FullPath(name);
  if (!full) {
    ShowErrorText(kNoDirectory, name);
    return std::nullopt;
  }
  // Only the directory is checked, not the file. FullPath has dropped a trailing separator, so for
  // "C:\DIR\" the directory checked is "C:\" and DIR passes as the file name.
  std::string directory = PathNames::DirectoryPart(*full);
  if (directory.size() > 3) directory.pop_back();  // "C:\DIR\" -> "C:\DIR"; "C:\" stays
  critical_errors_.ClearFlag();
  uint8_t attributes = 0;
  host::DosError error = files_.GetAttributes(directory, attributes);
  if (error != host::DosError::kNone || (attributes & host::kDirectory) == 0) {
    if (!critical_errors_.Flag()) ShowErrorText(kNoDirectory, directory);
    return std::nullopt;
  }
  return full;
}

bool Paths::FileExists(std::string_view name) {
  uint8_t attributes = 0;
  // Directories and volume labels have attributes too, so a successful call alone does not prove a
  // file.
  return files_.GetAttributes(name, attributes) == host::DosError::kNone &&
         (attributes & (host::kDirectory | host::kVolumeLabel)) == 0;
}

// For "SUB\A.TXT" the start directory is tried with "A.TXT", then the current directory with
// "SUB\A.TXT" and with "A.TXT". A candidate whose directory cannot be found out is left out, and
// the search goes on.
std::string Paths::FindOnPath(std::string_view name) {
  const std::string_view file = PathNames::FileName(name);
  if (file.empty()) return {};
  std::vector<std::string> candidates;
  candidates.push_back(PathNames::Join(program_paths_.start_directory, file));
  if (std::optional<std::string> full = FullPath(name)) candidates.push_back(*full);
  if (std::optional<std::string> current = CurrentDirectory()) {
    candidates.push_back(PathNames::Join(*current, file));
  }
  for (const std::string& candidate : candidates) {
    if (FileExists(candidate)) return candidate;
  }
  const std::string search = environment_.Get("PATH").value_or("");
  size_t from = 0;
  while (from < search.size()) {
    size_t end = search.find(';', from);
    if (end == std::string::npos) end = search.size();
    std::string_view directory = std::string_view(search).substr(from, end - from);
    // An empty entry, as in "C:\A;;C:\B", would make Join return the bare file name, so it is
    // skipped.
    if (!directory.empty()) {
      std::string candidate = PathNames::Join(directory, file);
      if (FileExists(candidate)) return candidate;
    }
    from = end + 1;
  }
  return {};
}

// The appends work on the text pushed first. Error 36 with "C:\DIR" gives "Directory does not
// exist: C:\DIR"; with nothing to add, the colon is left out too.
void Paths::ShowErrorText(int err_no, std::string_view after) {
  text_.PushEmptyText();
  text_.AppendErrorText(err_no);
  if (!after.empty()) {
    text_.AppendColonBlank();
    text_.AppendBytes(after);
  }
  messages_->ShowMessage();
}

}  // namespace sheetrun::start
