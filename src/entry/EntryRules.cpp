/*
 * Decides from a cell's flags and the protection words whether an entry is refused. Security is
 * tested before protection, so a cell that both refuse is reported as secured.
 */
#include "entry/EntryRules.h"

namespace sheetrun::entry {

EntryVerdict EntryCheck(const EntryCell& cell, const ProtectionWords& words) {
  bool secured = false;
  // A formula cell open to typing returns at once and so skips the protection test too.
  if (!cell.exists) {
    secured = words.Secures(security::kMissingAlways, security::kMissingKeyboard);
  } else if (cell.HasFormula() && !cell.IsInlineText()) {
    // A formula cell that may be typed over is never secured.
    if (cell.AllowsTypeOver()) return EntryVerdict::kAllowed;
    secured = words.Secures(security::kFormulaAlways, security::kFormulaKeyboard);
  } else if (cell.IsConstant()) {
    secured = words.Secures(security::kConstantAlways, security::kConstantKeyboard);
  }
  if (secured) return EntryVerdict::kSecured;
  if (words.global_protection != 0 && CountsAsProtected(cell)) return EntryVerdict::kProtected;
  return EntryVerdict::kAllowed;
}

bool KindRuleRefuses(const EntryCell& cell, bool value_is_text, const ProtectionWords& words) {
  // A missing cell has no kind to change. With the kind change secured, a text into a number cell
  // is refused, a number is not.
  if (!cell.exists || !KindChangeSecured(words)) return false;
  return value_is_text != cell.IsText();
}

}  // namespace sheetrun::entry
