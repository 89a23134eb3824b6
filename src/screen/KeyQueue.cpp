#include "screen/KeyQueue.h"

namespace sheetrun::screen {

namespace {

// Taken bytes are dropped from the string once they are this many and at least half of it, so
// that a long queue is copied down only now and then and each key pays a constant share.
constexpr size_t kCompactAt = 4096;

}  // namespace

void KeyQueue::Append(KeyCode code) {
  if (code <= 255) {
    bytes_.push_back(static_cast<char>(code));
    return;
  }
  bytes_.push_back('\0');
  bytes_.push_back(static_cast<char>(code - key::kNamedBase));
}

size_t KeyQueue::FrontLength() const {
  if (Empty()) return 0;
  // A lone 0 at the end (no key text ends so) is taken as one byte, as TakeKey takes it.
  return bytes_[front_] == '\0' && bytes_.size() - front_ >= 2 ? 2 : 1;
}

KeyCode KeyQueue::Front() const {
  const size_t length = FrontLength();
  if (length == 0) return key::kNone;
  if (length == 1) return static_cast<unsigned char>(bytes_[front_]);
  return key::Named(static_cast<unsigned char>(bytes_[front_ + 1]));
}

KeyCode KeyQueue::Take() {
  const KeyCode code = Front();
  front_ += FrontLength();
  if (Empty()) {
    Clear();
  } else if (front_ >= kCompactAt && 2 * front_ >= bytes_.size()) {
    bytes_.erase(0, front_);
    front_ = 0;
  }
  return code;
}

void KeyQueue::Clear() {
  bytes_.clear();
  front_ = 0;
}

}  // namespace sheetrun::screen
