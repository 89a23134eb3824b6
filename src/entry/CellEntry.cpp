/*
 * Takes an entry from the cell pointer to the cell store. EnterCell checks the cell, builds the
 * starting text, then goes round between the line editor and ValueOf until the text is accepted or
 * the edit is cancelled. EnterText runs the same checks once and returns a message number instead
 * of showing it. Both ask Decide what the cell lets its entry become, and both end in Store, which
 * completes a label's prefix.
 */
#include "entry/CellEntry.h"

#include <cstring>

namespace sheetrun::entry {

namespace {
constexpr uint16_t kYesNoFormat = 1u << 13;  // FormatWordA: the Yes/No format
constexpr uint16_t kUseGlobalFormat = 1u << 9;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

bool CellEntry::StartsValue(std::string_view text) const {
  if (text.empty()) return false;
  const char c = text.front();
  if (c >= '0' && c <= '9') return true;
  if (c == settings.currency_symbol) return true;
  // strchr also finds the terminating null of its string, so a null character needs its own test
  // to be kept out.
  return std::strchr(".+-$(,#@", c) != nullptr && c != '\0';
}

bool CellEntry::HasYesNoFormat(int column, int row, const EntryCell& cell) {
  if (!cell.exists) return (screen_.GlobalFormatA() & kYesNoFormat) != 0;
  const cells::AttributeWords words = store_.Cells().AttributesOf(column, row);
  // A cell that uses the global format gets its Yes/No bit from the current global word, not from
  // its own.
  const uint16_t a = (words.w1 & kUseGlobalFormat) ? screen_.GlobalFormatA() : words.w1;
  return (a & kYesNoFormat) != 0;
}

std::string CellEntry::InitialText(int column, int row, const EntryCell& cell, int16_t start,
                                   uint8_t first_key, char& remembered_prefix) {
  remembered_prefix = 0;
  if (start == entry_start::kTyped) return std::string(1, static_cast<char>(first_key));
  if (!cell.exists) return {};
  const cells::ValueState state = cells::StateOf(cell.flags);
  if (state == cells::ValueState::kErr) return "@ERR";
  if (state == cells::ValueState::kNA) return "@NA";
  EntryCells& cells = store_.Cells();
  if (!cell.IsText()) {
    if (state == cells::ValueState::kBlank) return {};
    // FindCell has to come first, because FoundRecord reads the record it found.
    cells.Store().FindCell(column, row);
    const cells::CellRecord rec = cells.Store().FoundRecord();
    const double x = cells::KindOf(rec.flags) == cells::CellKind::kLong ? rec.Long() : rec.Number();
    return evaluator_.EditText(x);
  }
  const char prefix = cells.PrefixOf(column, row);
  std::string text = cells.TextOf(column, row);
  if (start == entry_start::kEditBare) return text;
  if (settings.in_cell_editing && store_.Protection().KeyboardInControl()) {
    // The prefix is kept aside and the label is edited without it.
    remembered_prefix = prefix;
    return text;
  }
  // Outside in-cell editing the prefix is part of the edited text, so the user can change it: a
  // label Total starts as 'Total.
  return std::string(1, prefix) + text;
}

bool CellEntry::ValueOf(const std::string& text, const Decision& d, EntryValue& value) {
  std::string entry = text;
  // Only the first letter counts: "yes" and "True" become "1", "no" and "false" become "0", and
  // other texts pass unchanged. The digit then takes the value path below.
  if (d.yes_no && !entry.empty()) {
    const char c = Upper(entry.front());
    if (c == 'Y' || c == 'T') entry = "1";
    if (c == 'N' || c == 'F') entry = "0";
  }
  if (d.test_number && StartsValue(entry)) {
    if (!evaluator_.Evaluate(entry, value)) return false;
    // The apostrophe keeps Store from reading the first character of a formula's text as a prefix:
    // a result ^abc is stored as '^abc, caret included.
    if (value.IsText()) value.text.insert(value.text.begin(), '\'');
  } else {
    value = EntryValue::Text(entry);
  }
  // A text, typed or the value of a typed formula, may not turn a number cell into a label.
  return !(value.IsText() && !d.kind_change_allowed && d.number_cell);
}

StoreOutcome CellEntry::Store(int column, int row, EntryValue& value, char remembered_prefix,
                              int16_t start, bool show_refusal) {
  // A prefix kept aside goes back even if the text now begins with a prefix character. Otherwise a
  // typed prefix stands, and only a text without one gets the default. The empty test must precede
  // front().
  if (value.IsText()) {
    if (remembered_prefix != 0 && start == entry_start::kEdit) {
      value.text.insert(value.text.begin(), remembered_prefix);
    } else if (value.text.empty() || PrefixCode(value.text.front()) < 0) {
      value.text.insert(value.text.begin(), settings.default_label_prefix);
    }
  }
  const int mode = screen_.ModeNo();
  screen_.SetMode(kWaitMode);
  const StoreOutcome outcome = store_.StoreEntry(column, row, value);
  screen_.SetMode(mode);
  if (show_refusal && (outcome == StoreOutcome::kSecured || outcome == StoreOutcome::kProtected)) {
    screen_.ShowMessageNo(MessageOf(outcome));
  }
  screen_.RedrawCell(column, row);
  if (outcome == StoreOutcome::kStored) screen_.RecalcIfAutomatic();
  return outcome;
}

CellEntry::Decision CellEntry::Decide(int column, int row, const EntryCell& cell,
                                      const ProtectionWords& words) {
  Decision d;
  d.kind_change_allowed = !KindChangeSecured(words);
  d.number_cell = cell.exists && !cell.IsText();
  d.yes_no =
      HasYesNoFormat(column, row, cell) && (d.kind_change_allowed || d.number_cell || !cell.exists);
  // In a label cell whose kind may not change, the value test is off, so 123 typed there is stored
  // as a label and not refused.
  d.test_number = !(!d.kind_change_allowed && cell.exists && cell.IsText());
  return d;
}

bool CellEntry::EnterCell(int column, int row, int16_t start, uint8_t first_key) {
  const EntryCell cell = store_.Cells().Inspect(column, row);
  const ProtectionWords words = store_.Protection().Words();
  const EntryVerdict verdict = EntryCheck(cell, words);
  if (verdict != EntryVerdict::kAllowed) {
    screen_.ShowMessageNo(MessageOf(verdict));
    return false;
  }
  if (start == entry_start::kEditBare) editor_.SetOverwriteMode(true);

  char remembered_prefix = 0;
  std::string text = InitialText(column, row, cell, start, first_key, remembered_prefix);
  Decision decision = Decide(column, row, cell, words);

  EntryValue value;
  for (;;) {
    // Only a negative result cancels, leaving the cell untouched. Enter on an empty text goes on
    // as an empty label, which Store gives a prefix.
    if (editor_.EditEntry(text, start, settings.in_cell_editing) < 0) return false;
    // A label edited with its prefix kept stays a label whatever it now begins with.
    Decision now = decision;
    // Without this, a label 2nd floor edited without its prefix would be evaluated because it
    // begins with a digit.
    now.test_number =
        decision.test_number && !(remembered_prefix != 0 && start == entry_start::kEdit);
    if (ValueOf(text, now, value)) break;
    // The text stays as typed and is edited again.
    screen_.ErrorBeep();
    editor_.CancelKeyRepeat();
    // The next round edits the rejected text and no longer starts from the typed character. An
    // entry that began as typed has no remembered prefix, so its value test stays on.
    start = entry_start::kEdit;
  }
  return Store(column, row, value, remembered_prefix, start, true) == StoreOutcome::kStored;
}

TypedEntry CellEntry::EnterText(int column, int row, std::string_view text) {
  const EntryCell cell = store_.Cells().Inspect(column, row);
  const ProtectionWords words = store_.Protection().Words();
  const EntryVerdict verdict = EntryCheck(cell, words);
  if (verdict != EntryVerdict::kAllowed) return {false, MessageOf(verdict)};
  EntryValue value;
  if (!ValueOf(std::string(text), Decide(column, row, cell, words), value)) return {false, 0};
  const StoreOutcome outcome = Store(column, row, value, 0, entry_start::kTyped, false);
  if (outcome == StoreOutcome::kStored) return {true, 0};
  return {false, MessageOf(outcome)};
}

}  // namespace sheetrun::entry
