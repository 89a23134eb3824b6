#pragma once
// The codec's benchmark input: worksheet-like bytes as program files and packed worksheets hold
// them (cell records, labels, numbers as doubles, runs of zeros and blanks), the same bytes for
// every run, so that another packer can be timed on the very same input.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace sheetrun::bench {

// 100 MB, as the codec's speed is quoted.
inline constexpr size_t kCodecInputSize = 100'000'000;

inline std::vector<uint8_t> CodecInput(size_t size = kCodecInputSize) {
  std::mt19937 rng(42);
  const char* labels[] = {"Total",      "Expenses",    "Income",   "January",        "Rent",
                          "Net profit", "Budget 1992", "Salaries", "Office supplies"};
  std::vector<uint8_t> out;
  out.reserve(size + 64);
  uint16_t row = 1;
  while (out.size() < size) {
    switch (rng() % 5) {
      case 0: {  // a cell record: flags, row, payload
        uint8_t record[12] = {0x02, static_cast<uint8_t>(rng() % 4 << 1), static_cast<uint8_t>(row),
                              static_cast<uint8_t>(row >> 8)};
        for (int i = 4; i < 12; ++i) record[i] = static_cast<uint8_t>(rng() % 3 ? 0 : rng());
        out.insert(out.end(), record, record + 12);
        ++row;
        break;
      }
      case 1: {
        const std::string text = std::string("'") + labels[rng() % 9];
        out.insert(out.end(), text.begin(), text.end());
        break;
      }
      case 2: {
        const double value = static_cast<double>(rng() % 100000) / 100.0;
        uint8_t bytes[8];
        std::memcpy(bytes, &value, 8);
        out.insert(out.end(), bytes, bytes + 8);
        break;
      }
      case 3:
        out.insert(out.end(), rng() % 48, 0);
        break;
      default:
        out.insert(out.end(), rng() % 24, ' ');
    }
  }
  out.resize(size);
  return out;
}

}  // namespace sheetrun::bench
