/*
 * Keeps one DOS error at a time and words it through a fixed table in which several errors share a
 * text. Showing the text does not clear the error, so a second call shows it again until Clear or
 * a new Record.
 */
#include "start/FileErrorText.h"

namespace sheetrun::start {

std::string_view FileErrors::TextOf(host::DosError error) {
  using host::DosError;
  switch (error) {
    case DosError::kNone:
      return "";
    case DosError::kFileNotFound:
    case DosError::kPathNotFound:
    case DosError::kInvalidDrive:
    case DosError::kNoMoreFiles:
      return "No such file or directory";
    case DosError::kTooManyOpenFiles:
      return "Too many open files";
    case DosError::kInvalidHandle:
      return "Bad file number";
    case DosError::kInsufficientMemory:
      return "Not enough memory";
    case DosError::kNotSameDevice:
      return "Cross-device link";
    case DosError::kFileExists:
      return "File exists";
    case DosError::kDiskFull:
      return "No space left on device";
    case DosError::kInvalidFunction:
      return "Invalid argument";
    default:
      break;
  }
  // Access denied, the critical errors (19 and up), sharing and lock violations: the library
  // mapped them all to EACCES.
  return "Permission denied";
}

bool FileErrors::ShowFileErrorText(cells::TextBuilder& text, screen::MessageSink& messages) const {
  // TextOf gives an empty text for kNone, so without this test a blank message would be shown and
  // reported as shown.
  if (last_ == host::DosError::kNone) return false;
  text.PushText(TextOf(last_));
  messages.ShowMessage();
  return true;
}

}  // namespace sheetrun::start
