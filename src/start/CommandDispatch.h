#pragma once
// CommandMenu, the dispatcher behind "/": it shows the command menus by their fixed numbers and
// acts on the ItemCode of the chosen item, so an application may rename, reorder or remove items
// without the dispatcher noticing. Where a command leads back to is decided by `choice`: a
// command leaves it 0 when the user escaped and above 0 when it ran.
//
// The commands of other parts are run by their Command through the command registry; the menu
// display, the questions and the settings the dispatcher changes itself are hooks, so that the
// wiring of a run decides what stands behind them.
#include <cstdint>
#include <functional>
#include <string>

#include "cells/CellTypes.h"
#include "commands/CommandRegistry.h"

namespace sheetrun::start {

using commands::Command;

// How File Get and File Combine put a file into the worksheet.
struct RetrieveRequest {
  bool combine = false;
  int16_t combine_mode = 0;  // -1 Sub, 1 Add, 0 Copy
  std::string range_name;    // Combine of one named range; empty for the whole file
};

struct CommandMenuHooks {
  // ShowMenu of the menu number: the ItemCode chosen, 0 for Esc, -1 for Ctrl+Break.
  std::function<int16_t(int menu_no)> show_menu;
  // A yes/no question by MsgNo: true for Yes.
  std::function<bool(int msg_no)> ask_yes_no;
  std::function<void(int msg_no)> show_message_no;
  std::function<void()> error_beep;
  std::function<void()> restore_panel;
  // The status line again: its ALL/BOTH and ADD/SUB show the modes as soon as they change.
  std::function<void()> redraw_status;
  std::function<void()> redraw;
  std::function<void()> end_program;  // does not return

  // Quit: the confirm-before-quit setting, and whether the worksheet changed since it was loaded
  // or saved (or was recalculated since it was saved).
  std::function<bool()> confirm_quit;
  std::function<bool()> worksheet_changed;

  // Settings of Worksheet Global.
  std::function<void(bool automatic)> set_recalc_automatic;
  // File Mode: the worksheet state keeps the choice, so that saved parameters carry it.
  std::function<void(int16_t mode)> set_save_mode;
  std::function<void()> recalc_if_automatic;
  std::function<void(bool on)> set_global_protection;
  // 0 No, 1 Yes, 2 Label with its label.
  std::function<void(int mode, const std::string& label)> set_zero_display;
  std::function<std::string()> zero_label;

  // A line of text by MsgNo with a default: false when escaped.
  std::function<bool(int msg_no, std::string& text)> prompt_text;
  // A range pointed by the user under MsgNo: false when escaped.
  std::function<bool(int msg_no, cells::CellRange& range)> point_range;
  std::function<void(int first_column, int last_column, bool hidden)> set_columns_hidden;
  // The current cell's display and the cell line, after a Range command ran.
  std::function<void()> refresh_current_cell;

  // File names: the prompt with a default extension and the file chooser; false when escaped or
  // left empty. The name comes back as the user gave it.
  std::function<bool(int msg_no, const std::string& extension, std::string& name)> prompt_file;
  std::function<std::string()> data_extension;
  // File Get or Combine of the file; true when it worked.
  std::function<bool(const std::string& name, const RetrieveRequest& request)> retrieve;
  std::function<void()> note_changed;  // the change state becomes 99
};

class CommandMenu {
 public:
  static constexpr int kMainMenu = 1;
  static constexpr int kNotImplementedMsg = 109;  // "Not currently implemented."
  static constexpr int kQuitMsg = 31;             // "Quit"
  static constexpr int kChangesNotSavedMsg = 30;  // "Changes not saved! End program anyway"

  explicit CommandMenu(const commands::CommandRegistry& registry, CommandMenuHooks hooks = {})
      : registry_(registry), hooks_(std::move(hooks)) {}
  CommandMenuHooks& Hooks() { return hooks_; }

  // The last ItemCode of the menus, or what a command left.
  int16_t choice = 0;
  // Set when File Retr opened another program file; the main loop then loads it.
  bool reload_request = false;
  int16_t slash_off = 0;     // {SLASHOFF}
  int16_t save_mode = 0;     // File Mode: 0 Input, 1 Both, -1 All
  int16_t combine_mode = 0;  // File Combine: 0 Copy, 1 Add, -1 Sub
  // Set by the graph dialogue while the graph is to be drawn.
  bool graph_view_request = false;

  // "/" in READY: the guard, then one command dialogue from the main menu down.
  void Open(bool macro_running, int16_t mode_word, bool input_mode);
  void Run();
  // A command of another part by the registry; the choice it leaves (0, after "Not currently
  // implemented.", when no part carries it).
  int16_t RunCommand(Command command, int code = 0);

 private:
  enum class Next { kMainMenu, kReturn };

  int16_t Show(int menu_no);
  // The rule after a command reached from the main menu: its menu again when escaped.
  Next AfterCommand() const { return choice == 0 ? Next::kMainMenu : Next::kReturn; }
  Next MainItem(int16_t code);
  void Quit();
  Next WorksheetMenu();
  // Each returns true when the dialogue is over (back to READY), false for its parent menu.
  bool GlobalMenu();
  bool RecalcMenu();
  bool ProtectMenu();
  bool DefaultMenu();
  bool ZeroMenu();
  bool ColumnMenu();
  Next RangeMenu();
  Next DataMenu();
  Next FileMenu();
  bool FileGet();
  bool FileCombine();
  bool Retrieve(int msg_no, const RetrieveRequest& request);
  void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }

  const commands::CommandRegistry& registry_;
  CommandMenuHooks hooks_;
};

}  // namespace sheetrun::start
