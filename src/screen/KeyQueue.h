#pragma once
// The keys typed ahead (the type-ahead text): a key text as KeyInputText.h writes it, a code up
// to 255 as one byte and a named key as 0 and its scan code. Keys join at the end and leave from
// the front, and leaving costs the same however many keys wait behind: a headless script puts a
// whole session's keys in the keyboard at once.
#include <cstddef>
#include <string>
#include <string_view>

#include "screen/KeyInputCodes.h"

namespace sheetrun::screen {

class KeyQueue {
 public:
  void Append(KeyCode code);
  // The first key, removed; 0 when there is none.
  KeyCode Take();
  // The first key, left in place; 0 when there is none.
  KeyCode Front() const;
  bool Empty() const { return front_ == bytes_.size(); }
  void Clear();
  // The keys still waiting, in the key text form.
  std::string_view Text() const { return std::string_view(bytes_).substr(front_); }

 private:
  // The bytes of the first key: 1, or 2 for a named key.
  size_t FrontLength() const;

  std::string bytes_;
  size_t front_ = 0;  // bytes before it have been taken
};

}  // namespace sheetrun::screen
