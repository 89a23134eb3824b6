#pragma once
// What a cell's flags say about protection, shared by cell entry (which refuses what may not be
// typed) and the control panel's cell line (which shows "U" or "PR"): one rule, so the line never
// shows "U" on a cell that refuses what is typed.
#include <cstdint>

namespace sheetrun::cells {

// Bits of a cell's AttributeFlags word (the first word of its attribute entry) read here.
namespace attribute_bits {
inline constexpr uint16_t kTabStop = 1u << 8;
inline constexpr uint16_t kAllowTypeOver = 1u << 10;
inline constexpr uint16_t kInputFieldMask = 0x6000;  // bits 13-14: the input-field fill
}  // namespace attribute_bits

inline constexpr uint16_t kDrillDownFlag = 1u << 14;  // CellFlags bit 14
inline constexpr uint8_t kInlineTabStop = 1u << 2;    // inline attribute bit of a kind 3 cell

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

// What the cell line shows: "U" for an unprotected cell, "PR" for a protected one while global
// protection is on, nothing otherwise.
enum class CellLineProtection { kNone, kUnprotected, kProtected };
bool CountsAsProtected(const EntryCell& cell);
CellLineProtection CellLineProtectionOf(const EntryCell& cell, int16_t global_protection);

}  // namespace sheetrun::cells
