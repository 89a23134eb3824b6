/*
 * Keeps the open menu levels and the typed path apart for each menu source. Push tries ReturnTo
 * first, so a key stands on a stack at most once. Chosen lengthens the path that the next Push
 * measures.
 */
#include "screen/MenuHistory.h"

namespace sheetrun::screen {

bool MenuHistory::ReturnTo(Source source, int32_t key) {
  Stack& stack = stacks_[Index(source)];
  for (size_t i = 0; i < stack.levels.size(); ++i) {
    if (stack.levels[i].key == key) {
      // A level opened at path "WG" has length 2, so returning to it cuts "WGFC" back to "WG".
      stack.path.resize(static_cast<size_t>(stack.levels[i].path_length));
      stack.levels.resize(i + 1);
      return true;
    }
  }
  return false;
}

bool MenuHistory::Push(Source source, int32_t key) {
  if (ReturnTo(source, key)) return true;
  Stack& stack = stacks_[Index(source)];
  // A 51st level drops the oldest one, which can then no longer be returned to.
  if (static_cast<int>(stack.levels.size()) >= kMaxLevels) stack.levels.pop_front();
  stack.levels.push_back(Level{key, static_cast<int16_t>(LastChoice(source, key)),
                               static_cast<int16_t>(stack.path.size())});
  return false;
}

void MenuHistory::Chosen(Source source, int32_t key, int position, char letter) {
  Stack& stack = stacks_[Index(source)];
  last_choices_[{Index(source), key}] = static_cast<int16_t>(position);
  // Only the top level takes the position; last_choices_ takes it in either case.
  if (!stack.levels.empty() && stack.levels.back().key == key) {
    stack.levels.back().position = static_cast<int16_t>(position);
  }
  stack.path.push_back(letter);
}

int MenuHistory::LastChoice(Source source, int32_t key) const {
  const auto found = last_choices_.find({Index(source), key});
  return found == last_choices_.end() ? 0 : found->second;
}

void MenuHistory::Clear() {
  for (Stack& stack : stacks_) {
    stack.levels.clear();
    stack.path.clear();
  }
}

const MenuHistory::Level* MenuHistory::Top(Source source) const {
  const Stack& stack = stacks_[Index(source)];
  return stack.levels.empty() ? nullptr : &stack.levels.back();
}

}  // namespace sheetrun::screen
