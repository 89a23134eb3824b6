/*
 * Stores one value into one cell, or reports why it could not. Both overloads take the same path:
 * the stack version converts the top level, pops it and calls the other, which checks the rules,
 * writes and then notes the change.
 */
#include "entry/StoreEntry.h"

namespace sheetrun::entry {

StoreOutcome EntryStore::StoreEntry(int column, int row, const EntryValue& value) {
  const EntryCell cell = cells_.Inspect(column, row);
  const ProtectionWords words = protection_.Words();
  switch (EntryCheck(cell, words)) {
    case EntryVerdict::kSecured:
      return StoreOutcome::kSecured;
    case EntryVerdict::kProtected:
      return StoreOutcome::kProtected;
    case EntryVerdict::kAllowed:
      break;
  }
  // Asked only once the entry check has allowed the cell; a refusal here is also reported as
  // kSecured.
  if (KindRuleRefuses(cell, value.IsText(), words)) return StoreOutcome::kSecured;
  const uint16_t add = cell.exists && cell.HasFormula() ? cells::cell_flags::kOverride : 0;
  if (!cells_.Write(column, row, value, add)) return StoreOutcome::kNoRoom;
  // Reached only after a successful write, so a refused or failed entry is never noted.
  if (note_) note_(column, row);
  return StoreOutcome::kStored;
}

EntryValue EntryStore::FromLevel(const cells::ValueStack& stack) {
  const cells::ValueLevel& top = stack.TopLevel();
  switch (top.type) {
    case cells::ValueType::kInteger:
      return EntryValue::Long(top.Integer());
    case cells::ValueType::kLong:
      return EntryValue::Long(top.long_value);
    case cells::ValueType::kText:
      return EntryValue::Text(std::string(stack.TopText()));
    case cells::ValueType::kReal:
    case cells::ValueType::kRealInRegister:
      return EntryValue::Number(top.Real());
    case cells::ValueType::kNA:
      return EntryValue::NA();
    default:
      return EntryValue::Err();
  }
}

StoreOutcome EntryStore::StoreEntry(int column, int row, cells::ValueStack& stack) {
  const EntryValue value = FromLevel(stack);
  // Popped before the rules are checked, so a refused entry is consumed too.
  stack.Pop();
  return StoreEntry(column, row, value);
}

}  // namespace sheetrun::entry
