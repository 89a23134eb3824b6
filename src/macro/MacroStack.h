#pragma once
// The macro stack: up to 50 frames, each the cell it reads and where in that cell's text, with the
// argument text of the subroutine call that started it; the FOR loops (up to 10) with the level
// each belongs to. Level 0 means that no macro runs. Each frame keeps its own argument text, so a
// level never sees what another call passed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cells/CellTypes.h"

namespace sheetrun::macro {

struct MacroFrame {
  cells::CellRef cell;
  // The next character to read in the cell's text.
  size_t position = 0;
  // {name arguments} passed this text; {DEFINE} binds it. Empty for every other start.
  std::string arguments;
};

struct ForFrame {
  int level = 0;  // the MacroLevel that started the loop
  cells::CellRef counter;
  bool first_pass = true;
  double stop = 0;
  double step = 0;
  bool step_positive = true;  // the step is greater than 0
  cells::CellRef body;
};

class MacroStack {
 public:
  static constexpr int kMaxLevel = 50;
  static constexpr int kMaxLoops = 10;

  int Level() const { return level_; }
  bool Running() const { return level_ > 0; }
  MacroFrame& Current() { return frames_[static_cast<size_t>(level_)]; }
  const MacroFrame& Current() const { return frames_[static_cast<size_t>(level_)]; }
  MacroFrame& Frame(int level) { return frames_[static_cast<size_t>(level)]; }

  // A new frame at the cell, one level up; false (nothing changed) when 50 levels run already.
  bool Push(cells::CellRef cell, std::string arguments = {});
  // One level down; the loops of the levels left go with them.
  void Pop();
  // Every level ends.
  void Clear();
  // {RESTART}: the current frame becomes frame 1; the loops of the forgotten levels go, those of
  // the current level become level 1's.
  void Restart();

  // ---- FOR loops ----
  int LoopCount() const { return loop_count_; }
  bool LoopsFull() const { return loop_count_ == kMaxLoops; }
  void PushLoop(const ForFrame& loop);
  void PopLoop();
  ForFrame* InnermostLoop() { return loop_count_ > 0 ? &loops_[loop_count_ - 1] : nullptr; }
  // The innermost loop when it belongs to the current level (its step runs instead of reading).
  ForFrame* LoopOfCurrentLevel();

  // The fixed slots, so that insert and delete can adjust every kept cell in place.
  std::array<MacroFrame, kMaxLevel + 1>& Frames() { return frames_; }
  std::array<ForFrame, kMaxLoops>& Loops() { return loops_; }

 private:
  void DropLoopsAbove(int level);

  std::array<MacroFrame, kMaxLevel + 1> frames_{};
  int level_ = 0;
  std::array<ForFrame, kMaxLoops> loops_{};
  int loop_count_ = 0;
};

}  // namespace sheetrun::macro
