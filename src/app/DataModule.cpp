/*
 * Connects the Data menu's commands and the two repeat commands to the rest of the run. Plug
 * registers their handlers, which go through RunData: it runs the command object, writes the
 * settings into the worksheet state and turns the outcome into a return code. The command objects
 * reach prompts, pointing, messages and display through one Screens object and are built on parts
 * of the same settings_. Plug also registers the kept ranges, input cells and table slots as
 * stored references, whose write functions change settings_ in place and save it.
 */
#include "app/DataModule.h"

#include <utility>

#include "data/DataState.h"
#include "screen/StatusLine.h"

namespace sheetrun::app {

namespace {

// What insert and delete leave of a range whose cells were all deleted.
bool Gone(const cells::CellRange& r) {
  // A range with a column or row below 1 counts as gone too, so one that was never set stays
  // unset. First row 5 with last row 4 is gone; the single cell from row 7 to row 7 is not.
  return r.first_column < 1 || r.first_row < 1 || r.first_column > r.last_column ||
         r.first_row > r.last_row;
}

}  // namespace

// The screen the data commands talk through: the run's menus, prompts, range pointing,
// messages, worksheet display and key reader.
class DataModule::Screens : public data::DataScreen, public data::FindScreen {
 public:
  explicit Screens(DataModule& m) : m_(m) {}

  // A negative code sets broken_, which stays set until TakeBroken reads it, so RunData learns of
  // the break however deep in the command's menus it came.
  int Menu(int menu_no) override {
    const int code = m_.p_.entry.command_screen.menu(menu_no);
    if (code < 0) broken_ = true;
    return code;
  }
  // Ctrl+Break in a menu of the command: back to READY rather than to the Data menu.
  bool TakeBroken() { return std::exchange(broken_, false); }
  // Pointing leaves its result in the store as the current range. It is copied out only on
  // success, so after a cancel the caller's range is unchanged.
  bool PointRange(int msg_no, const cells::CellRange* offered, cells::CellRange& range) override {
    if (!m_.p_.entry.PointRange(msg_no, offered)) return false;
    range = m_.p_.store.CurrentRange();
    return true;
  }
  bool PromptNumber(int msg_no, double& number) override {
    // The result is tested only after the control panel is redrawn, so the panel is restored after
    // a cancel as well.
    const int16_t result = m_.p_.prompts.PromptNumber(msg_no, number);
    m_.p_.display.DrawControlPanel();
    return result != screen::kEditCancelled;
  }
  bool PromptText(int msg_no, std::string& text) override {
    // The same string is passed as the text to start from and as the place for the answer, so the
    // user edits the current value.
    const int16_t result =
        m_.p_.prompts.PromptText(msg_no, screen::edit_start::kDefault, text, text);
    m_.p_.display.DrawControlPanel();
    return result != screen::kEditCancelled;
  }
  void ShowMessageNo(int msg_no) override { m_.p_.messages.ShowMessageNo(msg_no); }
  void ShowMessageWith(int msg_no, std::string_view tail) override {
    // ShowMessage takes no argument: the text has to be pushed before the call.
    m_.p_.run.text.PushText(m_.p_.prompts.MessageText(msg_no) + std::string(tail));
    m_.p_.messages.ShowMessage();
  }
  void ErrorBeep() override { m_.p_.run.bell.ErrorBeep(); }
  void ShowWait(bool waiting) override {
    if (waiting) {
      // Waits can nest, and only the outermost saves the mode; an inner one would save WAIT itself
      // and the indicator would never leave it. Two calls with true bring the depth to 2, the
      // first false to 1 without a redraw, the second to 0, which restores the mode. A false
      // without a true before it does nothing.
      if (wait_depth_++ == 0) saved_mode_ = m_.p_.display.ModeNo();
      m_.p_.display.DrawModeIndicator(screen::kWaitMode);
    } else if (wait_depth_ > 0 && --wait_depth_ == 0) {
      m_.p_.display.DrawModeIndicator(saved_mode_);
    }
  }
  void Redraw() override { m_.p_.display.RedrawWindows(); }
  cells::CellRef Pointer() const override {
    const screen::CellPosition p = m_.p_.display.windows.pointer;
    return {p.column, p.row};
  }
  void MovePointerTo(int column, int row) override {
    m_.p_.display.MovePointerTo({static_cast<int16_t>(column), static_cast<int16_t>(row)});
  }
  // Reading the flag clears it, so one Ctrl+Break is reported once and does not also stop whatever
  // asks next.
  bool BreakPressed() override {
    m_.p_.run.video_services.PollBreak();
    if (m_.p_.run.video_services.break_flag == 0) return false;
    m_.p_.run.video_services.break_flag = 0;
    return true;
  }

