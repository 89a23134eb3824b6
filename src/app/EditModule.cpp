/*
 * Sets up the worksheet editing commands and ties them to the store, formula engine, display and
 * stored references. Plug maps registry commands to methods of the command objects, which act back
 * on the run through the functions that Hooks supplies: wait indicator, redraw, recalculation and
 * change notes. The eraser inside range_ also serves block copying, and Insert and Delete work
 * through rows_, whose callbacks adjust the engine and bring the program's state up to date.
 * MatchScreen shows search matches on the cell line.
 */
#include "app/EditModule.h"

#include <algorithm>
#include <string>

#include "program/StateImage.h"
#include "screen/ColourTable.h"

namespace sheetrun::app {

namespace st = program::state_offset;

// A match of Range Srch on the cell line: the pointer on the cell, the matched characters in the
// highlight colour.
class EditModule::MatchScreen : public commands::SearchScreen {
 public:
  // Refers to the module's own p_, which is declared before match_screen_ and therefore outlives
  // it.
  explicit MatchScreen(EditParts& p) : p_(p) {}

  void ShowMatch(int column, int row, std::string_view text, size_t offset,
                 size_t length) override {
    // The pointer moves first because CellLine takes no cell: the line read below has to be that
    // of the matching cell.
    PutPointer(column, row);
    screen::WorksheetDisplay& display = p_.display;
    screen::Video& video = p_.video;
    const int width =
        std::min<int>(display.layout.panel_right, screen::ControlPanel::kCellLineWidth);
    const std::string_view line = display.CellLine();
    const uint8_t highlight = video.colours[screen::kPointerNormal];
    // The match can be marked in place only if the line ends with the complete contents and the
    // match lies within the visible width. The size test comes first, since the subtraction would
    // wrap around for a line shorter than the text.
    const bool whole = line.size() >= text.size() &&
                       line.substr(line.size() - text.size()) == text &&
                       line.size() - text.size() + offset + length <= static_cast<size_t>(width);
    if (whole) {
      // Offsets count from 0 and screen columns from 1. In "A1: hello" with a match at offset 1,
      // the line has 9 characters and the text 5, so the highlight starts at 9 - 5 + 1 + 1 = 6, on
      // the "e".
      const int start = static_cast<int>(line.size() - text.size() + offset) + 1;
      Highlight(start, length, highlight);
      return;
    }
    // Too long for the line: the contents from the match on.
    const std::string address =
        commands::RangeNames::ColumnLetters(column) + std::to_string(row) + ": ";
    cells::TextBuilder& builder = p_.builder;
    builder.PushText(address);
    builder.AppendBytes(text.substr(offset));
    builder.CutTo(width);
    // After CutTo the text is no longer than width, so the number of blanks is not negative. The
    // padding covers what is left of the longer line shown before.
    builder.AppendBlanks(width - static_cast<int>(builder.TopText().size()));
    video.state.row = 1;
    video.state.column = 1;
    video.state.attribute = video.colours[screen::kTitleLine];
    video.PutText();
    builder.Pop();
    // The contents were cut to begin at the match, so it follows the address directly: "AB12: "
    // takes 6 characters and the highlight starts in column 7.
    Highlight(static_cast<int>(address.size()) + 1, length, highlight);
  }
  void EndMatch() override { p_.display.DrawControlPanel(); }
  void PutPointer(int column, int row) override {
    p_.display.windows.pointer = {static_cast<int16_t>(column), static_cast<int16_t>(row)};
    p_.display.ShowCellPointer();
  }
  void RedrawCell(int, int row) override {
    p_.display.RedrawRow(row);
    p_.display.DrawCellLine();
  }

 private:
  // Sets row, column, length and attribute each time, because video.state is shared with the text
  // output, which leaves its own values there.
  void Highlight(int column, size_t length, uint8_t attribute) {
    screen::Video& video = p_.video;
    video.state.row = 1;
    video.state.column = static_cast<int16_t>(column);
    video.state.run_length = static_cast<int16_t>(length);
    video.state.attribute = attribute;
    video.FillAttribute();
  }

