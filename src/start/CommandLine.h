#pragma once
// The DOS command line of the program: which file holds the program data (ProgramFile) and which
// worksheet data file the run uses (DataFile).
//   runner:       PROGRAM[.OVR] [DATAFILE]
//   stand-alone:  [DATAFILE]      (the data file defaults to AppName in the start directory)
// Names are separated by blanks, commas or tabs; a third name and later ones are ignored.
#include <string>
#include <string_view>
#include <vector>

#include "cells/TextBuilder.h"
#include "program/BuildSettings.h"
#include "screen/MessageSink.h"
#include "start/EndProgram.h"
#include "start/Paths.h"
#include "start/ProgramPaths.h"

namespace sheetrun::start {

class CommandLine {
 public:
  static constexpr int kCorrectSyntaxMsg = 34;  // "Correct Syntax is"
  static constexpr int kProgramNameMsg = 35;    // "ProgramName"
  static constexpr int kDataFileNameMsg = 161;  // "[DataFileName]"
  static constexpr int kFileNotFound = 15;      // ErrNo "File not found"

  CommandLine(const program::BuildSettings& settings, ProgramPaths& paths, Paths& path_services,
              cells::TextBuilder& text, screen::MessageSink& messages, EndProgram& end);

  void SetMessageDisplay(screen::MessageSink& messages) { messages_ = &messages; }

  // Where the host says the running executable is (a DOS path), or empty. A stand-alone
  // application reads its program data from this file: under Linux it need not be called
  // AppName + ".EXE" nor lie along PATH.
  void SetOwnExecutable(std::string path) { own_executable_ = std::move(path); }

  // The first two names of a command tail, in upper case.
  static std::vector<std::string> Tokens(std::string_view tail);

  // Fills ProgramFile and DataFile; a bad command line ends the program through SyntaxError.
  void ParseCommandLine(std::string_view tail);

  // Shows "Correct Syntax is APPNAME [ProgramName] [DataFileName]" as one message line and ends.
  [[noreturn]] void SyntaxError();

 private:
  std::string ValidPathOrSyntaxError(const std::string& token);
  void ShowFileNotFound(std::string_view name);

  const program::BuildSettings& settings_;
  ProgramPaths& paths_;
  Paths& path_services_;
  cells::TextBuilder& text_;
  screen::MessageSink* messages_;
  EndProgram& end_;
  std::string own_executable_;
};

}  // namespace sheetrun::start
