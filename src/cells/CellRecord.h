#pragma once
// The 12-byte record of the cell store: flags word, row word, 8-byte payload, little-endian.
// CellRecord is the value form that callers build and inspect; the bytes in a page are only
// touched through Load and Save.
#include <array>
#include <cstdint>

#include "cells/LittleEndian.h"

namespace sheetrun::cells {

// CellFlags bits.
namespace cell_flags {
inline constexpr uint16_t kAttributeMask = 0x00FF;     // kinds 0-2: AttributeIndex; kind 3: inline
inline constexpr uint16_t kInlineRun = 0x0002;         // kind 3: a RunRecord
inline constexpr uint16_t kInlineResultText = 0x0008;  // kind 3: text lies in the ResultTextArea
inline constexpr uint16_t kInlinePrefixMask = 0x0070;  // kind 3: label prefix code
inline constexpr int kPrefixShift = 4;
inline constexpr uint16_t kOverride = 0x0100;
inline constexpr uint16_t kKindMask = 0x0600;
inline constexpr int kKindShift = 9;
inline constexpr uint16_t kProtected = 0x0800;
inline constexpr uint16_t kValueStateMask = 0x3000;
inline constexpr int kValueStateShift = 12;
inline constexpr uint16_t kTransientMark = 0x4000;
inline constexpr uint16_t kFormula = 0x8000;
// Masks whose bits must all be set.
inline constexpr uint16_t kRunMask = 0x0602;
inline constexpr uint16_t kResultTextMask = 0x0608;
}  // namespace cell_flags

enum class CellKind : uint8_t { kNumber = 0, kLong = 1, kText = 2, kInlineText = 3 };
enum class ValueState : uint8_t { kPlain = 0, kBlank = 1, kErr = 2, kNA = 3 };

inline CellKind KindOf(uint16_t flags) {
  return static_cast<CellKind>((flags & cell_flags::kKindMask) >> cell_flags::kKindShift);
}
inline ValueState StateOf(uint16_t flags) {
  return static_cast<ValueState>((flags & cell_flags::kValueStateMask) >>
                                 cell_flags::kValueStateShift);
}
inline uint16_t WithKind(uint16_t flags, CellKind kind) {
  return static_cast<uint16_t>((flags & ~cell_flags::kKindMask) |
                               (static_cast<uint16_t>(kind) << cell_flags::kKindShift));
}
inline uint16_t WithState(uint16_t flags, ValueState state) {
  return static_cast<uint16_t>((flags & ~cell_flags::kValueStateMask) |
                               (static_cast<uint16_t>(state) << cell_flags::kValueStateShift));
}
inline bool IsRun(uint16_t flags) {
  return (flags & cell_flags::kRunMask) == cell_flags::kRunMask;
}
inline bool IsResultText(uint16_t flags) {
  return (flags & cell_flags::kResultTextMask) == cell_flags::kResultTextMask;
}
// Kinds 2 and 3 carry a text payload.
inline bool IsTextKind(uint16_t flags) {
  return (flags & 0x0400) != 0;
}

// Record byte offsets.
namespace record_bytes {
inline constexpr int kFlags = 0;
inline constexpr int kRow = 2;
inline constexpr int kPayload = 4;
inline constexpr int kTextLength = 4;
inline constexpr int kFirstWord = 6;  // first two text characters, or a run's count
inline constexpr int kChunkOffset = 8;
inline constexpr int kChunkPage = 10;
}  // namespace record_bytes

struct CellRecord {
  uint16_t flags = 0;
  int16_t row = 0;
  std::array<uint8_t, 8> payload{};

  static CellRecord Load(const uint8_t* p) {
    CellRecord r;
    r.flags = ReadU16(p);
    r.row = ReadI16(p + 2);
    for (int i = 0; i < 8; ++i) r.payload[i] = p[4 + i];
    return r;
  }
  void Save(uint8_t* p) const {
    WriteU16(p, flags);
    WriteI16(p + 2, row);
    for (int i = 0; i < 8; ++i) p[4 + i] = payload[i];
  }

  // Payload words (word 0 is bytes 4-5).
  uint16_t Word(int i) const { return ReadU16(&payload[2 * i]); }
  void SetWord(int i, uint16_t v) { WriteU16(&payload[2 * i], v); }
  double Number() const { return ReadF64(payload.data()); }
  void SetNumber(double v) { WriteF64(payload.data(), v); }
  int32_t Long() const { return ReadI32(payload.data()); }
  void SetLong(int32_t v) { WriteI32(payload.data(), v); }
  // A run stands for rows row .. row + RunCount() - 1.
  uint16_t RunCount() const { return Word(1); }
  void SetRunCount(uint16_t n) { SetWord(1, n); }
  // The last row a record stands for (its own row unless it is a run).
  int LastRow() const { return IsRun(flags) ? row + RunCount() - 1 : row; }

  friend bool operator==(const CellRecord&, const CellRecord&) = default;
};

}  // namespace sheetrun::cells
