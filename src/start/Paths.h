#pragma once
// The path services of start-up and the file layers: making names absolute, the full-path check
// with its drive probe, and the search for a file along PATH. Names are DOS names; results use
// "\" and the case the name was given in.
#include <optional>
#include <string>
#include <string_view>

#include "cells/TextBuilder.h"
#include "host/DosFileSystem.h"
#include "host/Environment.h"
#include "screen/MessageSink.h"
#include "start/CriticalErrors.h"
#include "start/ProgramPaths.h"

namespace sheetrun::start {

class Paths {
 public:
  static constexpr int kInvalidCharacter = 39;  // ErrNo "Invalid character in file name"
  static constexpr int kNoDirectory = 36;       // ErrNo "Directory does not exist"

  Paths(host::DosFileSystem& files, host::Environment& environment, CriticalErrors& critical_errors,
        cells::TextBuilder& text, screen::MessageSink& messages, const ProgramPaths& program_paths);

  void SetMessageDisplay(screen::MessageSink& messages) { messages_ = &messages; }

  // The current drive and directory ("C:\DIR", "C:\" at the root); nothing when DOS cannot say.
  std::optional<std::string> CurrentDirectory();

  // A name without drive and directory gets the current directory in front; other names are
  // returned as they are.
  std::string MakeAbsolute(std::string_view name);
  // The name with its drive and its directory made absolute ("." and ".." resolved): drive, the
  // directory from the root, and the file name. Nothing when the drive's directory is unknown.
  std::optional<std::string> FullPath(std::string_view name);

  // Opens "T.T" in the current directory of the name's drive (the current drive when it has
  // none) for reading and closes it again: true when no critical error happened meanwhile. The
  // file need not exist; a drive that is not there reports itself through the handler.
  bool DriveProbe(std::string_view name);

  // The full path of a name that may be used: the drive answers, no ":" inside the name (ErrNo
  // 39), and its directory exists (else ErrNo 36 + ": " + the directory, unless a critical error
  // already spoke). Nothing, after the message, when the name is refused.
  std::optional<std::string> FullPathCheck(std::string_view name);

  // The first existing file of: the start directory + the name's file name; the name itself made
  // a full path; the file name in the current directory; each directory of "PATH" + the file
  // name. Empty when there is none.
  std::string FindOnPath(std::string_view name);

  // Whether a file (not a directory) of that name exists.
  bool FileExists(std::string_view name);

 private:
  void ShowErrorText(int err_no, std::string_view after);

  host::DosFileSystem& files_;
  host::Environment& environment_;
  CriticalErrors& critical_errors_;
  cells::TextBuilder& text_;
  screen::MessageSink* messages_;
  const ProgramPaths& program_paths_;
};

}  // namespace sheetrun::start
