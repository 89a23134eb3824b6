#pragma once
// What the macro interpreter works with: the parts of the run below it, handed over when a run is
// wired, and the hooks for routines that other parts of the program carry. A hook that is not set
// makes its command say "Not currently implemented.".
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "commands/CommandRegistry.h"
#include "commands/RangeNames.h"
#include "entry/DrillDown.h"
#include "entry/InputMode.h"
#include "entry/StoreEntry.h"
#include "formula/Recalculation.h"
#include "formula/TextEvaluator.h"
#include "host/Clock.h"
#include "host/Speaker.h"
#include "program/SettingsBlock.h"
#include "screen/DisplayCellSource.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputBell.h"
#include "screen/LineEditor.h"
#include "screen/Menu.h"
#include "screen/MenuSource.h"
#include "screen/MessageDisplay.h"
#include "screen/MovePointer.h"
#include "screen/Prompt.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "screen/WorksheetDisplay.h"
#include "start/CommandDispatch.h"
#include "start/FileOpen.h"
#include "start/ProgramFileAccess.h"

namespace sheetrun::macro {

struct MacroParts {
  cells::CellStore& store;
  cells::TextBuilder& builder;
  cells::CellAddressReader& addresses;
  commands::RangeNames& names;
  commands::CommandRegistry& registry;
  formula::TextEvaluator& typed;
  formula::Recalculation& recalculation;
  entry::EntryStore& entries;
  entry::InputMode& input;
  entry::DrillDown& drill;
  screen::KeyInput& keys;
  screen::VideoServices& services;
  screen::SpeakerBell& bell;
  host::Speaker& speaker;
  host::Clock& clock;
  screen::Video& video;
  screen::WorksheetDisplay& display;
  screen::DisplayCellSource& display_cells;
  screen::Prompts& prompts;
  screen::LineEditor& editor;
  screen::Menus& menus;
  const screen::MenuSource& menu_source;
  screen::MessageDisplay& messages;
  screen::MovePointer& mover;
  start::CommandMenu& command_menu;
  start::FileOpener& opener;
  host::DosFileSystem& files;
  program::SettingsBlock& settings;
  start::ProgramFileAccess& program_file;
  bool runner_mode = true;
};

// Routines of other parts, by what they do.
struct MacroHooks {
  // {BLANK}: the one cell-erase routine of the range commands; false when nothing was erased
  // (the routine showed why).
  std::function<bool(const cells::CellRange& range)> erase_range;
  // {SYSTEM text}: the shell of the system-shell command runs the one command `$SHELL -c TEXT`;
  // its exit status, or -1 when the shell could not be started (it has said so).
  std::function<int(const std::string& command)> run_shell_command;
  // {GETFILE}: the file chooser of the file commands over a directory, for one extension; the
  // full path chosen, empty when nothing was chosen.
  std::function<std::string(int msg_no, std::string_view directory, std::string_view extension)>
      choose_file;
  // Run Macro: the name chooser over the range names (message 6), nothing when cancelled; and,
  // without names, range pointing for the macro's first cell.
  std::function<std::optional<std::string>(int msg_no)> choose_name;
  std::function<std::optional<cells::CellRange>(int msg_no)> point_range;
  // {GRAPHON}: the named graph (when one is given) becomes the current graph, and unless not to be
  // displayed it is drawn and stays up while the macro goes on; false for a name that is no
  // named graph (nothing changed).
  std::function<bool(const std::optional<std::string>& name, bool display)> show_graph;
  // A graph shown by {GRAPHON} goes ({GRAPHOFF}, a macro menu, {INDICATE}, a prompt, the end of
  // the macro).
  std::function<void()> remove_graph;
};

}  // namespace sheetrun::macro
