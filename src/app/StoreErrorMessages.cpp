#include "app/StoreErrorMessages.h"

namespace sheetrun::app {

namespace {

// Marks a rescue round as running for its whole length, however it ends.
class RescueRound {
 public:
  explicit RescueRound(bool& running) : running_(running) { running_ = true; }
  ~RescueRound() { running_ = false; }
  RescueRound(const RescueRound&) = delete;
  RescueRound& operator=(const RescueRound&) = delete;

 private:
  bool& running_;
};

}  // namespace

cells::RescueAnswer StoreErrorMessages::RescueOutOfMemory() {
  // Saving again from inside the rescue's own save would only run out again.
  if (!save_ || rescuing_ || held_) return cells::RescueAnswer::kCannotSave;
  RescueRound round(rescuing_);
  // A break left from the command that ran out would answer the message at once; the store asks
  // again after a cancelled save, so every round must wait for a key of the user's.
  services_.PollBreak();
  services_.break_flag = 0;
  text_.PushEmptyText();
  text_.AppendMessage(kOutOfMemoryMsg);
  messages_->ShowMessage();
  return save_() ? cells::RescueAnswer::kSaved : cells::RescueAnswer::kAskAgain;
}

}  // namespace sheetrun::app
