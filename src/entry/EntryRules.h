#pragma once
// Which cells may be typed into. Two layers decide: protection (the global switch and each cell's
// protected flag) and security (a word of the application that secures whole kinds of cells,
// always or only against the keyboard). These are the plain decisions over a cell's flags; the
// callers look the cell up and show the message.
#include <cstdint>

namespace sheetrun::entry {

// SecurityFlags bits: per kind of cell a bit that secures it always and one that secures it only
// while the keyboard is in control.
namespace security {
inline constexpr uint16_t kMissingAlways = 1u << 0;
inline constexpr uint16_t kFormulaAlways = 1u << 1;
inline constexpr uint16_t kConstantAlways = 1u << 2;
inline constexpr uint16_t kKindChangeAlways = 1u << 3;
inline constexpr uint16_t kMissingKeyboard = 1u << 4;
inline constexpr uint16_t kFormulaKeyboard = 1u << 5;
inline constexpr uint16_t kConstantKeyboard = 1u << 6;
inline constexpr uint16_t kKindChangeKeyboard = 1u << 7;
inline constexpr uint16_t kKeepHiddenColumns = 1u << 15;
}  // namespace security

// Bits of a cell's AttributeFlags word (the first word of its attribute entry) read here.
namespace attribute_bits {
inline constexpr uint16_t kTabStop = 1u << 8;
inline constexpr uint16_t kAllowTypeOver = 1u << 10;
inline constexpr uint16_t kInputFieldMask = 0x6000;  // bits 13-14: the input-field fill
}  // namespace attribute_bits

inline constexpr uint16_t kDrillDownFlag = 1u << 14;  // CellFlags bit 14
inline constexpr uint8_t kInlineTabStop = 1u << 2;    // inline attribute bit of a kind 3 cell

// Message numbers of the two refusals.
inline constexpr int kMsgSecuredCell = 19;
inline constexpr int kMsgProtectedCell = 21;

// The words the decisions read.
struct ProtectionWords {
  uint16_t security_flags = 0;
  int16_t global_protection = 0;  // 1 while Worksheet Global Protect is enabled
  // No macro runs, or the running macro reads the keyboard.
  bool keyboard_in_control = true;

  // The always bit, or the keyboard bit while the keyboard is in control.
  bool Secures(uint16_t always_bit, uint16_t keyboard_bit) const {
    return (security_flags & always_bit) != 0 ||
           (keyboard_in_control && (security_flags & keyboard_bit) != 0);
  }
};

// What the decisions need to know of one cell.
struct EntryCell {
  bool exists = false;
  uint16_t flags = 0;            // CellFlags
  uint16_t attribute_flags = 0;  // AttributeFlags of its entry; 0 for inline attributes (kind 3)

  int Kind() const { return (flags >> 9) & 3; }
  bool IsInlineText() const { return Kind() == 3; }
  bool IsText() const { return Kind() >= 2; }
  bool HasFormula() const { return (flags & 0x8000) != 0; }
  bool HasProtectedFlag() const { return (flags & 0x0800) != 0; }
  bool AllowsTypeOver() const {
    return !IsInlineText() && (attribute_flags & attribute_bits::kAllowTypeOver) != 0;
  }
  bool HasInputField() const {
    return !IsInlineText() && (attribute_flags & attribute_bits::kInputFieldMask) != 0;
  }
  // A fixed label, a blank of a run, or a cell with neither a formula nor an input field.
  bool IsConstant() const { return IsInlineText() || (!HasFormula() && !HasInputField()); }
  // The cell counts as unprotected for the input range: it exists, its flag is clear and it is
  // not an inline-attribute cell.
  bool IsInputStop() const { return exists && !HasProtectedFlag() && !IsInlineText(); }
  bool IsTabStop() const {
    if (!exists) return false;
    if (IsInlineText()) return (flags & kInlineTabStop) != 0;
    return (attribute_flags & attribute_bits::kTabStop) != 0;
  }
};

enum class EntryVerdict { kAllowed, kSecured, kProtected };

inline int MessageOf(EntryVerdict v) {
  return v == EntryVerdict::kSecured     ? kMsgSecuredCell
         : v == EntryVerdict::kProtected ? kMsgProtectedCell
                                         : 0;
}

// May the cell be entered at all?
EntryVerdict EntryCheck(const EntryCell& cell, const ProtectionWords& words);

// Is a change of a cell between text and value secured?
inline bool KindChangeSecured(const ProtectionWords& words) {
  return words.Secures(security::kKindChangeAlways, security::kKindChangeKeyboard);
}

// True when storing a text (or a number) into this existing cell is refused by the kind rule.
bool KindRuleRefuses(const EntryCell& cell, bool value_is_text, const ProtectionWords& words);

// What the cell line shows: "U" for an unprotected cell, "PR" for a protected one while global
// protection is on, nothing otherwise.
enum class CellLineProtection { kNone, kUnprotected, kProtected };
bool CountsAsProtected(const EntryCell& cell);
CellLineProtection CellLineProtectionOf(const EntryCell& cell, int16_t global_protection);

}  // namespace sheetrun::entry
