/*
 * Runs the graph menus: shows each one through ui_, turns the chosen code into a change of
 * settings_ and calls Changed() after it. A negative menu code means a break and travels up as
 * Next::kBreak through every level to Run, which ends with it. Next::kStay brings back the menu
 * that called, and Next::kView makes Run return so that its caller can show the graph. Values are
 * mostly edited in local copies and stored on confirmation, so a cancelled prompt leaves the
 * settings alone.
 */
#include "graph/GraphMenu.h"

#include "graph/GraphEdits.h"

namespace sheetrun::graph {

namespace {

// Menus.
constexpr int kMain = 55;
constexpr int kType = 56;
constexpr int kReset = 57;
constexpr int kName = 58;
constexpr int kOptions = 59;
constexpr int kLegend = 60;
constexpr int kScaleWhich = 61;
constexpr int kDataLabels = 62;
constexpr int kFormatWhich = 63;
constexpr int kFormatKind = 64;
constexpr int kTitles = 65;
constexpr int kScale = 66;
constexpr int kGrid = 67;
constexpr int kPlacement = 68;
constexpr int kGroupOrder = 100;

// Prompts.
constexpr int kMsgLegendRange = 249;
constexpr int kMsgXRange = 259;
constexpr int kMsgEditLegend = 260;
constexpr int kMsgDeleteName = 262;
constexpr int kMsgCreateName = 263;
constexpr int kMsgUseName = 264;
constexpr int kMsgIndicator = 265;
constexpr int kMsgLower = 266;
constexpr int kMsgUpper = 267;
constexpr int kMsgSkip = 268;
constexpr int kMsgEditTitle = 269;
constexpr int kMsgGroupRange = 270;
constexpr int kMsgLabelGroupRange = 275;
// The first of six prompts in a row; the range's index is added, so the third range uses 293.
// kMsgFirstLabelRange works the same way.
constexpr int kMsgFirstDataRange = 291;
constexpr int kMsgFirstLabelRange = 297;
constexpr int kErrNameTableFull = 8;

constexpr char kLetters[] = "ABCDEF";
// Shares its index, 0 to 3, with settings_.titles, so the order here has to follow the order
// there.
constexpr char kTitleMarks[] = "12XY";

}  // namespace

// Loops over the main menu until an item leaves it. A break and an escape are kept apart in the
// outcome, though both end the loop.
GraphMenu::Outcome GraphMenu::Run() {
  for (;;) {
    const int code = ui_.ShowMenu(kMain);
    if (code < 0) return Outcome::kBreak;
    if (code == 0) return Outcome::kEscaped;
    switch (MainItem(code)) {
      case Next::kStay:
        break;
      case Next::kLeave:
        return Outcome::kDone;
      case Next::kBreak:
        return Outcome::kBreak;
      case Next::kView:
        return Outcome::kView;
    }
  }
}

GraphMenu::Next GraphMenu::MainItem(int code) {
  switch (code) {
    case 1:
      return TypeMenu();
    case 2: {
      cells::CellRange range;
      // The present range is offered as the starting point when one is set. The answer goes into a
      // separate variable, so settings_.x changes just when PointRange succeeds.
      const cells::CellRange* start = GraphSettings::IsSet(settings_.x) ? &settings_.x : nullptr;
      if (ui_.PointRange(kMsgXRange, start, range)) {
        settings_.x = range;
        Changed();
      }
      return Next::kStay;
    }
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
      // Codes 3 to 8 stand for ranges A to F: code 5 is index 2 and asks with prompt 293.
      cells::CellRange& data = settings_.data[static_cast<size_t>(code - 3)];
      cells::CellRange range;
      if (ui_.PointRange(kMsgFirstDataRange + code - 3,
                         GraphSettings::IsSet(data) ? &data : nullptr, range)) {
        data = range;
        Changed();
      }
      return Next::kStay;
    }
    case 9:
      return ResetMenu();
    case 10:
      return Next::kView;
    case 11:
      // The hook may be empty, and calling an empty std::function would throw.
      if (hooks_.save) hooks_.save();
      return Next::kStay;
    case 12:
      return OptionsMenu();
    case 13:
      return NameMenu();
    case 14:
      return Next::kLeave;
    case 15:
      return GroupItem(false, kMsgGroupRange, nullptr);
    default:
      return Next::kStay;
  }
}