  screen::KeyCode GetKey() override { return m_.p_.run.keys.GetKey(); }
  int ModeNo() const override { return m_.p_.display.ModeNo(); }
  void SetMode(int mode_no) override { m_.p_.display.DrawModeIndicator(mode_no); }
  void Highlight(const cells::CellRange* rect) override {
    m_.p_.entry.point_screen.ShowHighlight(rect);
  }
  void MovePointer(screen::KeyCode key) override { m_.p_.entry.mover.Move(key); }
  void EditCell(screen::KeyCode key) override {
    // Any key but F2 is cut to its low byte and starts a new entry as its first character, so this
    // expects F2 or a character key.
    if (key == screen::key::kF2)
      m_.p_.entry.EditCell();
    else
      m_.p_.entry.TypeIntoCell(static_cast<uint8_t>(key));
    m_.p_.display.ShowCellPointer();
  }

 private:
  DataModule& m_;
  bool broken_ = false;
  int wait_depth_ = 0;
  int saved_mode_ = 0;
};

// Members are built in the order the header declares them, so p_, editing_, settings_, screens_
// and cells_ must stay declared ahead of the command objects built from them. Screens receives a
// module that is still under construction and may only keep the reference at that point.
DataModule::DataModule(const DataParts& parts)
    : p_(parts),
      screens_(std::make_unique<Screens>(*this)),
      cells_(p_.store, p_.entry.entry_store, editing_),
      fill_(cells_, *screens_, settings_.fill),
      sort_(cells_, *screens_, settings_.sort, p_.engine.Recalc()),
      query_(cells_, *screens_, *screens_, settings_.query, p_.engine.Eval()),
      tables_(data::DataTables::Parts{cells_, *screens_, settings_.tables, p_.engine.Recalc(),
                                      p_.engine.Typed(), p_.entry.parts_.addresses}),
      matrix_(cells_, *screens_, settings_.matrix),
      regression_(cells_, *screens_, settings_.regression),
      parse_(data::DataParse::Parts{cells_, *screens_, *screens_, settings_.parse,
                                    p_.engine.Recalc(),
                                    [this] { return p_.engine.Eval().Environment().readers; }}),
      distribution_(cells_, *screens_, settings_.distribution) {}

// Defined here because the header only declares Screens, and unique_ptr needs the complete type to
// delete it.
DataModule::~DataModule() = default;

void DataModule::Plug(RunPlugs& plugs) {
  using commands::Command;
  commands::CommandRegistry& r = plugs.registry;
  r.Register(Command::kFill, [this](int) { return RunData([this] { return fill_.Run(); }); });
  r.Register(Command::kSort, [this](int) { return RunData([this] { return sort_.Run(); }); });
  r.Register(Command::kDataTable, [this](int) {
    return RunData([this] {
      DropDeletedTables();
      return tables_.Run();
    });
  });
  r.Register(Command::kQuery, [this](int) { return RunData([this] { return query_.Run(); }); });
  r.Register(Command::kDistribution,
             [this](int) { return RunData([this] { return distribution_.Run(); }); });
  r.Register(Command::kParse, [this](int) { return RunData([this] { return parse_.Run(); }); });
  r.Register(Command::kRegression,
             [this](int) { return RunData([this] { return regression_.Run(); }); });
  r.Register(Command::kMatrix, [this](int) { return RunData([this] { return matrix_.Run(); }); });
  // No result of Repeat is used, so this reports 1 unless a menu was broken off. Recalculation
  // comes after the query, so that formulas are computed from the cells as the query left them.
  r.Register(Command::kRepeatQuery, [this](int) {
    return RunData([this] {
      query_.Repeat();
      p_.engine.Recalc().RecalcIfAutomatic();
      return true;
    });
  });
  r.Register(Command::kRepeatTable, [this](int) {
    return RunData([this] {
      DropDeletedTables();
      tables_.Recompute();
      return true;
    });
  });
  Register(plugs.references);
}

void DataModule::OnProgramLoaded(const start::LoadedProgram& loaded) {
  // Assigns into the existing object: the registered stored references point at its fields and
  // stay valid across programs.
  settings_ = data::ReadDataSettings(loaded.state);
}

// Returns -1 after a break in a menu, even if the command itself returned true, otherwise 1 or 0
// for its result. The first TakeBroken drops a break left over from earlier use of the screen.
// Settings are saved whatever the result, since a cancelled command may already have changed some.
int16_t DataModule::RunData(const std::function<bool()>& run) {
  screens_->TakeBroken();
  const bool ran = run();
  KeepSettings();
  p_.display.DrawControlPanel();
  if (screens_->TakeBroken()) return -1;
  return static_cast<int16_t>(ran ? 1 : 0);
}

void DataModule::KeepSettings() {
  data::WriteDataSettings(settings_, p_.loaded.state);
}

// Closes the gaps in the table list, keeping the order. Slot 0 is never examined and is included
// in count, so count comes out at least 1. With count 4 and slot 2 marked kNone, slot 3 moves to
// slot 2, slot 3 is cleared and count becomes 3. The state is not written here; RunData does that
// after the command.
void DataModule::DropDeletedTables() {
  data::TableList& t = settings_.tables;
  int kept = 1;
  for (int i = 1; i < t.count; ++i) {
    const data::TableEntry e = t.entries[static_cast<size_t>(i)];
    if (e.kind != data::TableKind::kNone) t.entries[static_cast<size_t>(kept++)] = e;
  }
  for (int i = kept; i < t.count; ++i) t.entries[static_cast<size_t>(i)] = data::TableEntry{};
  t.count = static_cast<int16_t>(kept);
}

void DataModule::Register(commands::StoredReferences& references) {
  // Each kept range is adjusted in place and written into the worksheet state at once; a range
  // whose cells were all deleted is no longer set.
  auto range = [&](cells::CellRange& kept) {
    // Capturing kept by reference binds to the settings field it refers to, not to this lambda's
    // parameter, so both functions remain usable after Register returns.
    registrations_.push_back(references.Add(
        commands::StoredReferences::Access{[&kept] { return kept; },
                                           [this, &kept](const cells::CellRange& changed) {
                                             kept = Gone(changed) ? cells::CellRange{} : changed;
                                             KeepSettings();
                                           },
                                           {}}));
  };
  data::DataSettings& s = settings_;
  for (cells::CellRange* kept :
       {&s.fill.range, &s.sort.range, &s.query.input, &s.query.criteria, &s.query.output,
        &s.matrix.invert, &s.matrix.invert_output, &s.matrix.multiply_first,
        &s.matrix.multiply_second, &s.matrix.multiply_output, &s.regression.x, &s.regression.y,
        &s.regression.output, &s.parse.input, &s.parse.output, &s.distribution.values,
        &s.distribution.bins})
    range(*kept);
  auto cell = [&](cells::CellRef& kept) {
    // An input cell is registered as a range of one cell: column 4, row 9 goes out as 4,9 to 4,9,
    // and the first corner of the changed range is taken back.
    registrations_.push_back(references.Add(commands::StoredReferences::Access{
        [&kept] {
          return cells::CellRange{kept.column, kept.row, kept.column, kept.row};
        },
        [this, &kept](const cells::CellRange& changed) {
          // Column 0 marks an input cell that is not set; it stays so, and nothing is written.
          if (kept.column == 0) return;
          kept = Gone(changed) ? cells::CellRef{}
                               : cells::CellRef{changed.first_column, changed.first_row};
          KeepSettings();
        },
        {}}));
  };
  cell(s.tables.input1);
  cell(s.tables.input2);
  // The table list by its slots: a stored table whose rows were all deleted is marked and goes
  // from the list before the list is next used (the walk must not see the slots move).
  for (int i = 0; i < data::TableList::kMaxTables; ++i) {
    // All slots are registered once, whatever the count, because tables may be added later. With
    // count 3, slots 0 to 2 give their ranges, while slot 3 gives an empty range and ignores
    // changes until the count grows past it.
    registrations_.push_back(references.Add(commands::StoredReferences::Access{
        [this, i] {
          return i < settings_.tables.count ? settings_.tables.entries[static_cast<size_t>(i)].range
                                            : cells::CellRange{};
        },
        [this, i](const cells::CellRange& changed) {
          if (i >= settings_.tables.count) return;
          data::TableEntry& e = settings_.tables.entries[static_cast<size_t>(i)];
          if (Gone(changed)) {
            e.range = cells::CellRange{};
            e.kind = data::TableKind::kNone;
          } else {
            e.range = changed;
          }
          KeepSettings();
        },
        {}}));
  }
}

}  // namespace sheetrun::app
