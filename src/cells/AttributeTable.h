#pragma once
// The attribute sets shared by cells of kinds 0 to 2: up to 256 triples of words, named by the
// low byte of a cell's flags. The words belong to the display and protection code; here they are
// only kept distinct and shared.
#include <array>
#include <cstdint>

namespace sheetrun::cells {

struct AttributeWords {
  uint16_t w0 = 0;  // AttributeFlags: bits 4-6 label prefix code, bits 13-14 input-field fill
  uint16_t w1 = 0;  // FormatWordA
  uint16_t w2 = 0;  // FormatWordB
  friend bool operator==(const AttributeWords&, const AttributeWords&) = default;
};

class AttributeTable {
 public:
  static constexpr int kEntries = 256;

  void Clear() { last_ = -1; }
  // The index of the last entry in use, -1 when empty.
  int LastIndex() const { return last_; }
  void SetLastIndex(int last) { last_ = last < -1 ? -1 : (last >= kEntries ? kEntries - 1 : last); }
  bool Full() const { return last_ >= kEntries - 1; }
  const AttributeWords& At(int index) const { return entries_[index & 0xFF]; }
  AttributeWords& At(int index) { return entries_[index & 0xFF]; }

  int Find(const AttributeWords& words) const {
    for (int i = 0; i <= last_; ++i) {
      if (entries_[i] == words) return i;
    }
    return -1;
  }
  // -1 when full.
  int Append(const AttributeWords& words) {
    if (Full()) return -1;
    entries_[++last_] = words;
    return last_;
  }
  // Keeps the used entries in their order; renumber[old] is each kept entry's new index.
  void Compact(const std::array<bool, kEntries>& used, std::array<uint8_t, kEntries>& renumber) {
    int next = 0;
    for (int i = 0; i <= last_; ++i) {
      renumber[i] = static_cast<uint8_t>(next);
      if (used[i]) entries_[next++] = entries_[i];
    }
    last_ = next - 1;
  }

 private:
  std::array<AttributeWords, kEntries> entries_{};
  int last_ = -1;
};

}  // namespace sheetrun::cells