GraphMenu::Next GraphMenu::TypeMenu() {
  const int code = ui_.ShowMenu(kType);
  if (code < 0) return Next::kBreak;
  // The codes 1 to 5 are the values of GraphType, so the menu order and the enum must stay in
  // step.
  if (code >= 1 && code <= 5) {
    settings_.type = static_cast<GraphType>(code);
    Changed();
  }
  return Next::kStay;
}

GraphMenu::Next GraphMenu::ResetMenu() {
  const int code = ui_.ShowMenu(kReset);
  if (code < 0) return Next::kBreak;
  // ResetGraph judges the code itself; Changed() is skipped for an item it does not know.
  if (code > 0 && ResetGraph(settings_, code)) Changed();
  return Next::kStay;
}

// Asks for the range first and the order second, and stores nothing until both are given. When
// label ranges were stored, it sets *placement_for_all to 1, because the returned kStay looks the
// same after a cancel.
GraphMenu::Next GraphMenu::GroupItem(bool labels, int msg_no, int* placement_for_all) {
  cells::CellRange range;
  if (!ui_.PointRange(msg_no, nullptr, range)) return Next::kStay;
  const int order = ui_.ShowMenu(kGroupOrder);
  if (order < 0) return Next::kBreak;
  // Just 1 and 2 are values of GroupOrder, so this check has to stand before the casts below.
  if (order != 1 && order != 2) return Next::kStay;
  if (labels) {
    GroupLabelRanges(settings_, range, static_cast<GroupOrder>(order));
    if (placement_for_all != nullptr) *placement_for_all = 1;
  } else {
    GroupRanges(settings_, range, static_cast<GroupOrder>(order));
  }
  Changed();
  return Next::kStay;
}

// Replaces the whole of settings_ with the named graph. When the name is not found, the current
// settings stay as they were.
bool GraphMenu::UseGraph(const std::string& name) {
  std::optional<GraphSettings> found = named_.Use(name);
  if (!found) return false;
  settings_ = *found;
  Changed();
  return true;
}

// Asks again until a name is accepted, the user cancels or the table is full. The name is declared
// inside the loop, so every new round starts from an empty text.
void GraphMenu::CreateName() {
  for (;;) {
    std::string name;
    if (!ui_.EditName(kMsgCreateName, name)) return;
    // A name of 16 characters or more is asked for again.
    if (name.empty() || name.size() > static_cast<size_t>(NamedGraphs::kMaxName)) {
      ui_.Beep();
      continue;
    }
    switch (named_.Create(name, settings_)) {
      case CreateResult::kTableFull:
        ui_.ShowErrorText(kErrNameTableFull);
        return;
      case CreateResult::kBadName:
        ui_.Beep();
        // Continues the outer loop and asks again; a break here would leave the switch, with the
        // same effect only as long as nothing follows it.
        continue;
      default:
        return;
    }
  }
}

GraphMenu::Next GraphMenu::NameMenu() {
  const int code = ui_.ShowMenu(kName);
  if (code < 0) return Next::kBreak;
  switch (code) {
    case 1: {
      const std::optional<std::string> name = ui_.ChooseGraphName(kMsgUseName);
      if (!name) return Next::kStay;
      if (!UseGraph(*name)) {
        ui_.Beep();
        return Next::kStay;
      }
      // A graph that was just fetched is shown at once, so this leaves the menus by way of Run.
      return Next::kView;
    }
    case 2:
      CreateName();
      return Next::kStay;
    case 3: {
      const std::optional<std::string> name = ui_.ChooseGraphName(kMsgDeleteName);
      // Beeps when a chosen name could not be deleted; a cancelled choice is silent.
      if (name && !named_.Delete(*name)) ui_.Beep();
      return Next::kStay;
    }
    case 4:
      named_.Reset();
      return Next::kStay;
    default:
      return Next::kStay;
  }
}

