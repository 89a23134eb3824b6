/*
 * Tone() appends a record and returns at once, with no sound and no delay. Tones() returns a
 * reference to the live list, so Clear() also empties what callers hold.
 */
#pragma once
// Keeps every tone asked for, in order.
#include <vector>

#include "host/Speaker.h"

namespace sheetrun::host {

struct ToneRecord {
  int frequency_hz;
  int duration_ms;
  bool operator==(const ToneRecord&) const = default;
};

class MemorySpeaker : public Speaker {
 public:
  void Tone(int frequency_hz, int duration_ms) override {
    tones_.push_back(ToneRecord{frequency_hz, duration_ms});
  }
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  void Clear() { tones_.clear(); }

 private:
  std::vector<ToneRecord> tones_;
};

}  // namespace sheetrun::host
