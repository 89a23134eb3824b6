#pragma once
// File Retr: another program instead of this one. In runner mode the new program file is opened
// and the main loop loads it in place of the old one; the old one stays when the new one cannot
// be opened. A stand-alone application would be replaced by another executable, which this run
// time does not do: it says so.
#include <cstdint>
#include <functional>
#include <string>

#include "start/ProgramFileAccess.h"
#include "start/ProgramPaths.h"

namespace sheetrun::start {

struct RetrieveProgramHooks {
  // MsgNo 241 with a default name and extension, through the file chooser: the full path, empty
  // when escaped.
  std::function<std::string(int msg_no, const std::string& default_name,
                            const std::string& extension)>
      choose_file;
  std::function<bool(const std::string& path)> exists;
  // An error text with ": " and the name.
  std::function<void(int err_no, const std::string& name)> show_error;
  std::function<void(int msg_no)> show_message_no;
  // The data file's reservation goes and the worksheet's memory is given back.
  std::function<void()> release_worksheet;
};

class RetrieveProgram {
 public:
  static constexpr int kPromptMsg = 241;    // "Enter Name of Program to Retrieve"
  static constexpr int kFileNotFound = 15;  // ErrNo "File not found"
  static constexpr int kBadFileName = 16;   // ErrNo "Bad file name"

  RetrieveProgram(ProgramFileAccess& program, ProgramPaths& paths, bool runner_mode,
                  RetrieveProgramHooks hooks = {})
      : program_(program), paths_(paths), runner_mode_(runner_mode), hooks_(std::move(hooks)) {}

  RetrieveProgramHooks& Hooks() { return hooks_; }

  // 1 when another program file is open and the main loop is to load it; 0 when escaped.
  int16_t Run();

 private:
  ProgramFileAccess& program_;
  ProgramPaths& paths_;
  bool runner_mode_;
  RetrieveProgramHooks hooks_;
};

}  // namespace sheetrun::start
