#pragma once
// Which cells may be typed into. Two layers decide: protection (the global switch and each cell's
// protected flag) and security (a word of the application that secures whole kinds of cells,
// always or only against the keyboard). These are the plain decisions over a cell's flags; the
// callers look the cell up and show the message.
#include <cstdint>

#include "cells/CellProtection.h"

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

// The cell facts and the cell line's protection rule are the cells' own.
namespace attribute_bits = cells::attribute_bits;
using cells::EntryCell;
using cells::kDrillDownFlag;
using cells::kInlineTabStop;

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

using cells::CellLineProtection;
using cells::CellLineProtectionOf;
using cells::CountsAsProtected;

}  // namespace sheetrun::entry
