#pragma once
// The cells changed since the last recalculation: two parallel tables of up to 31 entries, one by
// address (column byte 0..255 and row) and one by packed store position, each kept sorted while a
// run uses them. Check-mode runs look operands up here to decide which formulas to compute.
#include <algorithm>
#include <array>
#include <cstdint>

namespace sheetrun::formula {

class ChangedCells {
 public:
  static constexpr int kCapacity = 31;
  static constexpr uint32_t kNoRecord = 0xFFFFFFFFu;

  int Count() const { return count_; }
  void Clear() { count_ = 0; }
  // Appends without sorting (cells noted between recalculations); false when full.
  bool Append(int column_byte, int row, uint32_t packed_position = kNoRecord) {
    if (count_ >= kCapacity) return false;
    addresses_[count_] = AddressKey(column_byte, row);
    positions_[count_] = packed_position;
    ++count_;
    return true;
  }
  // Appends keeping both tables sorted (a formula computed during a run).
  bool Insert(int column_byte, int row, uint32_t packed_position) {
    if (count_ >= kCapacity) return false;
    InsertSorted(addresses_, AddressKey(column_byte, row));
    InsertSorted(positions_, packed_position);
    ++count_;
    return true;
  }
  void SortAddresses() { std::sort(addresses_.begin(), addresses_.begin() + count_); }
  void SortPositions() { std::sort(positions_.begin(), positions_.begin() + count_); }
  void SetPosition(int i, uint32_t packed) { positions_[i] = packed; }
  int ColumnByteAt(int i) const { return static_cast<int>(addresses_[i] >> 16); }
  int RowAt(int i) const { return static_cast<int16_t>(addresses_[i] & 0xFFFF); }

  bool HasAddress(int column_byte, int row) const {
    return std::binary_search(addresses_.begin(), addresses_.begin() + count_,
                              AddressKey(column_byte, row));
  }
  bool HasPosition(uint32_t packed) const {
    return std::binary_search(positions_.begin(), positions_.begin() + count_, packed);
  }
  // Any listed cell inside key columns c1..c2 and rows r1..r2.
  bool AnyInRange(int c1, int r1, int c2, int r2) const {
    for (int i = 0; i < count_; ++i) {
      int c = ColumnByteAt(i) + 1, r = RowAt(i);
      if (c >= c1 && c <= c2 && r >= r1 && r <= r2) return true;
    }
    return false;
  }

  static uint32_t AddressKey(int column_byte, int row) {
    return (static_cast<uint32_t>(column_byte & 0xFF) << 16) | static_cast<uint16_t>(row);
  }

 private:
  void InsertSorted(std::array<uint32_t, kCapacity>& t, uint32_t v) {
    int i = count_;
    while (i > 0 && t[i - 1] > v) {
      t[i] = t[i - 1];
      --i;
    }
    t[i] = v;
  }

  int count_ = 0;
  std::array<uint32_t, kCapacity> addresses_{};
  std::array<uint32_t, kCapacity> positions_{};
};

}  // namespace sheetrun::formula
