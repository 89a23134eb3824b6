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
  return std::strchr(".+-$(,#@", c) != nullptr && c != '\0';
}

bool CellEntry::HasYesNoFormat(int column, int row, const EntryCell& cell) {
  if (!cell.exists) return (screen_.GlobalFormatA() & kYesNoFormat) != 0;
  const cells::AttributeWords words = store_.Cells().AttributesOf(column, row);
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
  return std::string(1, prefix) + text;
}

bool CellEntry::EnterCell(int column, int row, int16_t start, uint8_t first_key) {
  const EntryCell cell = store_.Cells().Inspect(column, row);
  const ProtectionWords words = store_.Protection().Words();
  const EntryVerdict verdict = EntryCheck(cell, words);
  if (verdict != EntryVerdict::kAllowed) {
    screen_.ShowMessageNo(MessageOf(verdict));
    return false;
  }
  const bool kind_change_allowed = !KindChangeSecured(words);
  if (start == entry_start::kEditBare) editor_.SetOverwriteMode(true);

  char remembered_prefix = 0;
  std::string text = InitialText(column, row, cell, start, first_key, remembered_prefix);
  const bool number_cell = cell.exists && !cell.IsText();
  const bool yes_no =
      HasYesNoFormat(column, row, cell) && (kind_change_allowed || number_cell || !cell.exists);

  EntryValue value;
  for (;;) {
    if (editor_.EditEntry(text, start, settings.in_cell_editing) < 0) return false;

    std::string entry = text;
    if (yes_no && !entry.empty()) {
      const char c = Upper(entry.front());
      if (c == 'Y' || c == 'T') entry = "1";
      if (c == 'N' || c == 'F') entry = "0";
    }
    const bool test_number = !(remembered_prefix != 0 && start == entry_start::kEdit) &&
                             !(!kind_change_allowed && cell.exists && cell.IsText());
    bool refused = false;
    if (test_number && StartsValue(entry)) {
      if (!evaluator_.Evaluate(entry, value)) {
        refused = true;
      } else if (value.IsText()) {
        value.text.insert(value.text.begin(), '\'');
      }
    } else {
      value = EntryValue::Text(entry);
    }
    // A text, typed or the value of a typed formula, may not turn a number cell into a label.
    if (!refused && value.IsText() && !kind_change_allowed && number_cell) refused = true;
    if (!refused) break;
    // The text stays as typed and is edited again.
    screen_.ErrorBeep();
    editor_.CancelKeyRepeat();
    start = entry_start::kEdit;
  }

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
  if (outcome == StoreOutcome::kSecured || outcome == StoreOutcome::kProtected) {
    screen_.ShowMessageNo(MessageOf(outcome));
  }
  screen_.RedrawCell(column, row);
  if (outcome != StoreOutcome::kStored) return false;
  screen_.RecalcIfAutomatic();
  return true;
}

}  // namespace sheetrun::entry
