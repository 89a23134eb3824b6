/*
 * Runs the print menus as nested loops: Run opens a destination and owns it, PrintMenu works on it
 * through one PageWriter, and the option menus only change settings_. The writer and PrintGo read
 * that same object, so a change counts from the next print item on. A failed item leaves its mark
 * in the writer, which ends PrintMenu and brings control back to Run for closing. In the option
 * menus Esc and Ctrl+Break alike just go back one menu.
 */
#include "print/PrintCommand.h"

#include "print/PrintGo.h"

namespace sheetrun::print {

using program::StringSlots;
namespace pw = print_word;

namespace {

// Menus and messages of printing.
constexpr int kDestinationMenu = 6;
constexpr int kPrintMenu = 31;
constexpr int kOptionsMenu = 32;
constexpr int kClearMenu = 33;
constexpr int kMarginsMenu = 35;
constexpr int kBordersMenu = 36;
constexpr int kOtherMenu = 37;
constexpr int kRangeMsg = 42;       // "Enter Print Range"
constexpr int kHeaderMsg = 213;     // "Enter Header Line"
constexpr int kFooterMsg = 214;     // "Enter Footer Line"
constexpr int kLeftMsg = 55;        // "Left Margin"
constexpr int kRightMsg = 53;       // "Right Margin"
constexpr int kTopMsg = 215;        // "Top Margin"
constexpr int kBottomMsg = 216;     // "Bottom Margin"
constexpr int kBorderMsg = 217;     // "Enter Border Range"
constexpr int kSetupMsg = 58;       // "Setup string"
constexpr int kLengthMsg = 52;      // "Page Length"
constexpr int kXtrasMsg = 56;       // "Extra Spaces Between Columns"
constexpr int kDoubleMsg = 57;      // "Double Space Output"
constexpr int kBoldMsg = 279;       // "Setup string to begin Bold printing"
constexpr int kNormalMsg = 280;     // "Setup string to stop Bold printing"
constexpr int kHSetupMsg = 272;     // "Header setup string"
constexpr int kBodySetupMsg = 276;  // "Report Body setup string"
constexpr int kFootSetupMsg = 273;  // "Footer setup string"

}  // namespace

int PrintCommand::Run() {
  // Page numbers restart with each Print command, while page_line keeps its value from the last
  // print.
  state_.page_number = 1;
  for (;;) {
    const int item = ui_.ShowMenu(kDestinationMenu);
    if (item <= 0) return item;
    std::unique_ptr<PrintOutput> output;
    const Destinations::Outcome opened = destinations_.Open(item, block_, output);
    if (opened == Destinations::Outcome::kCancelled) continue;
    if (opened == Destinations::Outcome::kFailed) return 1;
    // The writer refers to *output, so each destination gets its own, which starts with the
    // failure flag clear.
    PageWriter writer(settings_, state_, *output, ui_);
    const int choice = PrintMenu(writer);
    // Close runs on every way out of the print menu. Its error is shown only if the writer has not
    // failed, so one failure does not give two messages and a Ctrl+Break gives none.
    if (!output->Close() && !writer.Failed()) ui_.ReportError(PageWriter::kPrinterError);
    if (choice == 0) continue;
    // kFailed is private to this class and must not reach the main menu, where a value below 0
    // means Ctrl+Break. It becomes 1, as does Quit's 8.
    return choice < 0 && choice != kFailed ? choice : 1;
  }
}

int PrintCommand::PrintMenu(PageWriter& writer) {
  for (;;) {
    const int code = ui_.ShowMenu(kPrintMenu);
    if (code <= 0) return code;
    switch (code) {
      case 1:
        ChooseRange();
        break;
      case 2:
        writer.LineItem();
        break;
      case 3:
        writer.NewPage();
        break;
      case 4:
        OptionsMenu();
        break;
      case 5:
        ClearMenu();
        break;
      case 6:
        // Nothing is sent: the counts simply take the paper to be at the top of page 1.
        state_.page_number = 1;
        state_.page_line = 1;
        break;
      case 7: {
        PrintGo go(settings_, writer, ui_, view_());
        // A refused Go, such as one without a range, stays in the menu so that the settings can be
        // changed.
        if (go.Run() == PrintGo::Result::kFailed) return kFailed;
        break;
      }
      default:
        return code;
    }
    // The results of Line and Page are ignored above; this check catches their failures.
    if (writer.Failed()) return kFailed;
  }
}

void PrintCommand::ChooseRange() {
  const cells::CellRange current = settings_.Range();
  cells::CellRange chosen;
  if (ui_.PointRange(kRangeMsg, settings_.RangeSet() ? &current : nullptr, chosen)) {
    // PrintGo walks rows and columns upwards from first to last, so a range pointed at backwards
    // has to be put in order first.
    settings_.SetRange(cells::NormalizeRange(chosen));
  }
}

void PrintCommand::PromptSlot(int msg_no, int slot) {
  std::string text = settings_.Text(slot);
  const int result = ui_.PromptText(ui_.MessageText(msg_no), text);
  if (result == 0) settings_.SetText(slot, text);
  // An accepted empty answer clears the slot; a cancelled one, -1, matches neither test and keeps
  // the old text.
  if (result == 1) settings_.SetText(slot, {});
}

void PrintCommand::PromptWord(int msg_no, int lowest, int highest, int offset) {
  int16_t value = settings_.Word(offset);
  if (ui_.PromptNumber(ui_.MessageText(msg_no), lowest, highest, value)) {
    settings_.SetWord(offset, value);
  }
}

void PrintCommand::OptionsMenu() {
  for (;;) {
    const int code = ui_.ShowMenu(kOptionsMenu);
    if (code <= 0) return;
    switch (code) {
      case 1:
        PromptSlot(kHeaderMsg, StringSlots::kHeaderLine);
        break;
      case 2:
        PromptSlot(kFooterMsg, StringSlots::kFooterLine);
        break;
      case 3:
        MarginsMenu();
        break;
      case 4:
        BordersMenu();
        break;
      case 5:
        PromptSlot(kSetupMsg, StringSlots::kSetupString);
        break;
      case 6:
        PromptWord(kLengthMsg, 1, PrintSettings::kMaxPageLength, pw::kPageLength);
        break;
      case 7:
        OtherMenu();
        break;
      default:
        return;
    }
  }
}

void PrintCommand::MarginsMenu() {
  struct Margin {
    int msg_no;
    int highest;
    int offset;
  };
  // Kept in the order of menu items 1 to 4, as the item code less 1 is the index.
  static constexpr Margin kMargins[] = {
      {kLeftMsg, PrintSettings::kMaxMargin, pw::kLeftMargin},
      {kRightMsg, PrintSettings::kMaxMargin, pw::kRightMargin},
      {kTopMsg, PrintSettings::kMaxTopBottom, pw::kTopMargin},
      {kBottomMsg, PrintSettings::kMaxTopBottom, pw::kBottomMargin}};
  for (;;) {
    const int code = ui_.ShowMenu(kMarginsMenu);
    if (code <= 0) return;
    if (code == 5) {
      settings_.SetWord(pw::kLeftMargin, 0);
      settings_.SetWord(pw::kTopMargin, 0);
      settings_.SetWord(pw::kBottomMargin, 0);
      // The right margin goes to its highest value and not to 0, because PrintGo refuses a left
      // margin that is not below the right one.
      settings_.SetWord(pw::kRightMargin, PrintSettings::kMaxMargin);
      return;
    }
    if (code < 1 || code > 4) return;
    const Margin& m = kMargins[code - 1];
    int16_t value = settings_.Word(m.offset);
    if (ui_.PromptNumber(ui_.MessageText(m.msg_no), 0, m.highest, value)) {
      settings_.SetWord(m.offset, value);
      return;
    }
  }
}

void PrintCommand::BordersMenu() {
  const int code = ui_.ShowMenu(kBordersMenu);
  if (code < 1 || code > 3) return;
  const cells::CellRange before = settings_.Borders();
  // Unset borders start the prompt at the cell pointer; a cancelled prompt leaves them unset.
  cells::CellRange start = before;
  const cells::CellRef pointer = ui_.CellPointer();
  if (start.first_row == 0) start.first_row = start.last_row = pointer.row;
  if (start.first_column == 0) start.first_column = start.last_column = pointer.column;
  cells::CellRange chosen;
  if (!ui_.PointRange(kBorderMsg, &start, chosen)) return;
  chosen = cells::NormalizeRange(chosen);
  cells::CellRange result = chosen;
  // Items 1 and 2 replace one direction and keep the other from `before`, not from `start`, whose
  // unset fields now hold the pointer's cell. With no borders yet, pointing at rows 1 to 3 for
  // item 1 gives those rows, and first_column stays 0.
  if (code == 2) {  // Cols
    result.first_row = before.first_row;
    result.last_row = before.last_row;
  } else if (code == 1) {  // Rows
    result.first_column = before.first_column;
    result.last_column = before.last_column;
  }
  settings_.SetBorders(result);
}

void PrintCommand::OtherMenu() {
  for (;;) {
    const int code = ui_.ShowMenu(kOtherMenu);
    if (code <= 0) return;
    // Items 1 to 4 go back to the Options menu, while the setup strings loop so that several can
    // be entered in turn.
    switch (code) {
      case 1:
        PromptWord(kXtrasMsg, 0, PrintSettings::kMaxMargin, pw::kExtraSpaces);
        return;
      case 2:
        settings_.SetFlag(pw::kDoubleSpace, ui_.PromptYesNo(kDoubleMsg, settings_.DoubleSpace()));
        return;
      case 3:
        settings_.SetWord(pw::kUnformatted, 0);
        return;
      case 4:
        settings_.SetWord(pw::kUnformatted, -1);
        return;
      case 5:
        PromptSlot(kBoldMsg, StringSlots::kBoldOnSetup);
        break;
      case 6:
        PromptSlot(kNormalMsg, StringSlots::kBoldOffSetup);
        break;
      case 7:
        PromptSlot(kHSetupMsg, StringSlots::kHeaderSetup);
        break;
      case 8:
        PromptSlot(kBodySetupMsg, StringSlots::kBodySetup);
        break;
      case 9:
        PromptSlot(kFootSetupMsg, StringSlots::kFooterSetup);
        break;
      default:
        return;
    }
  }
}

void PrintCommand::ClearMenu() {
  const int code = ui_.ShowMenu(kClearMenu);
  // Item 1 clears all that is handled here, 2 the range, 3 the borders and 4 the layout; Esc
  // matches none. The kUnformatted word and the setup strings of the Other menu keep their values.
  if (code == 1 || code == 4) {
    settings_.SetWord(pw::kLeftMargin, settings_.Word(pw::kDefaultLeftMargin));
    settings_.SetWord(pw::kRightMargin, settings_.Word(pw::kDefaultRightMargin));
    settings_.SetWord(pw::kTopMargin, settings_.Word(pw::kDefaultTopMargin));
    settings_.SetWord(pw::kBottomMargin, settings_.Word(pw::kDefaultBottomMargin));
    settings_.SetWord(pw::kPageLength, settings_.Word(pw::kDefaultPageLength));
    settings_.SetText(StringSlots::kSetupString, settings_.Text(StringSlots::kDefaultSetupString));
    settings_.SetWord(pw::kDoubleSpace, 0);
    settings_.SetWord(pw::kExtraSpaces, 0);
  }
  if (code == 1 || code == 2) settings_.UnsetRange();
  if (code == 1) {
    settings_.SetText(StringSlots::kHeaderLine, {});
    settings_.SetText(StringSlots::kFooterLine, {});
  }
  if (code == 1 || code == 3) settings_.SetBorders({});
}

}  // namespace sheetrun::print
