/*
 * Changes column widths in the display and copies them into the worksheet state. SetRange and
 * GlobalWidth share one pattern: remember the old value, apply each width the prompt shows, then
 * settle on the accepted or the old one, redraw and store. A column width of 0 stands for the
 * window's default, so GlobalWidth also moves the columns that have no width of their own.
 */
#include "commands/ColumnWidths.h"

#include "screen/ProgramSettings.h"

namespace sheetrun::commands {

namespace {

constexpr int16_t kEscaped = 0;
constexpr int16_t kDone = 1;
constexpr int16_t kBroken = -1;

}  // namespace

void ColumnWidths::SetWidths(int first_column, int last_column, int width) {
  for (int c = first_column; c <= last_column; ++c) {
    // Columns count from 1 and the array from 0; numbers outside the worksheet are skipped, not
    // treated as errors.
    if (c < 1 || c > screen::WorksheetColumns::kColumns) continue;
    p_.columns.column_width[static_cast<size_t>(c - 1)] = static_cast<int16_t>(width);
  }
  screen::StoreColumnState(p_.columns, p_.state);
}

int16_t ColumnWidths::SetRange(int first_column, int last_column) {
  // What was in force before: Esc gives it back whatever was shown meanwhile.
  std::vector<int16_t> before;
  // Keeps the raw entries and not the effective widths, so that a 0 comes back as 0 and the column
  // goes on following the default.
  for (int c = first_column; c <= last_column; ++c) {
    before.push_back(p_.columns.column_width[static_cast<size_t>(c - 1)]);
  }
  // The first column's effective width is offered for the whole range, even where the others
  // differ.
  int16_t width = static_cast<int16_t>(
      p_.columns.Width(first_column, p_.windows.Current().default_column_width));
  const int16_t result =
      p_.prompts.PromptStepped(kColumnWidthMsg, kLowest, kHighest, width, [&](int16_t shown) {
        SetWidths(first_column, last_column, shown);
        p_.redraw_windows();
      });
  if (result == screen::kEditCancelled) {
    // Restored one by one because the widths may have differed: 9, 0 and 20 come back as such,
    // which one SetWidths call could not do.
    for (int c = first_column; c <= last_column; ++c) {
      p_.columns.column_width[static_cast<size_t>(c - 1)] =
          before[static_cast<size_t>(c - first_column)];
    }
    screen::StoreColumnState(p_.columns, p_.state);
    p_.redraw_windows();
    return kEscaped;
  }
  SetWidths(first_column, last_column, width);
  p_.redraw_windows();
  return kDone;
}

int16_t ColumnWidths::ColumnCommand(int code) {
  const int column = p_.windows.pointer.column;
  switch (code) {
    case 1:
      return SetRange(column, column);
    case 2:
      SetWidths(column, column, 0);
      p_.redraw_windows();
      return kDone;
    case 5: {
      const int choice = p_.menu(kColumnRangeMenu);
      if (choice < 0) return kBroken;
      // Tested after the negative case, so that Ctrl+Break stays distinct from Esc in what the
      // menu gets back.
      if (choice != 1 && choice != 2) return kEscaped;
      int first = 0;
      int last = 0;
      if (!p_.point_columns(kRangeMsg, first, last)) return kEscaped;
      if (choice == 1) return SetRange(first, last);
      SetWidths(first, last, 0);
      p_.redraw_windows();
      return kDone;
    }
    default:
      return kEscaped;
  }
}

int16_t ColumnWidths::GlobalWidth() {
  screen::WorksheetWindow& window = p_.windows.Current();
  const int16_t before = window.default_column_width;
  int16_t width = before;
  auto apply = [&](int16_t shown) {
    window.default_column_width = shown;
    p_.redraw_windows();
  };
  const int16_t result = p_.prompts.PromptStepped(kGlobalWidthMsg, kLowest, kHighest, width, apply);
  // Runs on both paths, since the prompt may have left another width on the screen; the state is
  // stored only after this final value.
  apply(result == screen::kEditCancelled ? before : width);
  screen::StoreWindowState(p_.windows, p_.state);
  return result == screen::kEditCancelled ? kEscaped : kDone;
}

}  // namespace sheetrun::commands