// Comes back to the options after each item, unlike the main menu's other submenus, which return
// after one choice. Codes 0 and 9 go back to the main menu.
GraphMenu::Next GraphMenu::OptionsMenu() {
  for (;;) {
    const int code = ui_.ShowMenu(kOptions);
    if (code < 0) return Next::kBreak;
    if (code == 0 || code == 9) return Next::kStay;
    const Next next = OptionsItem(code);
    // Anything but kStay, such as a break from a deeper menu, has to be passed on, or the loop
    // would swallow it.
    if (next != Next::kStay) return next;
  }
}

GraphMenu::Next GraphMenu::OptionsItem(int code) {
  switch (code) {
    case 1:
      return LegendMenu();
    case 2:
      return FormatMenu();
    case 3:
      return TitlesMenu();
    case 4: {
      const int grid = ui_.ShowMenu(kGrid);
      if (grid < 0) return Next::kBreak;
      // Choice 4 is let through as well: SetGrid clears the grid for it.
      if (grid >= 1 && grid <= 4) {
        SetGrid(settings_, grid);
        Changed();
      }
      return Next::kStay;
    }
    case 5:
      return ScaleMenu();
    case 6:
    case 7:
      SetColour(settings_, code == 6);
      Changed();
      return Next::kStay;
    case 8:
      return DataLabelsMenu();
    default:
      return Next::kStay;
  }
}

// Edits a copy, so a cancel keeps the old legend. The prompt ends in the range's letter, C for
// index 2, and the text is cut to its limit before it is stored.
void GraphMenu::EditLegend(int range) {
  std::string& legend = settings_.legends[static_cast<size_t>(range)];
  std::string text = legend;
  if (!ui_.EditText(ui_.MessageText(kMsgEditLegend) + kLetters[range], text)) return;
  legend = CutLegend(std::move(text));
  Changed();
}

GraphMenu::Next GraphMenu::LegendMenu() {
  const int code = ui_.ShowMenu(kLegend);
  if (code < 0) return Next::kBreak;
  if (code >= 1 && code <= 6) {
    EditLegend(code - 1);
  } else if (code == 7) {
    cells::CellRange range;
    if (ui_.PointRange(kMsgLegendRange, nullptr, range)) {
      LegendsFromRange(settings_, range);
      Changed();
    }
  }
  return Next::kStay;
}

// Both menus must be answered before a format is stored. The first gives 1 for all ranges or 2 to
// 7 for one; the second gives 1 to 4, of which SetFormat stores 4 as 0.
GraphMenu::Next GraphMenu::FormatMenu() {
  const int which = ui_.ShowMenu(kFormatWhich);
  if (which < 0) return Next::kBreak;
  if (which < 1 || which > 7) return Next::kStay;
  const int kind = ui_.ShowMenu(kFormatKind);
  if (kind < 0) return Next::kBreak;
  if (kind >= 1 && kind <= 4) {
    SetFormat(settings_, which, kind);
    Changed();
  }
  return Next::kStay;
}

// Works as EditLegend does, with the longer limit of titles; which must be 0 to 3 to index both
// the titles and their marks.
void GraphMenu::EditTitle(int which) {
  std::string& title = settings_.titles[static_cast<size_t>(which)];
  std::string text = title;
  if (!ui_.EditText(ui_.MessageText(kMsgEditTitle) + kTitleMarks[which], text)) return;
  title = CutTitle(std::move(text));
  Changed();
}

GraphMenu::Next GraphMenu::TitlesMenu() {
  const int code = ui_.ShowMenu(kTitles);
  if (code < 0) return Next::kBreak;
  if (code >= 1 && code <= 4) EditTitle(code - 1);
  return Next::kStay;
}

