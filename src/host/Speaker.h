#pragma once
// The PC speaker through timer channel 2: one tone of a frequency for a time.
namespace sheetrun::host {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Tone(int frequency_hz, int duration_ms) = 0;
};

}  // namespace sheetrun::host
