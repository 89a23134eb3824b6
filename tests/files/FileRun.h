/*
 * Joins the file layer's opener, reservation and WorksheetFiles to test doubles that record
 * messages and changes instead of showing them. A test fills the sheet, calls Save or Get, then
 * looks at the sheet and the recorded messages. The opener and the messages share one FileErrors,
 * from which the error text is taken. The file system is only borrowed and must outlive the run.
 */
#pragma once
// One run's file layer over a shared file system: its opener, reservation, messages and a
// worksheet of plain cells. Two of them over one file system behave as two runs of the program.
#include <string>
#include <vector>

#include "files/FileMessages.h"
#include "files/MemoryWorksheet.h"
#include "files/Reservation.h"
#include "files/WorksheetFiles.h"
#include "program/SettingsBlock.h"
#include "start/FileErrorText.h"
#include "start/FileOpen.h"
#include "start/OvrMessages.h"
#include "start/ProgramFileAccess.h"

namespace sheetrun::files::testing {

// Messages as short words: "M51", "E33:C:\X.QSF", "F" with the error's text, "B", "Q143".
class RecordedFileMessages : public FileMessages {
 public:
  explicit RecordedFileMessages(start::FileErrors& errors) : errors_(errors) {}
  std::vector<std::string> shown;
  bool answer_yes = true;

  void ShowMessage(int msg_no, std::string_view after) override {
    shown.push_back("M" + std::to_string(msg_no) + (after.empty() ? "" : ":" + std::string(after)));
  }
  void ShowError(int err_no, std::string_view after) override {
    shown.push_back("E" + std::to_string(err_no) + (after.empty() ? "" : ":" + std::string(after)));
  }
  bool ShowFileErrorText() override {
    if (errors_.Last() == host::DosError::kNone) return false;
    shown.push_back("F:" + std::string(start::FileErrors::TextOf(errors_.Last())));
    return true;
  }
  void ErrorBeep() override { shown.push_back("B"); }
  bool AskYesNo(int msg_no, bool) override {
    shown.push_back("Q" + std::to_string(msg_no));
    return answer_yes;
  }

 private:
  start::FileErrors& errors_;
};

struct QuietOvrMessages : start::OvrMessages {
  void ShowMessage(int, std::string_view) override {}
  void ShowErrorText(int, std::string_view) override {}
  void ShowFileError(host::DosError) override {}
  void ShowStatus(int) override {}
  void RedrawMessageArea() override {}
};

// Keeps the last call only: 98 after Saved, 99 after Changed, 0 while neither has come.
struct RecordedChange : ChangeState {
  int state = 0;
  void Saved() override { state = 98; }
  void Changed() override { state = 99; }
};

// Members are built in the order they are declared, and later ones are given earlier ones: errors
// before opener, opener before reservation, all of these before files. Keep that order when adding
// or moving a member.
struct FileRun {
  explicit FileRun(host::DosFileSystem& files) : fs(files) {}
  host::DosFileSystem& fs;
  start::FileErrors errors;
  start::FileOpener opener{fs, errors};
  QuietOvrMessages ovr_messages;
  start::ProgramFileAccess program{fs, ovr_messages};
  std::string data_file;
  Reservation reservation{fs, opener, errors, program, data_file};
  RecordedFileMessages messages{errors};
  MemoryWorksheet sheet;
  program::SettingsBlock settings;
  RecordedChange change;
  WorksheetFiles files{fs, opener, errors, reservation, messages, sheet, settings, change};

  // Taken from the sheet at each call: last_column 30 and last_row 5 give {1, 1, 30, 5}, so set
  // both before Save.
  CellBlock Whole() const { return {1, 1, sheet.last_column, sheet.last_row}; }
  bool Save(const std::string& name, SaveMode mode = SaveMode::kInput) {
    return files.SaveFile(name, true, Whole(), mode);
  }
  int Get(const std::string& name) { return files.Retrieve(name, LoadRequest{}); }
  // The choice is captured by value because the hook runs after this call has returned.
  void Answer(ExistingChoice choice) {
    files.GetHooks().ask_existing = [choice] { return choice; };
  }
  // The swap leaves shown empty, so the next call returns only messages recorded since this one.
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> out;
    out.swap(messages.shown);
    return out;
  }
};

}  // namespace sheetrun::files::testing
