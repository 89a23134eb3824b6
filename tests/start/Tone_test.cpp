/*
 * Plays notes on the in-memory sound device and clock, and checks that a rest takes time without
 * leaving a tone record.
 */
#include "start/Tone.h"

#include <gtest/gtest.h>

#include "host/memory/MemoryHost.h"

namespace sheetrun::start {
namespace {

TEST(Tones, ATuneSoundsItsNotesAndTakesItsTimeRestsIncluded) {
  host::MemoryHost host;
  Tones tones(host.Sound(), host.Time());
  const int64_t start = host.Time().MonotonicMilliseconds();
  tones.Tone(200, 440);
  tones.Tone(100, 0);  // a rest
  tones.Tone(0, 880);  // nothing at all
  tones.Tone(50, 660);
  // Tone takes length before pitch, while a record lists pitch first.
  EXPECT_EQ(host.Sound().Tones(), (std::vector<host::ToneRecord>{{440, 200}, {660, 50}}));
  // 200 + 100 + 50: the rest counts, the zero-length note adds nothing.
  EXPECT_EQ(host.Time().MonotonicMilliseconds() - start, 350);
}

}  // namespace
}  // namespace sheetrun::start
