#pragma once
// Where the program-file code shows what happened; the run time's message layer implements it.
#include <string_view>

#include "host/DosTypes.h"

namespace sheetrun::start {

class OvrMessages {
 public:
  virtual ~OvrMessages() = default;
  // A numbered message with a name behind it (message 105 "Found Improper Version of " + name;
  // message 153 with an empty name).
  virtual void ShowMessage(int msg_no, std::string_view name) = 0;
  // An error text + ": " + name ("Can't open file", "File seek error").
  virtual void ShowErrorText(int err_no, std::string_view name) = 0;
  // The file-error text of a DOS error.
  virtual void ShowFileError(host::DosError error) = 0;
  // Message 15 "Saving parameters" as a status message, and the redraw after it.
  virtual void ShowStatus(int msg_no) = 0;
  virtual void RedrawMessageArea() = 0;
};

// Message and error numbers used here.
inline constexpr int kMsgSavingParameters = 15;
inline constexpr int kMsgImproperVersion = 105;
inline constexpr int kMsgSaveFailed = 153;
inline constexpr int kErrCantOpen = 33;
inline constexpr int kErrSeek = 34;

}  // namespace sheetrun::start
