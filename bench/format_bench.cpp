// Speed of cell formatting: one FormatNumber call per format, the decimal text of a double alone,
// and a whole screen's worth of formatted numbers as a full redraw formats them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "screen/FormatCell.h"
#include "screen/FormatDecimalText.h"
#include "screen/FormatNumber.h"
#include "screen/FormatWords.h"

namespace sheetrun::screen {
namespace {

constexpr uint16_t kComma2 =
    2 | format_b::kParentheses | format_b::kThousands | format_b::kAlwaysPoint;

std::vector<double> SampleValues() {
  std::vector<double> values;
  uint64_t seed = 12345;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;
    // A spread of magnitudes and signs, with whole numbers among them, as sheets hold.
    switch (i % 4) {
      case 0:
        values.push_back((unit - 0.5) * 200000.0);
        break;
      case 1:
        values.push_back(static_cast<double>(static_cast<int>(unit * 10000)));
        break;
      case 2:
        values.push_back(unit / 1000.0);
        break;
      default:
        values.push_back(unit * 1e18);
        break;
    }
  }
  return values;
}

void BM_DecimalFromDouble(benchmark::State& state) {
  const auto values = SampleValues();
  DecimalText number;
  size_t i = 0;
  for (auto _ : state) {
    DecimalFromDouble(values[i++ & 4095], number);
    benchmark::DoNotOptimize(number);
  }
}
BENCHMARK(BM_DecimalFromDouble);

void FormatOne(benchmark::State& state, uint16_t a, uint16_t b) {
  const auto values = SampleValues();
  FormatSettings settings;
  NumberFormatter formatter(settings);
  char field[9];
  size_t i = 0;
  for (auto _ : state) {
    formatter.FormatNumber(values[i++ & 4095], a, b, sizeof field, field);
    benchmark::DoNotOptimize(field);
  }
}
void BM_FormatNumberGeneral(benchmark::State& state) {
  FormatOne(state, format_a::kGeneral, format_b::kDropZeros);
}
void BM_FormatNumberComma2(benchmark::State& state) {
  FormatOne(state, 0, kComma2);
}
void BM_FormatNumberScientific(benchmark::State& state) {
  FormatOne(state, 0, 2 | format_b::kScientific);
}
BENCHMARK(BM_FormatNumberGeneral);
BENCHMARK(BM_FormatNumberComma2);
BENCHMARK(BM_FormatNumberScientific);

void BM_FormatCellDate(benchmark::State& state) {
  FormatSettings settings;
  CellFormatter formatter(settings);
  const DecodedAttributes cell =
      DecodeAttributes(cell_flags::kProtected, {0, 0, format_b::kDateTime | 1}, {});
  CellContent content;
  content.exists = true;
  CellField field;
  int serial = 30000;
  for (auto _ : state) {
    content.number = serial++ % 40000 + 0.25;
    formatter.FormatCell(cell, content, 10, field);
    benchmark::DoNotOptimize(field);
  }
}
BENCHMARK(BM_FormatCellDate);

// A full redraw of a 50-line screen: 46 cell lines under the panel and the border, the cells in
// the 76 columns right of the row numbers. Arg 0 is the column width: 9 (8 fields a line) or 1
// (76 fields a line, the most fields a screen can have).
void BM_FormatScreen(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int columns = 76 / width;
  const int rows = 46;
  const auto values = SampleValues();
  FormatSettings settings;
  CellFormatter formatter(settings);
  const DecodedAttributes general =
      DecodeAttributes(cell_flags::kProtected, {0, format_a::kGeneral, format_b::kDropZeros}, {});
  const DecodedAttributes comma = DecodeAttributes(cell_flags::kProtected, {0, 0, kComma2}, {});
  CellContent content;
  content.exists = true;
  CellField field;
  for (auto _ : state) {
    size_t i = 0;
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        content.number = values[i++ & 4095];
        formatter.FormatCell(column % 2 ? comma : general, content, width, field);
        benchmark::DoNotOptimize(field);
      }
    }
  }
  state.counters["fields"] = columns * rows;
}
BENCHMARK(BM_FormatScreen)->Arg(9)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sheetrun::screen

BENCHMARK_MAIN();
