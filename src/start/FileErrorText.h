#pragma once
// The last error of a DOS file call, kept as the C library kept errno, and its text as the C
// library words it ("No such file or directory", "Permission denied"). File layers record the
// error of a failed call here; the file-error text shows it after their own message.
#include <string_view>

#include "cells/TextBuilder.h"
#include "host/DosTypes.h"
#include "screen/MessageSink.h"

namespace sheetrun::start {

class FileErrors {
 public:
  void Record(host::DosError error) { last_ = error; }
  void Clear() { last_ = host::DosError::kNone; }
  host::DosError Last() const { return last_; }

  // The C library's text for a DOS error (the error mapped to errno as the library mapped it).
  static std::string_view TextOf(host::DosError error);

  // Shows the text of the last recorded error as a message; nothing when none is recorded.
  // True when a text was shown.
  bool ShowFileErrorText(cells::TextBuilder& text, screen::MessageSink& messages) const;

 private:
  host::DosError last_ = host::DosError::kNone;
};

}  // namespace sheetrun::start
