/*
 * Splits a file into lines through a 2048-byte buffer that is refilled when it runs dry, with end
 * and over-length states that stay set between calls.
 */
#include "files/TextLines.h"

namespace sheetrun::files {

bool TextLines::Fill() {
  if (end_) return false;
  fill_ = file_.Read(buffer_, sizeof buffer_);
  next_ = 0;
  if (fill_ == 0) end_ = true;
  return fill_ > 0;
}

TextLines::Result TextLines::Next(std::string& line) {
  line.clear();
  if (too_long_) return Result::kTooLong;
  bool any = false;
  for (;;) {
    if (next_ == fill_ && !Fill()) {
      if (file_.Failed()) return Result::kIoError;
      if (!any) return Result::kEnd;
      break;
    }
    any = true;
    uint8_t c = buffer_[next_++];
    if (c == '\n') break;
    // One character over the limit may still be the carriage return of the line end.
    if (line.size() > kMaxLine) return TooLong(line);
    line.push_back(static_cast<char>(c));
  }
  // The loop lets a line grow to 4097 characters, so 4096 plus a carriage return passes here,
  // while 4097 without one is too long.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLine) return TooLong(line);
  return Result::kLine;
}

TextLines::Result TextLines::TooLong(std::string& line) {
  too_long_ = true;
  line.clear();
  return Result::kTooLong;
}

}  // namespace sheetrun::files
