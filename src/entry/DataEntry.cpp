/*
 * Builds the objects for cell entry, pointer movement, input mode, drill-down, range pointing and
 * commands over one set of parts, and passes requests on to them. The constructor connects them
 * through references and callbacks, so they work on the same store, windows and keys. Screens is
 * the adapter through which entry and the restricted modes reach the display, bell and messages.
 * Entry and drill-down requests take their cell from the shared window pointer.
 */
#include "entry/DataEntry.h"

namespace sheetrun::entry {

// The screen sides of entry and of the restricted movements, over the worksheet display.
class DataEntry::Screens : public EntryScreen, public ModeScreen {
 public:
  explicit Screens(DataEntry& d) : d_(d) {}

  void ErrorBeep() override { d_.parts_.bell.ErrorBeep(); }
  void ShowMessageNo(int msg_no) override { d_.parts_.messages.ShowMessageNo(msg_no); }
  int ModeNo() const override { return d_.parts_.display.ModeNo(); }
  void SetMode(int mode_no) override { d_.parts_.display.DrawModeIndicator(mode_no); }
  void RedrawCell(int column, int row) override {
    d_.parts_.display.RedrawRow(row);
    d_.parts_.display.DrawCellLine();
  }
  void RecalcIfAutomatic() override { d_.parts_.recalculation.RecalcIfAutomatic(); }
  uint16_t GlobalFormatA() const override {
    return d_.parts_.display.windows.Current().global_format_a;
  }
  // Goes through pointer_screen, a member of the owner, and so may only be called once the owner
  // is fully built.
  void RedrawWindows() override { d_.pointer_screen.PointerMoved(true); }
  void FeedKey(screen::KeyCode key) override { d_.parts_.keys.PushBackKey(key, 1); }
  void ResetMovementArea() override { d_.ResetMovementAreas(); }

 private:
  DataEntry& d_;
};

// Members are built in the order the class declares them, not in the order of this list. screens_
// must be declared before cell_entry, input and drill, which dereference it here. Screens itself
// only stores the reference to the unfinished object, so it can be built before the members it
// later uses.
DataEntry::DataEntry(const DataEntryParts& parts)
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
                     // The names are collected anew at each call, so the list follows later
                     // changes to them. Their numbers run from 1 to name_count.
                     std::vector<std::string> out;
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
            // The menu number must be set before ShowMenu, and the choice is read only after it
            // returns.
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
  // The links from here on hand out members or call into them, so they belong in the body, where
  // all members exist.
  parts.addresses.SetNameLookup(&names);
  protection.ShareGlobalProtection(parts.format_settings.global_protection);
  protection.ShareSecurityFlags(parts.display.columns.security_flags);
  protection.SetMacroSide(&parts.keys.Macro());
  // Connects storing to recalculation: the callback passes on the position of a changed cell.
  entry_store.SetChangeNote(
      [this](int column, int row) { parts_.recalculation.NoteChangedCell(column, row); });
  mover.AddRestricted(&input);
  mover.AddRestricted(&drill);
  // Drill-down asks the mover for its area whenever it needs it and keeps no copy that could go
  // stale.
  drill.SetAreaSource([this] { return mover.Area(); });
  ResetMovementAreas();
}

// Defined here because deleting screens_ needs the complete type Screens, which is defined only in
// this source.
DataEntry::~DataEntry() = default;

bool DataEntry::TypeIntoCell(uint8_t character) {
  const screen::CellPosition p = parts_.display.windows.pointer;
  return cell_entry.EnterCell(p.column, p.row, entry_start::kTyped, character);
}

bool DataEntry::EditCell() {
  const screen::CellPosition p = parts_.display.windows.pointer;
  return cell_entry.EnterCell(p.column, p.row, entry_start::kEdit);
}

// True means the key was taken, whether or not the pointer moved, since the result of Move is not
// consulted.
bool DataEntry::PointerKey(screen::KeyCode key) {
  // Ctrl+Break ends the input mode and drill-down; in plain READY it is no pointer key.
  const bool ends_mode = key == screen::key::kBreak && (input.Active() || drill.Active());
  if (!screen::key::IsPointerKey(key) && !ends_mode) return false;
  mover.Move(key);
  return true;
}

bool DataEntry::OnDrillDownCell() {
  const screen::CellPosition p = parts_.display.windows.pointer;
  return drill.IsDrillDownCell(p.column, p.row);
}

bool DataEntry::StartDrillDownMacro() {
  const screen::CellPosition p = parts_.display.windows.pointer;
  return drill.StartMacro(p.column, p.row);
}

// The offered range and the prompt number must be in place before pointing starts. With a null
// start no range is offered. The chosen range is read from the store's CurrentRange, as
// ProtectCommand does.
bool DataEntry::PointRange(int msg_no, const cells::CellRange* start) {
  if (start != nullptr) pointer.OfferRange(*start);
  pointer.prompt_msg_no = static_cast<int16_t>(msg_no);
  return pointer.PointRange();
}

bool DataEntry::ProtectCommand(commands::ProtectMode mode) {
  const int msg = mode == commands::ProtectMode::kProtect ? 250 : 251;
  // Leaving the pointing without a range ends the command before any cell is changed.
  if (!PointRange(msg)) return false;
  const commands::PrepareResult r = protect.ProtectRange(mode, parts_.store.CurrentRange());
  // The range may be visible in several windows, so each one is redrawn, numbered from 1. The cell
  // pointer is shown again afterwards.
  for (int n = 1; n <= parts_.display.windows.window_count; ++n) {
    parts_.display.DrawWindow(parts_.display.windows.Window(n));
  }
  parts_.display.ShowCellPointer();
  // A refusal is reported after the redraw and still returns true, since the command did run.
  if (r.refused) parts_.messages.ShowMessageNo(kMsgSecuredCell);
  return true;
}

}  // namespace sheetrun::entry
