#pragma once
// The open program file: the file whose program section runs (a runner's program file, or a
// stand-alone application's own executable), in one of its states: 0 not open, 1 open for
// reading, 2 open for update. Opening positions the file at its end and finds the program section.
#include <memory>
#include <string>
#include <string_view>

#include "host/DosFileSystem.h"
#include "program/CodecFile.h"
#include "program/OvrFault.h"
#include "program/OvrTrailer.h"
#include "start/OvrMessages.h"

namespace sheetrun::start {

enum class ProgramFileState : uint8_t { kClosed = 0, kReading = 1, kUpdate = 2 };

class ProgramFileAccess {
 public:
  ProgramFileAccess(host::DosFileSystem& files, OvrMessages& messages)
      : files_(files), messages_(messages) {}

  // Mode 0: for reading (update access with others denied writing when DOS allows it, else
  // read-only with nobody denied); mode 1: for update. On failure the reason is shown ("Can't
  // open file", "File seek error", message 105 or the file-error text), the file is closed and
  // the state is 0.
  bool Open(std::string_view path, int mode);
  void Close();
  // State 2, the program file's reservation: a file not yet open for update is closed and opened
  // again in mode 1. False after a shown failure, with the state 0.
  bool OpenForUpdate();

  ProgramFileState State() const { return state_; }
  bool IsOpen() const { return file_ != nullptr; }
  program::CodecFile& File() { return *file_; }
  const program::LocatedSection& Section() const { return section_; }
  // The program file's name stays after Close: it is still this run's program file, which only
  // the holder of its update open may erase or save over.
  const std::string& Path() const { return path_; }

  // Shows the message for a failed read of the named file.
  void Report(const program::OvrResult& result, std::string_view name);

  // Opens a file for reading only, positioned at its end (the runner's executable, for its menu
  // section). Null after a shown "Can't open file".
  std::unique_ptr<program::CodecFile> OpenForReading(std::string_view path);

 private:
  host::DosFileSystem& files_;
  OvrMessages& messages_;
  std::unique_ptr<program::CodecFile> file_;
  program::LocatedSection section_;
  std::string path_;
  ProgramFileState state_ = ProgramFileState::kClosed;
};

}  // namespace sheetrun::start
