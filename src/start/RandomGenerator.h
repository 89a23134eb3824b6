#pragma once
// The generator behind @RAND: seeded once by the entry from the time of day, then a Real in
// [0, 1) per call with the full 53 bits of a double.
#include <cstdint>
#include <random>

namespace sheetrun::start {

class RandomGenerator {
 public:
  void Seed(uint32_t seed) { engine_.seed(seed); }
  double Next() { return std::generate_canonical<double, 53>(engine_); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace sheetrun::start
