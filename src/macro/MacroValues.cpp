// How the macro commands read their arguments and store into cells: locations, formula values,
// numbers and texts, and the entry rules of every store.
#include "commands/RangeNames.h"
#include "macro/MacroInterpreter.h"

namespace sheetrun::macro {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// Parses the text by way of the builder's value stack: the text is pushed, the address parser
// works on it, and the result is picked up from the store's current range. On failure the caller's
// range is left untouched.
bool MacroInterpreter::ReadLocation(std::string_view text, cells::CellRange& range) {
  text = Trimmed(text);
  if (text.empty() || !RoomFor(text.size())) return false;
  const int level = p_.builder.Stack().Top();
  p_.builder.PushText(text);
  const bool ok = p_.addresses.ParseLocation(false);
  // The stack goes back to its old level before the result is looked at, so a failed parse leaves
  // nothing behind either.
  p_.builder.Stack().SetTop(level);
  if (!ok) return false;
  range = p_.store.CurrentRange();
  return true;
}

// Unlike ReadLocation this does not trim: spaces alone count as text and reach the evaluator.
bool MacroInterpreter::Evaluate(std::string_view text, entry::EntryValue& value) {
  if (text.empty() || !RoomFor(text.size())) return false;
  cells::ValueStack& stack = p_.builder.Stack();
  const int level = stack.Top();
  p_.builder.PushText(text);
  const bool ok = p_.typed.EvaluateText() == 0;
  // The value has to be taken before SetTop drops the level it lies on.
  if (ok) value = entry::EntryStore::FromLevel(stack);
  stack.SetTop(level);
  return ok;
}

bool MacroInterpreter::EvaluateNumber(std::string_view text, double& number) {
  entry::EntryValue value;
  if (!Evaluate(text, value)) return false;
  if (value.type == entry::EntryValue::Type::kNumber) {
    number = value.number;
    return true;
  }
  if (value.type == entry::EntryValue::Type::kLong) {
    number = value.whole;
    return true;
  }
  return false;
}

// Falls back to the text as written when it does not evaluate or gives no text, so a formula whose
// value is the number 10 comes back as its own writing, not as "10".
std::string MacroInterpreter::EvaluateText(std::string_view text) {
  entry::EntryValue value;
  if (Evaluate(text, value) && value.IsText()) return value.text;
  return std::string(text);
}

bool MacroInterpreter::StoreValue(cells::CellRef cell, const entry::EntryValue& value) {
  const entry::StoreOutcome outcome = p_.entries.StoreEntry(cell.column, cell.row, value);
  if (outcome == entry::StoreOutcome::kStored) return true;
  if (const int msg = entry::MessageOf(outcome); msg != 0) {
    ShowMessageNo(msg);
  } else {
    // No room in the store: the value cannot be stored in that cell.
    ShowCommandError(kMsgWrongTarget);
  }
  return false;
}

bool MacroInterpreter::StoreLabel(cells::CellRef cell, std::string_view text) {
  // The prefix is put before whatever the text holds, so 12 is stored as the label '12 and not as
  // a number.
  std::string label = "'";
  label += text;
  return StoreValue(cell, entry::EntryValue::Text(std::move(label)));
}

std::string MacroInterpreter::AddressText(const cells::CellRange& range) {
  const cells::CellRange r = cells::NormalizeRange(range);
  std::string text =
      commands::RangeNames::ColumnLetters(r.first_column) + std::to_string(r.first_row);
  // A single cell is written as one address, anything larger as two joined by "..".
  if (r.first_column != r.last_column || r.first_row != r.last_row) {
    text += "..";
    text += commands::RangeNames::ColumnLetters(r.last_column) + std::to_string(r.last_row);
  }
  return text;
}

}  // namespace sheetrun::macro
