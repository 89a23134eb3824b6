#pragma once
// One run of the program: the host and every subsystem, each built once here and handed the
// references it needs. Nothing of a run lives outside this object, so a test can build a fresh
// Runtime over an in-memory host and run it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/HeadlessKeyboard.h"
#include "app/HostOptions.h"
#include "app/KeyScript.h"
#include "app/OvrMessageLine.h"
#include "app/ScreenDump.h"
#include "app/Session.h"
#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/Host.h"
#include "program/BuildSettings.h"
#include "program/ErrorTextTable.h"
#include "program/MessageTable.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputBell.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "start/CommandLine.h"
#include "start/CriticalErrors.h"
#include "start/EndProgram.h"
#include "start/FileErrorText.h"
#include "start/FileOpen.h"
#include "start/KeyInputEnd.h"
#include "start/Paths.h"
#include "start/ProgramFileAccess.h"
#include "start/ProgramPaths.h"
#include "start/RandomGenerator.h"
#include "start/StartUp.h"
#include "start/StartupMessages.h"

namespace sheetrun::host {
class MemoryHost;
}

namespace sheetrun::app {

class Runtime {
 public:
  // A headless run passes its MemoryHost as `memory_host` too (the same object as `host`), so
  // that the scripted keys reach its keyboard; the keys are typed before the run starts.
  Runtime(std::unique_ptr<host::Host> host, host::MemoryHost* memory_host,
          const HostOptions& options, const program::BuildSettings& settings,
          const std::vector<ScriptedKey>& keys = {});
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Where the host says this executable is (a DOS path): a stand-alone application's program data.
  void SetOwnExecutable(std::string path) {
    session_->SetOwnExecutable(path);
    command_line_.SetOwnExecutable(std::move(path));
  }

  // Runs the program on a DOS command tail; the exit code.
  int Run(std::string_view command_tail);

  // The screen when the program ended (taken as EndProgram began), or the screen as it is now
  // when the run has not ended.
  ScreenDump FinalScreen() const;
  // The cells for --cells-out (those of --cells-range); the cell store's wiring provides the
  // writer.
  void WriteCells(std::ostream& out) const;

  host::Host& Host() { return *host_; }
  const program::MessageTable& Messages() const { return message_table_; }
  // The keyboard the key layer reads: the scripted one of a headless run, else the host's.
  host::Keyboard& Keyboard();
  const start::ProgramPaths& Paths() const { return paths_; }
  start::StartUp& StartUp() { return start_up_; }
  start::EndProgram& End() { return end_; }
  std::optional<uint32_t> RandomSeed() const { return random_seed_; }
  start::RandomGenerator& Random() { return random_; }
  start::ProgramFileAccess& ProgramFile() { return program_file_; }
  screen::KeyInput& Keys() { return key_input_; }
  // Why a run that failed ended: the last message the worksheet showed, or before it existed the
  // first that start-up showed; blanks at its end taken off.
  std::string FailureText() const;
  // The worksheet side: what start-up hands over to.
  app::Session& Worksheet() { return *session_; }

 private:
  std::unique_ptr<host::Host> host_;
  HostOptions options_;
  program::BuildSettings settings_;
  program::MessageTable message_table_;
  program::ErrorTextTable error_texts_;
  cells::ValueStack stack_;
  cells::TextBuilder text_;
  screen::Video video_;
  screen::VideoServices video_services_;
  start::StartupMessages startup_messages_;
  start::CriticalErrors critical_errors_;
  start::FileErrors file_errors_;
  start::FileOpener opener_;
  start::ProgramPaths paths_;
  start::Paths path_services_;
  start::EndProgram end_;
  start::CommandLine command_line_;
  app::OvrMessageLine ovr_messages_;
  start::ProgramFileAccess program_file_;
  start::RandomGenerator random_;
  std::unique_ptr<HeadlessKeyboard> headless_keyboard_;
  screen::SpeakerBell bell_;
  screen::KeyInput key_input_;
  start::EndProgramWhenKeysRunOut keys_ran_out_;
  start::StartUp start_up_;
  std::unique_ptr<Session> session_;
  std::optional<ScreenDump> final_screen_;
  std::optional<uint32_t> random_seed_;
};

}  // namespace sheetrun::app
