#include "files/ImportLines.h"

namespace sheetrun::files {

bool ImportLines::Peek(uint8_t& c) {
  if (next_ == fill_) {
    if (end_) return false;
    fill_ = file_.Read(buffer_, sizeof buffer_);
    next_ = 0;
    if (fill_ == 0) {
      end_ = true;
      return false;
    }
  }
  c = buffer_[next_];
  return true;
}

ImportLines::Result ImportLines::Next(std::string& line) {
  line.clear();
  size_t taken = 0;  // characters of the file, the dropped ones and the tabs counted once
  uint8_t c = 0;
  while (Peek(c)) {
    if (line.size() == kMaxLine || taken == kMaxLine) {
      // A full line ends here; its line feed, when it comes next, belongs to it.
      if (c == '\n') ++next_;
      return Result::kLine;
    }
    ++next_;
    ++taken;
    if (c == '\n') return Result::kLine;
    if (c == '\t') {
      do {
        line.push_back(' ');
      } while (line.size() % kTabStop != 0 && line.size() < kMaxLine);
    } else if (c >= 0x20 && c != 0x7F) {
      line.push_back(static_cast<char>(c));
    }
  }
  if (file_.Failed()) return Result::kIoError;
  return taken > 0 ? Result::kLine : Result::kEnd;
}

}  // namespace sheetrun::files
