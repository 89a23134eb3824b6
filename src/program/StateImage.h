#pragma once
// The worksheet state of a program section: 6854 bytes copied from one block of state, with the
// cell store's ColumnIndex at its start, followed in the state stream by the string slots. Beyond
// the ColumnIndex and the print settings the layout is this program's own: the maker, the loader
// and the parameter saver all use the offsets below, and the Parts that own a value read and
// write it here by name. The free areas are kept as they are.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "program/ByteIo.h"

namespace sheetrun::program {

namespace state_offset {
inline constexpr int kFirstWord = 0;
inline constexpr int kColumnPages = 2;       // 801 signed words
inline constexpr int kColumnOffsets = 1604;  // 801 signed words
inline constexpr int kRecalcMode = 3206;     // 0 automatic, else manual
inline constexpr int kRecalcOrder = 3208;
inline constexpr int kIterationCount = 3210;
inline constexpr int kGlobalProtection = 3212;
inline constexpr int kZeroDisplay = 3214;         // 0 no, 1 yes, 2 label
inline constexpr int kDefaultLabelPrefix = 3216;  // the prefix character
inline constexpr int kSaveMode = 3218;            // 0 input, 1 both, -1 all
inline constexpr int kSlashOff = 3220;
inline constexpr int kEscapeOff = 3222;
inline constexpr int kBellOff = 3224;
inline constexpr int kGlobalFormat = 3226;
inline constexpr int kGlobalColumnWidth = 3228;
inline constexpr int kFileLinkCount = 3230;
inline constexpr int kCombineMode = 3232;
inline constexpr int kLastRow = 3234;
inline constexpr int kLastColumn = 3236;
inline constexpr int kWindows = 3238;  // two windows of 32 bytes
inline constexpr int kWindowSize = 32;
inline constexpr int kColumnWidths = 3302;     // two windows of 256 bytes: 0 = global width,
inline constexpr int kColumnWidthsSize = 256;  // bit 7 = hidden, bits 0-6 = width
inline constexpr int kAttributeTable = 3814;   // 256 entries of three words
inline constexpr int kAttributeEntries = 256;
inline constexpr int kAttributeLast = 5350;  // index of the last entry in use, -1 when empty
inline constexpr int kNameCount = 5352;      // range names in NameColumn
inline constexpr int kGraphCount = 5354;     // named graphs in GraphColumn
// Circular worksheets: the flag (not 0: the formulas have a cycle, so recalculation repeats its
// pass the iteration count of times) and the cell whose formula starts the part of the
// calculation order that every pass computes (column word, row word; row 0: none). The maker
// derives both from the formulas; the running program only reads them.
inline constexpr int kCircularFlag = 5356;
inline constexpr int kAlwaysComputeColumn = 5358;  // key column 1..256
inline constexpr int kAlwaysComputeRow = 5360;
inline constexpr int kFreeForOtherParts = 5362;  // up to the print settings
inline constexpr int kPrintSettings = 5884;      // 23 words, up to 5929
inline constexpr int kFreeAfterPrint = 5930;
// The current graph's settings block (184 bytes); its texts are string slots 1 to 10. An all-zero
// block (a skip factor of 0) is one that was never written: the graph's defaults apply.
inline constexpr int kGraphSettings = 5930;
inline constexpr int kGraphSettingsSize = 184;
inline constexpr int kAvailability = 6314;  // one byte per menu item 1..540
inline constexpr int kAvailabilityItems = 540;
}  // namespace state_offset

// One position of the record sequence: a cell page and a byte offset in it.
struct StoredPosition {
  int16_t page = 0;
  int16_t offset = 0;
  friend bool operator==(const StoredPosition&, const StoredPosition&) = default;
};

inline constexpr int kRecordSize = 12;
inline constexpr int kRecordsPerPage = 1365;
inline constexpr int kPageBytes = 16380;  // the record bytes of one cell page
inline constexpr int kLastRecordOffset = 16368;
inline int64_t LinearPosition(StoredPosition p) {
  return static_cast<int64_t>(p.page) * kPageBytes + p.offset;
}
inline StoredPosition PositionAt(int64_t linear) {
  return {static_cast<int16_t>(linear / kPageBytes), static_cast<int16_t>(linear % kPageBytes)};
}

class StateImage {
 public:
  static constexpr int kSize = 6854;
  static constexpr int kColumnEntries = 801;
  static constexpr int kSequenceEnd = 799;  // the ColumnIndex entry of the sequence's end

  StateImage() { bytes_.fill(0); }
  // A new application's state: an empty store, automatic recalculation, apostrophe prefix,
  // every menu item available.
  static StateImage Delivered();

  std::span<const uint8_t, kSize> Bytes() const { return bytes_; }
  std::span<uint8_t, kSize> MutableBytes() { return bytes_; }

  int16_t Word(int offset) const { return LoadI16Le(&bytes_[offset]); }
  void SetWord(int offset, int16_t value) { StoreI16Le(&bytes_[offset], value); }
  uint8_t Byte(int offset) const { return bytes_[offset]; }
  void SetByte(int offset, uint8_t value) { bytes_[offset] = value; }

  StoredPosition ColumnEntry(int k) const {
    return {Word(state_offset::kColumnPages + 2 * k), Word(state_offset::kColumnOffsets + 2 * k)};
  }
  void SetColumnEntry(int k, StoredPosition p) {
    SetWord(state_offset::kColumnPages + 2 * k, p.page);
    SetWord(state_offset::kColumnOffsets + 2 * k, p.offset);
  }
  // Item availability, items 1..540 (2 or more: unavailable).
  uint8_t Availability(int item) const { return bytes_[state_offset::kAvailability + item - 1]; }
  void SetAvailability(int item, uint8_t flag) {
    bytes_[state_offset::kAvailability + item - 1] = flag;
  }

  friend bool operator==(const StateImage&, const StateImage&) = default;

 private:
  std::array<uint8_t, kSize> bytes_;
};

// The texts kept beside the state: 25 slots, of which 24 are stored (slot 23 never is).
class StringSlots {
 public:
  static constexpr int kSlots = 25;
  static constexpr int kSkippedSlot = 23;
  // Slot numbers, 1-based.
  static constexpr int kFirstTitle = 1, kSecondTitle = 2, kXTitle = 3, kYTitle = 4;
  static constexpr int kFirstLegend = 5;  // legends A..F: slots 5..10
  static constexpr int kPunctuation = 11, kRecalcOrderText = 12, kCarried = 13;
  static constexpr int kBoldOnSetup = 14, kBoldOffSetup = 15, kSetupString = 16, kFooterLine = 17,
                       kHeaderLine = 18, kDefaultSetupString = 19, kHeaderSetup = 20,
                       kFooterSetup = 21, kBodySetup = 22;
  static constexpr int kCurrency = 24, kZeroLabel = 25;

  const std::string& Slot(int n) const { return slots_[n - 1]; }
  void SetSlot(int n, std::string text) { slots_[n - 1] = std::move(text); }

  friend bool operator==(const StringSlots&, const StringSlots&) = default;

 private:
  std::array<std::string, kSlots> slots_;
};

}  // namespace sheetrun::program
