#pragma once
// The bits of a cell's three attribute words that the display reads: the attribute flags, and the
// two format words that say how a value is shown.
#include <cstdint>

#include "cells/CellRecord.h"

namespace sheetrun::screen {

namespace attribute_flags {
inline constexpr uint16_t kPrefixMask = 0x0070;  // label prefix code, bits 4-6
inline constexpr int kPrefixShift = 4;
inline constexpr uint16_t kHiddenMask = 0x0280;  // either bit hides the cell
inline constexpr uint16_t kHiddenInline = 0x0200;
inline constexpr uint16_t kTabStop = 0x0100;
inline constexpr uint16_t kTypeOver = 0x0400;  // a formula cell that allows type-over
inline constexpr uint16_t kFillMask = 0x6000;  // fill character of an empty input field
inline constexpr uint16_t kFillBlank = 0x2000;
inline constexpr uint16_t kFillUnderline = 0x4000;
inline constexpr uint16_t kFillDot = 0x6000;
}  // namespace attribute_flags

namespace format_a {
inline constexpr uint16_t kGeneral = 0x0100;
inline constexpr uint16_t kUseGlobal = 0x0200;
inline constexpr uint16_t kPlusSign = 0x0800;
inline constexpr uint16_t kBar = 0x1000;
inline constexpr uint16_t kYesNo = 0x2000;
}  // namespace format_a

namespace format_b {
inline constexpr uint16_t kDecimalsMask = 0x000F;  // or the date/time format number
inline constexpr uint16_t kThousands = 0x0010;
inline constexpr uint16_t kAlwaysPoint = 0x0020;
inline constexpr uint16_t kScientific = 0x0040;
inline constexpr uint16_t kWholeNumber = 0x0080;
inline constexpr uint16_t kDropZeros = 0x0100;
inline constexpr uint16_t kCurrency = 0x0200;
inline constexpr uint16_t kPercent = 0x0400;
inline constexpr uint16_t kDateTime = 0x0800;
inline constexpr uint16_t kCreditDebit = 0x1000;
inline constexpr uint16_t kZeroSuppress = 0x4000;
inline constexpr uint16_t kParentheses = 0x8000;
}  // namespace format_b

// CellFlags bits the display tests, under the display's names; the store's record defines them.
namespace cell_flags {
inline constexpr uint16_t kInlineMask = cells::cell_flags::kAttributeMask;
inline constexpr uint16_t kOverride = cells::cell_flags::kOverride;
inline constexpr uint16_t kKindMask = cells::cell_flags::kKindMask;
inline constexpr int kKindShift = cells::cell_flags::kKindShift;
inline constexpr uint16_t kProtected = cells::cell_flags::kProtected;
inline constexpr uint16_t kStateMask = cells::cell_flags::kValueStateMask;
inline constexpr int kStateShift = cells::cell_flags::kValueStateShift;
inline constexpr uint16_t kMark = cells::cell_flags::kTransientMark;
inline constexpr uint16_t kFormula = cells::cell_flags::kFormula;
}  // namespace cell_flags

}  // namespace sheetrun::screen