  EditParts& p_;
};

// Builds a new set of functions for each command object, all sharing wait_mode_: a false puts back
// the mode that the latest true saved. The constructor calls this before the later members exist,
// so the functions may capture this but must not use those members until they are called.
commands::EditHooks EditModule::Hooks() {
  commands::EditHooks h;
  h.show_wait = [this](bool waiting) {
    if (waiting) {
      wait_mode_ = p_.display.ModeNo();
      p_.display.DrawModeIndicator(screen::kWaitMode);
    } else {
      p_.display.DrawModeIndicator(wait_mode_);
    }
  };
  h.redraw = [this] {
    p_.display.RedrawWindows();
    p_.display.DrawCellLine();
  };
  h.recalc_if_automatic = [this] { p_.engine.Recalc().RecalcIfAutomatic(); };
  h.note_changed = [this] {
    p_.engine.Recalc().SetChangedCellCount(formula::Recalculation::kChanged);
  };
  h.note_changed_cell = [this](int column, int row) {
    p_.engine.Recalc().NoteChangedCell(column, row);
  };
  return h;
}

// The order of the members in the header matters: copier_ takes its eraser from range_, copy_
// works through copier_ and insert_delete_ through rows_, so each must be declared after the one
// it uses.
EditModule::EditModule(const EditParts& parts)
    : p_(parts),
      match_screen_(std::make_unique<MatchScreen>(p_)),
      range_(
          p_.entry.entry_store, p_.entry.command_screen, p_.display.windows,
          p_.entry.mover.no_tab_stops, Hooks(),
          commands::RangeCommands::Hooks{
              [this](char prefix) {
                p_.entry.cell_entry.SetDefaultLabelPrefix(prefix);
                // The prefix is stored in the state as well as in cell_entry, since
                // EntryModule::OnWindowsLoaded reads it back from there. The cast through uint8_t
                // keeps a character above 127 from being stored as a negative word.
                p_.loaded.state.SetWord(st::kDefaultLabelPrefix, static_cast<uint8_t>(prefix));
              },
              [this] { return p_.engine.Recalc().RecalcMode(); },
              [this](int column, int row) { p_.engine.Recalc().CalculateFormulaOf(column, row); },
              [this](int column, int row) { return p_.files.IsLinkedCell(column, row); },
              [this] { p_.files.RefreshLinks(); }}),
      justify_(p_.entry.entry_store, p_.entry.command_screen, p_.display.windows,
               p_.display.columns, Hooks()),
      search_(p_.entry.entry_store, p_.entry.command_screen, *match_screen_, Hooks()),
      copier_(p_.entry.entry_store, range_.Eraser(), Hooks()),
      copy_(copier_, p_.store, p_.entry.command_screen, Hooks()),
      rows_(commands::WorksheetRows::Parts{
          p_.store, p_.entry.names, p_.references, p_.display.windows, p_.entry.mover.areas,
          Hooks(), [this](const cells::RowShift& shift) { p_.engine.AdjustRows(shift); },
          [this] {
            // The state holds its own copies of the last row and the name count, which must follow
            // the store and the names once rows have moved.
            p_.loaded.state.SetWord(st::kLastRow, static_cast<int16_t>(p_.store.LastRow()));
            p_.loaded.state.SetWord(st::kNameCount, p_.entry.names.name_count);
            p_.loaded.formula_rows_moved = true;
          }}),
      insert_delete_(rows_, p_.store, p_.entry.command_screen) {}

EditModule::~EditModule() = default;

// The handlers ignore their int argument and hand the command's own result to the registry. They
// capture this, so the module must exist for as long as they can be called.
void EditModule::Plug(RunPlugs& plugs) {
  using commands::Command;
  commands::CommandRegistry& r = plugs.registry;
  r.Register(Command::kRangeErase, [this](int) { return range_.Erase(); });
  r.Register(Command::kRangeFormat, [this](int) { return range_.Format(); });
  r.Register(Command::kGlobalFormat, [this](int) { return range_.GlobalFormat(); });
  r.Register(Command::kRangeLabel, [this](int) { return range_.Label(); });
  r.Register(Command::kGlobalLabel, [this](int) { return range_.GlobalLabel(); });
  r.Register(Command::kTabStops, [this](int) { return range_.TabStops(); });
  r.Register(Command::kModify, [this](int) { return range_.Modify(); });
  r.Register(Command::kRemoveOverrides, [this](int) { return range_.RemoveOverrides(); });
  r.Register(Command::kJustify, [this](int) { return justify_.Justify(); });
  r.Register(Command::kSearch, [this](int) { return search_.Search(); });
  r.Register(Command::kCopy, [this](int) { return copy_.Copy(false); });
  r.Register(Command::kRangeValues, [this](int) { return copy_.Copy(false); });
  r.Register(Command::kTranspose, [this](int) { return copy_.Copy(true); });
  r.Register(Command::kMove, [this](int) { return copy_.Move(); });
  r.Register(Command::kInsert, [this](int) { return insert_delete_.InsertCommand(); });
  r.Register(Command::kDelete, [this](int) { return insert_delete_.DeleteCommand(); });

  search_range_ = plugs.references.Add(search_.search_range);
  // The cell whose formula starts the always-computed part of a circular worksheet.
  program::StateImage& state = p_.loaded.state;
  // Registered as a range of one cell, of which only the row is written back: if the cell moves
  // from row 10 to row 12, the row word becomes 12 and the column word stays as it is.
  always_compute_ = plugs.references.Add(
      commands::StoredReferences::Access{[&state] {
                                           const auto column = state.Word(st::kAlwaysComputeColumn);
                                           const auto row = state.Word(st::kAlwaysComputeRow);
                                           return cells::CellRange{column, row, column, row};
                                         },
                                         [&state](const cells::CellRange& changed) {
                                           state.SetWord(st::kAlwaysComputeRow, changed.first_row);
                                         },
                                         [&state] { state.SetWord(st::kAlwaysComputeRow, 0); }});
}

void EditModule::OnProgramLoaded(const start::LoadedProgram& loaded) {
  // A negative stored row is taken as 0; a stored 12 stays 12.
  rows_.insert_boundary_row = std::max<int16_t>(0, loaded.state.Word(st::kInsertBoundaryRow));
}

}  // namespace sheetrun::app
