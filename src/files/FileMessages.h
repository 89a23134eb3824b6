#pragma once
// How the file layers speak: numbered messages and error texts, each optionally followed by ": "
// and a name, the file-error text of the last DOS error, the error bell and the yes/no question.
// The panel and prompt layers provide it; the tests record it.
#include <string_view>

namespace sheetrun::files {

// The numbers the file layers show.
namespace msg {
inline constexpr int kSaveFileName = 20;       // "Enter file name to Save"
inline constexpr int kEraseFileName = 27;      // "Enter file name to Erase"
inline constexpr int kDelete = 28;             // "Delete "
inline constexpr int kListDirectory = 32;      // "Directory of files to List"
inline constexpr int kNoReservation = 51;      // "You have no reservation for this file"
inline constexpr int kReservedElsewhere = 63;  // "Another user has reserved this file"
inline constexpr int kHaveReservation = 114;   // "You have a reservation for this file"
inline constexpr int kYToConfirm = 130;        // " Y to Confirm"
inline constexpr int kLoadReadOnly = 143;      // "File is read-only. Load it without a reservation"
inline constexpr int kFileLoadingError = 144;  // "FILE LOADING ERROR -- "
inline constexpr int kXtractRange = 178;       // "Enter Range to Xtract"
inline constexpr int kImportFileName = 200;    // "Enter file name to Import"
inline constexpr int kEditDirectory = 243;     // "Edit default directory"
inline constexpr int kRangeNotFound = 245;     // "Range not found"
inline constexpr int kXtractFileName = 287;    // "Enter file name to Xtract"
inline constexpr int kDifNotSaved = 22;        // "FILE NOT SAVED! Save Error "
inline constexpr int kDifSaveName = 154;       // "DIF Files: Save file name"
inline constexpr int kDifRange = 155;          // "DIF Files: Enter Range"
inline constexpr int kDifSaveOrder = 156;      // "DIF Files: Save Order: R C or ENTER"
inline constexpr int kDifLoadName = 157;       // "DIF Files: Load file name"
inline constexpr int kDifLoadOrder = 158;      // "DIF Files: Load Order: R C or ENTER"
inline constexpr int kDifFormatError = 160;    // "Format Error in Input DIF File"
}  // namespace msg

namespace err {
inline constexpr int kFileNotFound = 15;      // "File not found"
inline constexpr int kNotValidInput = 26;     // "Not a valid input file"
inline constexpr int kCantOpen = 33;          // "Can't open file"
inline constexpr int kFileDoesNotExist = 35;  // "File does not exist"
inline constexpr int kDirectoryMissing = 36;  // "Directory does not exist"
inline constexpr int kBackupFailed = 38;      // "Backup unsuccessful. Save aborted."
inline constexpr int kCompatibility = 40;     // "Compatibility mode does not match file"
}  // namespace err

class FileMessages {
 public:
  virtual ~FileMessages() = default;
  // The message-table text, with ": " and `after` when after is not empty.
  virtual void ShowMessage(int msg_no, std::string_view after = {}) = 0;
  // The error-table text, with ": " and `after` when after is not empty.
  virtual void ShowError(int err_no, std::string_view after = {}) = 0;
  // The system's text of the last DOS error, when one is recorded; true when shown.
  virtual bool ShowFileErrorText() = 0;
  virtual void ErrorBeep() = 0;
  // A yes/no question of the message table; true for yes.
  virtual bool AskYesNo(int msg_no, bool default_yes) = 0;
};

}  // namespace sheetrun::files
