/*
 * Builds cell entry, pointer movement, range pointing, names, protection and the input and
 * drill-down modes, and joins them to the display, keys and recalculation of the run. The
 * constructor makes the connections between these parts, and Plug then offers them as registry
 * commands, READY hooks and the menu's range pointing. Commands that need a range call PointRange
 * and, when it returns true, read the current range from the store. Loading a program brings in
 * its counts and entry settings, and releasing it ends both restricted movement modes.
 */
#include "app/EntryModule.h"

#include "program/StateImage.h"

namespace sheetrun::app {

// The screen sides of entry and of the restricted movements, over the worksheet display.
class EntryModule::Screens : public entry::EntryScreen, public entry::ModeScreen {
 public:
  // Created while the module's later members are still unbuilt, so the constructor only keeps the
  // reference.
  explicit Screens(EntryModule& d) : d_(d) {}

  void ErrorBeep() override { d_.parts_.bell.ErrorBeep(); }
  void ShowMessageNo(int msg_no) override { d_.parts_.messages.ShowMessageNo(msg_no); }
  int ModeNo() const override { return d_.parts_.display.ModeNo(); }
  void SetMode(int mode_no) override { d_.parts_.display.DrawModeIndicator(mode_no); }
  // The column is not used: the whole row is redrawn, then the cell line, which may show the
  // changed cell.
  void RedrawCell(int column, int row) override {
    d_.parts_.display.RedrawRow(row);
    d_.parts_.display.DrawCellLine();
  }
  void RecalcIfAutomatic() override { d_.parts_.recalculation.RecalcIfAutomatic(); }
  uint16_t GlobalFormatA() const override {
    return d_.parts_.display.windows.Current().global_format_a;
  }
  // Goes through pointer_screen rather than straight to the display, the same path as the window
  // hook given to goto_input.
  void RedrawWindows() override { d_.pointer_screen.PointerMoved(true); }
  void FeedKey(screen::KeyCode key) override { d_.parts_.keys.PushBackKey(key, 1); }
  void ResetMovementArea() override { d_.ResetMovementAreas(); }

