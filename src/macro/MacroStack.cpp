/*
 * Frames and loops sit in fixed arrays, and two counters tell how many are in use, so leaving a
 * level mostly means lowering a counter. Push fills frames from slot 1 up; slot 0 is never pushed.
 * Loops are dropped from the top until one belongs to a level that still runs.
 */
#include "macro/MacroStack.h"

namespace sheetrun::macro {

bool MacroStack::Push(cells::CellRef cell, std::string arguments) {
  // The limit is checked before a frame is touched, so a refused push leaves the stack whole.
  if (level_ >= kMaxLevel) return false;
  ++level_;
  MacroFrame& f = Current();
  f.cell = cell;
  f.position = 0;
  f.arguments = std::move(arguments);
  return true;
}

void MacroStack::Pop() {
  if (level_ == 0) return;
  frames_[static_cast<size_t>(level_)].arguments.clear();
  --level_;
  DropLoopsAbove(level_);
}

void MacroStack::Clear() {
  while (level_ > 0) Pop();
  loop_count_ = 0;
}

void MacroStack::Restart() {
  if (level_ <= 1) return;
  const int old_level = level_;
  frames_[1] = std::move(frames_[static_cast<size_t>(old_level)]);
  for (int l = 2; l <= old_level; ++l) frames_[static_cast<size_t>(l)].arguments.clear();
  level_ = 1;
  // Keeps the loops of the old level in their order: from level 4, loops of levels 2, 4 and 4
  // leave two, both now at level 1.
  int kept = 0;
  for (int i = 0; i < loop_count_; ++i) {
    if (loops_[i].level != old_level) continue;
    loops_[kept] = loops_[i];
    loops_[kept].level = 1;
    ++kept;
  }
  loop_count_ = kept;
}

void MacroStack::PushLoop(const ForFrame& loop) {
  if (loop_count_ < kMaxLoops) loops_[loop_count_++] = loop;
}

void MacroStack::PopLoop() {
  if (loop_count_ > 0) --loop_count_;
}

ForFrame* MacroStack::LoopOfCurrentLevel() {
  ForFrame* loop = InnermostLoop();
  return loop != nullptr && loop->level == level_ ? loop : nullptr;
}

void MacroStack::DropLoopsAbove(int level) {
  while (loop_count_ > 0 && loops_[loop_count_ - 1].level > level) --loop_count_;
}

}  // namespace sheetrun::macro