GraphMenu::Next GraphMenu::ScaleMenu() {
  const int code = ui_.ShowMenu(kScaleWhich);
  if (code < 0) return Next::kBreak;
  if (code == 1 || code == 2) return ScaleSettings(code == 1);
  if (code == 3) {
    int16_t skip = settings_.skip;
    // A stored skip outside the limits is offered as 1. The stored value itself is replaced only
    // once the prompt is confirmed.
    if (skip < kMinSkip || skip > kMaxSkip) skip = 1;
    if (ui_.PromptNumberInRange(kMsgSkip, kMinSkip, kMaxSkip, skip)) {
      settings_.skip = skip;
      Changed();
    }
  }
  return Next::kStay;
}

// The references pick the settings of one axis up front, so a single loop serves both. Cases that
// break reach Changed() at the bottom; those that continue go straight back to the menu without
// it.
GraphMenu::Next GraphMenu::ScaleSettings(bool y) {
  const int16_t manual = y ? scale_flags::kYManual : scale_flags::kXManual;
  double& lower = y ? settings_.y_lower : settings_.x_lower;
  double& upper = y ? settings_.y_upper : settings_.x_upper;
  ScaleFormat& format = y ? settings_.y_format : settings_.x_format;
  int16_t& indicator = y ? settings_.y_indicator : settings_.x_indicator;
  for (;;) {
    const int code = ui_.ShowMenu(kScale);
    if (code < 0) return Next::kBreak;
    switch (code) {
      case 0:
      case 7:
        return Next::kStay;
      case 1:
        // Clears this axis's flag alone. The limits are kept, so switching to manual again brings
        // them back.
        settings_.scale = static_cast<int16_t>(settings_.scale & ~manual);
        break;
      case 2:
        settings_.scale = static_cast<int16_t>(settings_.scale | manual);
        break;
      case 3:
      case 4: {
        double value = code == 3 ? lower : upper;
        if (!ui_.PromptNumber(code == 3 ? kMsgLower : kMsgUpper, value)) continue;
        (code == 3 ? lower : upper) = value;
        break;
      }
      case 5: {
        ScaleFormat chosen = format;
        if (!ui_.ChooseFormat(chosen)) continue;
        format = chosen;
        break;
      }
      case 6: {
        int16_t word = static_cast<int16_t>(indicator != 0 ? 1 : -1);
        if (!ui_.PromptYesNo(kMsgIndicator, word)) continue;
        indicator = static_cast<int16_t>(word != 0 ? 1 : 0);
        break;
      }
      default:
        continue;
    }
    Changed();
  }
}

// A negative argument means all six ranges, otherwise it is the index of one. An escape leaves the
// placements as they are.
GraphMenu::Next GraphMenu::PlacementMenu(int range_or_all) {
  const int code = ui_.ShowMenu(kPlacement);
  if (code < 0) return Next::kBreak;
  if (code < 1 || code > 6) return Next::kStay;
  for (int n = 0; n < kDataRanges; ++n) {
    if (range_or_all < 0 || n == range_or_all) SetPlacement(settings_, n, code);
  }
  Changed();
  return Next::kStay;
}

GraphMenu::Next GraphMenu::DataLabelsMenu() {
  const int code = ui_.ShowMenu(kDataLabels);
  if (code < 0) return Next::kBreak;
  if (code >= 1 && code <= 6) {
    cells::CellRange& labels = settings_.labels[static_cast<size_t>(code - 1)];
    cells::CellRange range;
    if (!ui_.PointRange(kMsgFirstLabelRange + code - 1,
                        GraphSettings::IsSet(labels) ? &labels : nullptr, range)) {
      return Next::kStay;
    }
    labels = range;
    // The label range is already stored and reported here, so it stays even if the placement menu
    // that follows is escaped.
    Changed();
    return PlacementMenu(code - 1);
  }
  if (code == 8) {
    int grouped = 0;
    const Next next = GroupItem(true, kMsgLabelGroupRange, &grouped);
    // The flag separates a finished grouping from a cancelled one, as both return kStay. Placement
    // is asked for after a finished one, once for all ranges.
    if (next != Next::kStay || grouped == 0) return next;
    return PlacementMenu(-1);
  }
  return Next::kStay;
}

}  // namespace sheetrun::graph
