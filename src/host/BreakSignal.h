#pragma once
// Ctrl+Break: the PC's interrupt 1Bh. The host raises it from outside the key stream (SIGINT on
// Linux, a call in tests); the video layer's break handler turns it into BreakFlag = -1.
namespace sheetrun::host {

class BreakSignal {
 public:
  virtual ~BreakSignal() = default;
  // Starts and stops delivering breaks (InstallBreakHandler / RemoveBreakHandler).
  virtual void Install() = 0;
  virtual void Remove() = 0;
  // True once for each break raised since the last call while installed.
  virtual bool TakeBreak() = 0;
};

}  // namespace sheetrun::host
