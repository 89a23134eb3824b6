#pragma once
// LoadProgram (VUIINI2): turns the opened program file into a running application. It starts the
// cell store, reads the settings, shows the start screen, reads the state, the menus, the cells
// and the formulas, settles the data file and the working directory, and hands over to the help
// file, the data file, the display and the start-up macros.
//
// The steps that belong to other subsystems are hooks set by the wiring of a run; a hook that is
// not set is skipped (a missing data-file loader leaves an empty worksheet). Every failure the
// loader cannot recover from is shown and ends the program through end_program.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "cells/CellStore.h"
#include "start/EndProgram.h"
#include "start/LoadedProgram.h"
#include "start/ProgramFileAccess.h"
#include "start/ProgramPaths.h"

namespace sheetrun::start {

// The menu text store of the menus: OpenMenuTextStore, StoreMenuText per available item,
// CloseMenuTextStore, in that order.
class MenuTextSink {
 public:
  virtual ~MenuTextSink() = default;
  virtual void OpenMenuTextStore() = 0;
  virtual void StoreMenuText(int item, std::string_view text) = 0;
  virtual void CloseMenuTextStore() = 0;
};

struct LoadHooks {
  // Loading begins: what the run offers for a whole worksheet is withdrawn until it is one.
  std::function<void()> starting;
  // After the settings are read: the display flags (the stored ones, or the detected ones kept
  // when all five stored flags are 0), the colour table, the screen rows and the cursor shape.
  std::function<void(const program::SettingsBlock& settings, bool keep_detected)>
      apply_display_settings;
  // The start screen: clear the screen and draw its 25 lines.
  std::function<void(const std::array<std::string, program::kStartScreenLines>& lines)>
      show_start_screen;
  // Message 123 at a column 1..80 and row 1..25, in colour slot 18.
  std::function<void(int column, int row)> show_loading_message;
  MenuTextSink* menu_texts = nullptr;
  // Once the cells are in the store: the formula records for the formula engine; then the
  // run-time state of the other parts from the settings and state (macro level and
  // temporary-string level 0 among them).
  std::function<void(const std::vector<program::StoredFormula>& formulas)> load_formulas;
  std::function<void()> reset_run_state;
  // The windows and columns as the state stores them, the pointer at the first cell.
  std::function<void()> reset_windows;
  // Settling the data file's name: the full-path check of start-up (nothing after its message
  // when refused), and the exit action that returns to the start directory.
  std::function<std::optional<std::string>(std::string_view name)> full_path_check;
  std::function<void()> register_return_to_start;
  // The opening pause of a program that asks for one: message 39 at the stored place (when its
  // row is not 0) with the bell, a key, and a Ctrl+Break so far forgotten.
  std::function<void(int column, int row, int area_width)> opening_pause;
  // The help file the settings name.
  std::function<void(const std::string& help_file)> open_help_file;
  // The data file: retrieved, true when it loaded. The message 124 prompt answers the next name
  // (empty: the program ends); then the links are refreshed.
  std::function<bool(const std::string& data_file)> load_data_file;
  std::function<std::string(const std::string& extension)> ask_data_file_name;
  std::function<void()> refresh_links;
  // The worksheet on the screen, then the start-up macros.
  std::function<void()> redraw;
  std::function<void()> start_macros;
  // The internal-error report ("Unexpected error: VUIINI2 645") and the orderly end; neither
  // returns.
  std::function<void(int line)> internal_error;
  std::function<void(int exit_code)> end_program;
};

class ProgramLoader {
 public:
  static constexpr const char* kSource = "VUIINI2";
  static constexpr int kPathLine = 645;
  static constexpr int kDirectoryLine = 654;

  ProgramLoader(cells::CellStore& store, ProgramFileAccess& program, host::DosFileSystem& files,
                ProgramPaths& paths, LoadedProgram& loaded, LoadHooks hooks = {})
      : store_(store),
        program_(program),
        files_(files),
        paths_(paths),
        loaded_(loaded),
        hooks_(std::move(hooks)) {}

  LoadHooks& Hooks() { return hooks_; }
  // The build settings: stand-alone applications read their menus from their own file, runners
  // from the executable (`own_executable`), never from a file that only has its name.
  void SetBuild(std::string app_name, bool runner_mode, std::string own_executable) {
    app_name_ = std::move(app_name);
    runner_mode_ = runner_mode;
    own_executable_ = std::move(own_executable);
  }

  void LoadProgram();

  // The data file's name before its checks: the given one with the extension added,
  // or the program file's (runner) or AppName's (stand-alone) with it.
  static std::string SettleDataFileName(std::string_view data_file, std::string_view program_file,
                                        std::string_view app_name, bool runner_mode,
                                        std::string_view extension);
  // The directory part of a full path as the working directory: the root when it has none, a
  // trailing backslash removed unless the path is 3 characters or fewer.
  static std::string DirectoryOf(std::string_view path);

 private:
  // Every end of loading but the user's empty answer to the data-file prompt is a failed start.
  [[noreturn]] void End(int exit_code = kFailed);
  [[noreturn]] void Fail(const program::OvrResult& result, std::string_view name);
  void ReadMenus();
  void SettleDataFile();
  void LoadDataFile();

  cells::CellStore& store_;
  ProgramFileAccess& program_;
  host::DosFileSystem& files_;
  ProgramPaths& paths_;
  LoadedProgram& loaded_;
  LoadHooks hooks_;
  std::string app_name_ = "SHEETRUN";
  bool runner_mode_ = true;
  std::string own_executable_;
};

}  // namespace sheetrun::start
