// Cells: values stored as entries, erasing, a cell's shown text, and range recalculation.
#include <cmath>

#include "macro/CommandRoutines.h"
#include "macro/MacroInterpreter.h"
#include "screen/FormatCell.h"
#include "screen/StatusLine.h"

namespace sheetrun::macro::routines {

namespace {

// A larger count is cut to this while it is still a double, so the cast to int cannot overflow.
constexpr int kMaxIterations = 1000;
constexpr int kMaxWidth = 240;

// The value of {LET} and {PUT}: with :STRING the text as written; otherwise a formula's value,
// and a text that does not parse is a label (but fails with :VALUE).
CommandResult StoreAsLet(CommandContext& c, cells::CellRef cell, const MacroArgument& v) {
  entry::EntryValue value;
  // The apostrophe in front marks the text as a label; quotes in the written text stay, whereas
  // the fallback below removes them.
  if (v.type == ArgumentType::kString) {
    value = entry::EntryValue::Text("'" + v.written);
  } else if (!c.run.Evaluate(v.written, value)) {
    if (v.type == ArgumentType::kValue) return CommandResult::kFail;
    value = entry::EntryValue::Text("'" + Unquote(v.written));
  }
  // When the value could not be stored the macro is left alone: kDone shows no further message,
  // and no recalculation is asked for.
  if (!c.run.StoreValue(cell, value)) return CommandResult::kDone;
  c.run.RequestRecalc();
  return CommandResult::kGoOn;
}

// An offset into a range of `size` cells, checked while it is still a double.
bool Offset(double value, int size, int& out) {
  // Written as a negated test so that NaN fails too. With size 3, 2.9 gives 2, while 3 and -0.5
  // are refused.
  if (!(value >= 0 && value < size)) return false;
  out = static_cast<int>(value);
  return true;
}

// The cell's text as the worksheet shows it in a field of the width.
std::string ShownText(MacroParts& p, cells::CellRef cell, int width) {
  const screen::WorksheetWindow& window = p.display.windows.Current();
  screen::DisplayCell shown;
  // A cell that cannot be read shows as blanks over the full width, not as an empty text.
  if (!p.display_cells.ReadCell(cell.column, cell.row, shown)) return std::string(width, ' ');
  // Attributes are decoded against the current window's global format, so the text can depend on
  // which window is current.
  const screen::AttributeWords global{window.global_flags, window.global_format_a,
                                      window.global_format_b};
  const screen::DecodedAttributes decoded = screen::DecodeAttributes(
      shown.flags, {shown.entry_flags, shown.entry_format_a, shown.entry_format_b}, global);
  const screen::CellContent content{true, shown.number, shown.long_value, shown.text};
  screen::CellField field{};
  p.display.Formatter().FormatCell(decoded, content, width, field);
  return std::string(field.View().substr(0, static_cast<size_t>(width)));
}

// Computes the range once, or repeatedly until the condition is true or the count runs out. For
// A1:B2 the order is A1, A2, B1, B2 by columns and A1, B1, A2, B2 by rows.
CommandResult RecalcRange(CommandContext& c, bool by_columns) {
  MacroParts& p = c.run.Parts();
  const cells::CellRange range = c.Range(0);
  if (range.first_row < 1) return CommandResult::kWrongTarget;
  std::string condition;
  if (c.Count() >= 2) {
    condition = c.Arg(1).written;
    // An empty condition must fail here, because further down an empty string means that no
    // condition was given.
    if (condition.empty()) return CommandResult::kFail;
  }
  int iterations = 1;
  if (c.Count() == 3) {
    double n = 0;
    // A count that cannot be evaluated, or is below 1, is no error: one pass is made. 2.7 gives 2
    // passes.
    if (c.run.EvaluateNumber(c.Arg(2).text, n) && n >= 1) {
      iterations = n > kMaxIterations ? kMaxIterations : static_cast<int>(n);
    }
  }
  // Each way out of the loop below is a break, not a return, so that this mode is drawn again and
  // the windows are redrawn.
  const int previous = p.display.ModeNo();
  p.display.DrawModeIndicator(screen::kWaitMode);
  const int last_column = std::min<int>(range.last_column, cells::kLastWorksheetKey);
  for (;;) {
    if (by_columns) {
      for (int column = range.first_column; column <= last_column; ++column)
        for (int row = range.first_row; row <= range.last_row; ++row)
          p.recalculation.ComputeFormulaAt(column, row);
    } else {
      for (int row = range.first_row; row <= range.last_row; ++row)
        for (int column = range.first_column; column <= last_column; ++column)
          p.recalculation.ComputeFormulaAt(column, row);
    }
    // The tests come after the pass, so the range is computed once even if the condition is true
    // from the start.
    if (condition.empty()) break;
    p.services.PollBreak();
    // A pending break ends the loop only while break_off is zero; it is not cleared here.
    if (p.keys.BreakPending() && p.keys.break_off == 0) break;
    double value = 0;
    // The condition's text is evaluated anew after each pass; an evaluation that fails ends the
    // loop just as a true condition does.
    if (!c.run.EvaluateNumber(condition, value) || value != 0) break;
    // A count of 3 goes to 2, 1 and 0, which ends the loop after the third pass.
    if (--iterations < 1) break;
  }
  p.display.DrawModeIndicator(previous);
  p.display.RedrawWindows();
  return CommandResult::kGoOn;
}

}  // namespace

// The table gives a kind only for the first argument, so the second arrives unread and StoreAsLet
// evaluates it.
CommandResult Let(CommandContext& c) {
  return StoreAsLet(c, c.Cell(0), c.Arg(1));
}

CommandResult Put(CommandContext& c) {
  const cells::CellRange range = c.Range(0);
  int column = 0;
  int row = 0;
  // Offsets count from 0 at the range's first cell: in B2:D5, column 2 and row 3 give D5, and
  // column 3 fails.
  if (!Offset(c.Number(1), range.last_column - range.first_column + 1, column) ||
      !Offset(c.Number(2), range.last_row - range.first_row + 1, row)) {
    return CommandResult::kFail;
  }
  return StoreAsLet(c,
                    {static_cast<int16_t>(range.first_column + column),
                     static_cast<int16_t>(range.first_row + row)},
                    c.Arg(3));
}

CommandResult Blank(CommandContext& c) {
  if (!c.run.Hooks().erase_range) {
    c.run.ShowMessageNo(MacroInterpreter::kMsgNotImplemented);
    return CommandResult::kDone;
  }
  // Taken before the erase so that an interruption during it can be noticed; the macro's position
  // is then no longer this command's to continue from.
  const uint64_t before = c.run.Interruptions();
  const bool erased = c.run.Hooks().erase_range(c.Range(0));
  if (c.run.Interruptions() != before) return CommandResult::kDone;
  if (erased) c.run.RequestRecalc();
  return CommandResult::kGoOn;
}

CommandResult Contents(CommandContext& c) {
  MacroParts& p = c.run.Parts();
  const cells::CellRef source = c.Cell(1);
  int width = 0;
  if (c.Count() >= 3) {
    const double w = c.Number(2);
    // Zero stands for the column's own width. Negative numbers, NaN and fractions such as 0.5 end
    // up there too; 500 becomes 240.
    width = w > 0 ? (w < kMaxWidth ? static_cast<int>(w) : kMaxWidth) : 0;
  }
  if (width == 0) {
    width =
        p.display.columns.Width(source.column, p.display.windows.Current().default_column_width);
  }
  // The column's own width has not been bounded yet, and ShownText turns the width into a size_t,
  // where a negative one would become huge.
  if (width < 1) width = 1;
  if (width > kMaxWidth) width = kMaxWidth;
  if (!c.run.StoreLabel(c.Cell(0), ShownText(p, source, width))) return CommandResult::kDone;
  c.run.RequestRecalc();
  return CommandResult::kGoOn;
}

CommandResult Recalc(CommandContext& c) {
  return RecalcRange(c, false);
}

CommandResult RecalcCol(CommandContext& c) {
  return RecalcRange(c, true);
}

}  // namespace sheetrun::macro::routines