 private:
  EntryModule& d_;
};

// Several members are built from earlier ones, such as cell_entry from entry_store, line_editor,
// evaluator and screens_, so the header's order of declaration must keep each part ahead of its
// users. The lambdas passed along run later and read the module as it is then.
EntryModule::EntryModule(const EntryParts& parts)
    : parts_(parts),
      cells(parts.store, parts.builder),
      entry_store(cells, protection),
      evaluator(parts.text_evaluator, parts.builder, parts.format_settings),
      line_editor(parts.editor, parts.keys, parts.builder, parts.in_cell),
      screens_(std::make_unique<Screens>(*this)),
      cell_entry(entry_store, line_editor, evaluator, *screens_),
      pointer_cells(parts.store),
      pointer_screen(parts.display, parts.keys, parts.bell),
      pointer_keys(parts.keys),
      mover(parts.display.windows, parts.display.columns, pointer_cells, pointer_screen,
            pointer_keys),
      input(cells, parts.display.windows, parts.display.columns, *screens_),
      drill(cells, parts.addresses, parts.builder, parts.display.windows, parts.display.columns,
            *screens_),
      names(parts.store, parts.builder),
      list(parts.keys, parts.video, parts.builder, parts.bell),
      point_screen(parts.display, parts.video, parts.keys, parts.bell, parts.prompts, parts.area,
                   parts.editor, parts.messages, list, parts.builder,
                   [this] {
                     std::vector<std::string> out;
                     // Names are numbered from 1, and the list is built anew at each call, so it
                     // follows names added or deleted meanwhile. With a name_count of 0 it is
                     // empty.
                     for (int row = 1; row <= names.name_count; ++row) {
                       out.push_back(names.NameAt(row));
                     }
                     return out;
                   }),
      pointer(mover, parts.display.windows, parts.display.columns, parts.store, parts.addresses,
              parts.builder, point_screen),
      command_screen{
          parts.prompts,
          parts.area,
          list,
          parts.messages,
          parts.bell,
          parts.builder,
          [this](int msg_no, const cells::CellRange* start) { return PointRange(msg_no, start); },
          [this](int menu_no) {
            // The menu number must be set before ShowMenu, which takes no argument; the choice is
            // then read from menu_choice. DataModule's screen treats a negative choice as a break.
            parts_.menus.current_menu_no = static_cast<int16_t>(menu_no);
            parts_.menus.ShowMenu();
            return static_cast<int>(parts_.menus.menu_choice);
          }},
      name_menu(names, parts.store, parts.addresses, command_screen),
      protect(entry_store),
      goto_input(parts.store, parts.display.windows, parts.display.columns, mover, input,
                 command_screen,
                 commands::WindowHooks{[this] { return parts_.keys.Macro().MacroLevel() > 0; },
                                       [this] { parts_.display.ShowCellPointer(); },
                                       [this] { pointer_screen.PointerMoved(true); }, nullptr}) {
  // The body makes the connections that need finished members: names for address lookup, shared
  // protection and security flags, and the macro side of the keys.
  parts.addresses.SetNameLookup(&names);
  protection.ShareGlobalProtection(parts.format_settings.global_protection);
  protection.ShareSecurityFlags(parts.display.columns.security_flags);
  protection.SetMacroSide(&parts.keys.Macro());
  // Ties entry_store's change notes to recalculation, so the code that changes cells through it
  // need not call NoteChangedCell itself.
  entry_store.SetChangeNote(
      [this](int column, int row) { parts_.recalculation.NoteChangedCell(column, row); });
  // Input and drill-down are both added to the mover as restricted movements, which is how
  // PointerKey can serve them with the same Move call as plain READY.
  mover.AddRestricted(&input);
  mover.AddRestricted(&drill);
  drill.SetAreaSource([this] { return mover.Area(); });
  ResetMovementAreas();
}

// Placed here because deleting screens_ needs the full definition of Screens, which the header
// does not have.
EntryModule::~EntryModule() = default;

void EntryModule::Plug(RunPlugs& plugs) {
  using commands::Command;
  // Turns a bool into the registry's result, 1 for done and 0 for not done. The handlers capture
  // it by value, as this local is gone when they run.
  const auto ran = [](bool done) { return static_cast<int16_t>(done ? 1 : 0); };
  plugs.registry.Register(Command::kRangeInput, [this, ran](int) { return ran(RangeInput()); });
  plugs.registry.Register(Command::kRangeName, [this, ran](int) { return ran(RangeNameMenu()); });
  plugs.registry.Register(Command::kProtectRange, [this, ran](int) {
    return ran(ProtectCommand(commands::ProtectMode::kProtect));
  });
  plugs.registry.Register(Command::kUnprotectRange, [this, ran](int) {
    return ran(ProtectCommand(commands::ProtectMode::kUnprotect));
  });

  input_range_ = plugs.references.Add(input.input_range);
  drill_table_ = plugs.references.Add(drill.table);

  start::ReadyHooks& h = plugs.ready;
  h.enter_cell = [this](uint8_t c) {
    TypeIntoCell(c);
    parts_.display.ShowCellPointer();
  };
  h.edit_cell = [this] {
    EditCell();
    parts_.display.ShowCellPointer();
  };
  h.input_mode_active = [this] { return input.Active(); };
  h.end_input_mode = [this](bool by_escape) { LeaveInputMode(by_escape); };
  // The active test comes first, so outside drill-down the cell under the pointer is not looked
  // up.
  h.on_drill_down_cell = [this] { return drill.Active() && OnDrillDownCell(); };
  h.start_drill_down_macro = [this] { StartDrillDownMacro(); };
  h.go_to = [this] { GotoCell(); };
  h.move_pointer = [this](screen::KeyCode code) { return PointerKey(code); };
  plugs.menu.point_range = [this](int msg_no, cells::CellRange& range) {
    // The range is filled in only when pointing succeeds; after a cancel the menu's own value
    // stays.
    if (!PointRange(msg_no)) return false;
    range = parts_.store.CurrentRange();
    return true;
  };
}

void EntryModule::OnProgramLoaded(const start::LoadedProgram& loaded) {
  namespace so = program::settings_offset;
  namespace st = program::state_offset;
  // The counts come from the loaded state and must be set before the names are used: the name list
  // above runs up to name_count.
  names.name_count = loaded.state.Word(st::kNameCount);
  names.graph_count = loaded.state.Word(st::kGraphCount);
  cell_entry.settings.in_cell_editing = loaded.settings.Flag(so::kInCellEditing);
  cell_entry.settings.currency_symbol = parts_.format_settings.currency_symbol;
}

void EntryModule::OnWindowsLoaded(const start::LoadedProgram& loaded) {
  ResetMovementAreas();
  // Reads back the word that EditModule writes when the default label prefix changes, so a changed
  // prefix is kept with the program's state.
  cell_entry.SetDefaultLabelPrefix(
      static_cast<char>(loaded.state.Word(program::state_offset::kDefaultLabelPrefix)));
}

void EntryModule::OnProgramReleased() {
  // The restricted movements of the old program end with it.
  if (input.Active()) LeaveInputMode(true);
  // Both calls are made whether or not drill-down is active, because a table can be left over
  // after its mode has ended. Input mode, by contrast, is left only if active.
  drill.EndMode();
  drill.ClearTable();
}

// Starts an entry at the pointer with character as its first input; EditCell below opens the
// existing contents instead. Neither redraws the pointer: the callers do that afterwards with
// ShowCellPointer.
bool EntryModule::TypeIntoCell(uint8_t character) {
  const screen::CellPosition p = parts_.display.windows.pointer;
  return cell_entry.EnterCell(p.column, p.row, entry::entry_start::kTyped, character);
}

bool EntryModule::EditCell() {
  const screen::CellPosition p = parts_.display.windows.pointer;
  return cell_entry.EnterCell(p.column, p.row, entry::entry_start::kEdit);
}

// Returns true if the key was used up here and false if the caller still has to deal with it.
// Ctrl+Break with drill-down active goes to the mover and gives true; with neither mode active it
// gives false and nothing moves.
bool EntryModule::PointerKey(screen::KeyCode key) {
  // Ctrl+Break ends the input mode and drill-down; in plain READY it is no pointer key.
  const bool ends_mode = key == screen::key::kBreak && (input.Active() || drill.Active());
  if (!screen::key::IsPointerKey(key) && !ends_mode) return false;
  mover.Move(key);
  return true;
}

bool EntryModule::OnDrillDownCell() {
  const screen::CellPosition p = parts_.display.windows.pointer;
  return drill.IsDrillDownCell(p.column, p.row);
}

bool EntryModule::StartDrillDownMacro() {
  const screen::CellPosition p = parts_.display.windows.pointer;
  return drill.StartMacro(p.column, p.row);
}

// A null start offers no range. The message number is set on each call, since pointer keeps it
// between calls. On true the result is the store's current range, to be read before other code
// sets a new one.
bool EntryModule::PointRange(int msg_no, const cells::CellRange* start) {
  if (start != nullptr) pointer.OfferRange(*start);
  pointer.prompt_msg_no = static_cast<int16_t>(msg_no);
  return pointer.PointRange();
}

// Returns false only when pointing was cancelled. A refusal because of secured cells still gives
// true, and the user learns of it from the message.
bool EntryModule::ProtectCommand(commands::ProtectMode mode) {
  const int msg = mode == commands::ProtectMode::kProtect ? 250 : 251;
  if (!PointRange(msg)) return false;
  const commands::PrepareResult r = protect.ProtectRange(mode, parts_.store.CurrentRange());
  // Windows are numbered from 1. All of them are redrawn, since the range may show in more than
  // one, and the pointer is drawn last so that the windows do not cover it.
  for (int n = 1; n <= parts_.display.windows.window_count; ++n) {
    parts_.display.DrawWindow(parts_.display.windows.Window(n));
  }
  parts_.display.ShowCellPointer();
  // Shown after the redraw, so that the redrawing does not wipe out the message.
  if (r.refused) parts_.messages.ShowMessageNo(entry::kMsgSecuredCell);
  return true;
}

}  // namespace sheetrun::app
