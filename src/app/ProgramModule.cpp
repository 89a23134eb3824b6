/*
 * Ties the program file to the run's screen, keys, files and formula engine, almost wholly through
 * callbacks. The constructor and Plug only store them; the work happens later, when the READY
 * loop, the program loader or the retrieve command calls back. LoadFormulas then reads the
 * formulas and state words from the shared LoadedProgram, so these must be filled before its hook
 * is called. A formula set, link table or start cell that does not fit is reported on the program
 * file and ends the run.
 */
#include "app/ProgramModule.h"

#include <algorithm>
#include <span>
#include <vector>

#include "program/ProgramSection.h"
#include "start/ProgramScreen.h"

namespace sheetrun::app {

namespace st = program::state_offset;

// Members are built in the order the class declares them: p_ comes first because the others read
// it, and program_messages_ precedes parameter_saver_, which is given it.
ProgramModule::ProgramModule(const ProgramParts& parts)
    : p_(parts),
      program_messages_(p_.run.text, p_.run.video, p_.messages, p_.display),
      parameters_(p_.store, p_.loaded),
      parameter_saver_(p_.run.host.Files(), p_.run.program_file, program_messages_),
      retrieve_program_(p_.run.program_file, p_.run.paths, p_.run.build.runner_mode) {
  // This callback and the hooks below capture this, so the module has to stay alive and in place
  // for as long as they can be called.
  p_.files.SetSaveParameters([this] { parameter_saver_.SaveParameters(parameters_); });
  start::RetrieveProgramHooks& r = retrieve_program_.Hooks();
  r.choose_file = [this](int msg_no, const std::string& name, const std::string& extension) {
    return p_.files.ChooseFile(msg_no, name, extension);
  };
  r.exists = [this](const std::string& name) {
    std::vector<host::DirectoryEntry> found;
    // The name counts as existing once the search has put at least one entry in found.
    p_.run.host.Files().FindFiles(name, 0, found);
    return !found.empty();
  };
  r.show_error = [this](int err_no, const std::string& name) { p_.files.ShowError(err_no, name); };
  r.show_message_no = [this](int msg_no) { p_.messages.ShowMessageNo(msg_no); };
  r.release_worksheet = [this] { p_.release_worksheet(); };
}

void ProgramModule::Plug(RunPlugs& plugs) {
  plugs.registry.Register(commands::Command::kRetrieveProgram,
                          [this](int) { return retrieve_program_.Run(); });
  plugs.ready.load_program = [this] {
    // The build's name, mode and executable path are set first, so that LoadProgram runs with
    // them.
    p_.loader.SetBuild(p_.run.build.app_name, p_.run.build.runner_mode, p_.own_executable);
    p_.loader.LoadProgram();
  };

  start::LoadHooks& h = plugs.load;
  h.apply_display_settings = [this](const program::SettingsBlock& settings, bool keep_detected) {
    start::ApplyDisplaySettings(p_.run.video, settings, keep_detected);
  };
  h.show_start_screen = [this](const std::array<std::string, program::kStartScreenLines>& lines) {
    // Cleared before anything is drawn, because a worksheet from an earlier load may have left it
    // set.
    p_.inputs.worksheet_loaded = false;
    start::ShowStartScreen(p_.run.video, p_.run.text, lines, p_.prompts.MessageText(kNoticeMsg));
    p_.run.video.Flush();
  };
  h.show_loading_message = [this](int column, int row) {
    start::ShowLoadingMessage(p_.run.video, p_.run.text, column, row,
                              p_.prompts.MessageText(kLoadingMsg));
    p_.run.video.Flush();
  };
  // The list handed to the hook is not used: LoadFormulas takes the formulas from p_.loaded.
  h.load_formulas = [this](const std::vector<program::StoredFormula>&) { LoadFormulas(); };
  h.full_path_check = [this](std::string_view name) {
    return p_.run.path_services.FullPathCheck(name);
  };
  h.opening_pause = [this](int column, int row, int width) { OpeningPause(column, row, width); };
  h.internal_error = [this](int line) {
    p_.run.start_up.ReportInternalError(kUnexpectedError, start::ProgramLoader::kSource, line);
  };
  h.end_program = [this](int exit_code) { p_.run.end.End(exit_code); };
}

// The spans point into the bytes held by p_.loaded, so those vectors must not change while the
// engine reads them.
void ProgramModule::LoadFormulas() {
  std::vector<formula::LoadedFormula> formulas;
  formulas.reserve(p_.loaded.formulas.size());
  for (const program::StoredFormula& f : p_.loaded.formulas)
    formulas.push_back({f.column, f.row, std::span<const uint8_t>(f.bytes)});
  // The checks stop at the first failure, so the start cell is set only after the formulas and the
  // links were accepted.
  if (!p_.engine.LoadFormulas(formulas) ||
      !p_.files.LoadLinkTable(p_.loaded.state.Word(st::kFileLinkCount)) ||
      !LoadAlwaysComputeCell()) {
    // The code, the link entries or the always-computed cell do not belong to the cells they
    // were stored with: the file is not what it says.
    p_.run.program_file.Report(program::OvrResult::Improper(), p_.run.program_file.Path());
    p_.run.end.End(start::kFailed);
  }
}

bool ProgramModule::LoadAlwaysComputeCell() {
  const int column = p_.loaded.state.Word(st::kAlwaysComputeColumn);
  const int row = p_.loaded.state.Word(st::kAlwaysComputeRow);
  // The cell must be one whose formula came with the program: only that has a code position.
  const bool named = row != 0;
  const bool found =
      std::any_of(p_.loaded.formulas.begin(), p_.loaded.formulas.end(), [&](const auto& f) {
        // The state's column counts from 1 while a stored formula's column carries
        // kFormulaColumnBase on top, so the base is added before comparing.
        return f.column == column + cells::kFormulaColumnBase && f.row == row;
      });
  // Row 0 means no cell is named; the column is then not checked and row 0 is passed on.
  if (named && (column < 1 || column > 256 || !found)) return false;
  p_.engine.Recalc().SetAlwaysComputeCell(column, named ? row : 0);
  return true;
}

void ProgramModule::OpeningPause(int column, int row, int area_width) {
  // With row 0 nothing is shown and no beep sounds, but the key is still awaited.
  if (row != 0) {
    p_.run.text.PushEmptyText();
    p_.run.text.AppendMessage(kPressAnyKeyMsg);
    const int length = static_cast<int>(p_.run.text.TopText().size());
    const int width = area_width > 0 ? area_width : 80;
    // Moves the text left so that it ends at the area's edge: 28 characters at column 60 of 80
    // would end at 87, so they start at 53. A text wider than the area gives a column below 1,
    // which is raised to 1 below.
    if (column + length - 1 > width) column = width - length + 1;
    p_.run.video.state.row = static_cast<int16_t>(row);
    p_.run.video.state.column = static_cast<int16_t>(column < 1 ? 1 : column);
    p_.run.video.state.attribute = p_.run.video.colours[screen::kErrorMessage];
    p_.run.video.PutText();
    p_.run.bell.ErrorBeep();
  }
  p_.run.keys.GetKey();
  p_.run.video_services.PollBreak();
  // Cleared after the poll, so that a Break noted during the pause does not carry over into what
  // runs next.
  p_.run.video_services.break_flag = 0;
}

}  // namespace sheetrun::app
