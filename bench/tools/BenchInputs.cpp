// Writes the benchmarks' inputs as files, for the other programs that bench/compare_with_others.sh
// times on the same work:
//   bench_inputs w1-fods ROWS FILE   workload W1 as a flat OpenDocument spreadsheet
//   bench_inputs codec FILE          the codec benchmark's 100 MB of worksheet-like bytes
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "CodecInput.h"
#include "W1Fods.h"

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "w1-fods" && argc == 4) {
    const int rows = std::atoi(argv[2]);
    std::ofstream out(argv[3], std::ios::binary);
    if (rows < 1 || !out) return 1;
    sheetrun::bench::WriteW1Fods(out, rows);
    return out.good() ? 0 : 1;
  }
  if (what == "codec" && argc == 3) {
    const std::vector<uint8_t> bytes = sheetrun::bench::CodecInput();
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out.good() ? 0 : 1;
  }
  std::cerr << "usage: bench_inputs w1-fods ROWS FILE | bench_inputs codec FILE\n";
  return 2;
}
