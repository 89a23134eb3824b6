#pragma once
// The start of a run, in its fixed order: the entry (RUN) seeds the random generator from the
// time of day and hands the command tail to the main routine; the main routine runs INIT and then
// the main loop. INIT installs the critical-error and Ctrl+Break handlers, detects the keyboard,
// reads VMPATH, sizes memory, detects the display, prepares the formula tables, reads the start
// directory, parses the command line and opens the program file.
//
// The steps that belong to other subsystems are hooks, set by the wiring of a run; a hook that is
// not set is skipped. The run ends only through EndProgram, that is by ProgramEnd.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cells/TextBuilder.h"
#include "host/Clock.h"
#include "host/DosFileSystem.h"
#include "host/Environment.h"
#include "screen/MessageSink.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "start/CommandLine.h"
#include "start/CriticalErrors.h"
#include "start/EndProgram.h"
#include "start/Paths.h"
#include "start/ProgramPaths.h"

namespace sheetrun::start {

// The memory the run may use, from the host options (nothing: the defaults of the memory layer).
struct MemoryBudget {
  std::optional<int> conventional_kb;
  std::optional<int> ems_kb;
};

struct StartUpHooks {
  std::function<void(uint32_t seed)> seed_random;        // @RAND's generator
  std::function<void()> detect_enhanced_keyboard;        // the keyboard layer
  std::function<void(const MemoryBudget&)> size_memory;  // the memory layer's budgets
  std::function<void()> prepare_formula_tables;          // the formula engine
  // Opens ProgramFile for reading at its program section; false when it failed, after the
  // reason was shown.
  std::function<bool()> open_program_file;
  // The main loop; it never returns in practice. Without one the run ends after start-up.
  std::function<void()> main_loop;
};

struct StartUpServices {
  host::DosFileSystem& files;
  host::Environment& environment;
  host::Clock& clock;
  screen::Video& video;
  screen::VideoServices& video_services;
  cells::TextBuilder& text;
  CriticalErrors& critical_errors;
  Paths& paths;
  CommandLine& command_line;
  EndProgram& end;
};

class StartUp {
 public:
  static constexpr const char* kSource = "INIT";
  static constexpr int kStartDirectoryLine = 102;
  static constexpr int kUnexpectedError = 32;  // ErrNo "Unexpected error"
  // The DOS buffer the command tail is copied into holds 143 characters and the terminator.
  static constexpr size_t kCommandTailLimit = 143;

  StartUp(StartUpServices services, ProgramPaths& paths, screen::MessageSink& messages,
          StartUpHooks hooks = {});

  void SetMessageDisplay(screen::MessageSink& messages) { messages_ = &messages; }
  StartUpHooks& Hooks() { return hooks_; }

  // What the memory sizing hands to the memory layer.
  MemoryBudget memory_budget;

  // The entry: seeds the random generator and runs the main routine; it ends by ProgramEnd.
  [[noreturn]] void Run(std::string_view command_tail);
  // The main routine.
  [[noreturn]] void Main(std::string_view command_tail);
  void Init(std::string_view command_tail);

  // The seed of the random generator for a time of day: hundredths of a second since midnight.
  static uint32_t SeedOfTime(const host::DateTime& now);

  // Shows "Unexpected error: SOURCE LINE" (or another ErrNo's text) and ends the program.
  [[noreturn]] void ReportInternalError(int err_no, std::string_view source, int line);

 private:
  void ReadStartDirectory();

  StartUpServices services_;
  ProgramPaths& paths_;
  screen::MessageSink* messages_;
  StartUpHooks hooks_;
};

}  // namespace sheetrun::start
