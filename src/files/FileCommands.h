#pragma once
// The File commands once the dispatcher has chosen them: Save, Xtract, Get, Combine, Erase, List,
// the reservation menu, the directory, DIF and Import. The prompts, menus, range pointing and keys
// come through FileCommandUi, so that the commands run over the real screen layer or a script.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/DifTransfer.h"
#include "files/EntryTarget.h"
#include "files/FileLinks.h"
#include "files/FileMessages.h"
#include "files/Reservation.h"
#include "files/TextImport.h"
#include "files/WorksheetFiles.h"
#include "formula/Readers.h"
#include "screen/KeyInputCodes.h"

namespace sheetrun::files {

class FileCommandUi {
 public:
  virtual ~FileCommandUi() = default;
  // The file chooser; the full path, empty when cancelled.
  virtual std::string ChooseFile(int msg_no, std::string_view default_name,
                                 std::string_view extension) = 0;
  // The item code chosen, 0 for Esc.
  virtual int ShowMenu(int menu_no) = 0;
  // Range pointing with the prompt, starting from the cell under the pointer (or from a range a
  // command left anchored); the range chosen in block, false when cancelled.
  virtual bool PointRange(int msg_no, CellBlock& block) = 0;
  // Shows the prompt and reads one key.
  virtual screen::KeyCode AskKey(int msg_no) = 0;
  // The line editor on a text under the prompt; false for Esc.
  virtual bool EditText(int msg_no, std::string& text) = 0;
  virtual int PointerColumn() = 0;
  virtual int PointerRow() = 0;
  // WAIT while a long command works; the mode word comes back after.
  virtual void ShowWait() {}
  virtual void RestoreMode() {}
  virtual void Redraw() {}
  // The file chooser's list for the extension in the pop-up box style, for looking (File List:
  // FileChooser::ListFiles); the full path chosen, empty for Esc.
  virtual std::string ListFiles(int msg_no, std::string_view extension) {
    return ChooseFile(msg_no, "", extension);
  }
  // Names in the chooser's list without directories or typing (FileChooser::ShowNames); true
  // when one was chosen with Enter, false for Esc.
  virtual bool ShowNames(int msg_no, const std::vector<std::string>& names) {
    (void)msg_no;
    (void)names;
    return false;
  }
  // The prompt made of a message, a name and a message ("Delete " NAME " Y to Confirm"), and
  // one key.
  virtual screen::KeyCode AskKeyAbout(int msg_before, std::string_view name, int msg_after) {
    (void)msg_before;
    (void)name;
    return AskKey(msg_after);
  }
};

class FileCommands {
 public:
  struct Hooks {
    std::function<void()> recalculate_if_automatic;
    std::function<void()> link_refresh;
    // Reservation Get with parameters saved: the program file reopened for update.
    std::function<void()> reserve_program_file;
    // Reservation Release: an open program file is closed.
    std::function<void()> close_program_file;
    std::function<std::string()> current_directory;
    std::function<bool(std::string_view)> change_directory;
    // The formulas' link entries in entry order (File List Linked).
    std::function<std::vector<LinkEntry>()> link_entries;
  };

  FileCommands(WorksheetFiles& files, Reservation& reservation, FileMessages& messages,
               FileCommandUi& ui, WorksheetCells& cells, EntryTarget& entries,
               start::FileOpener& opener, start::FileErrors& errors, host::DosFileSystem& fs,
               const program::SettingsBlock& settings, ChangeState& change)
      : files_(files),
        reservation_(reservation),
        messages_(messages),
        ui_(ui),
        cells_(cells),
        entries_(entries),
        opener_(opener),
        errors_(errors),
        fs_(fs),
        settings_(settings),
        change_(change) {
    files_.GetHooks().ask_existing = [this] { return AskExisting(); };
  }

  Hooks& GetHooks() { return hooks_; }

  SaveMode save_mode = SaveMode::kInput;  // File Mode
  formula::ReaderSettings reader_settings;

  // code 2 Save, 10 Xtract; the choice: 0 when cancelled.
  int Save(int code);
  // File Erase: menu 98 for the kind of file, the name (empty: menu 98 again), "Delete " NAME
  // " Y to Confirm", and on "Y" the erase with its reservation checks. 1 when the erase ran (the
  // command is done), 0 for Esc or another key (back to the File menu), -1 for Ctrl+Break in
  // menu 98 (back to READY).
  int Erase();
  // File List: menu 99, the list of one kind of file or of the linked files, for looking.
  // -1 when a name was chosen or for Ctrl+Break in menu 99 (back to READY), 0 for Esc (back to
  // the File menu).
  int List();
  // The names File List Linked shows: one per run of entries naming the same file, without the
  // directory when it is the current one.
  std::vector<std::string> LinkedNames();
  // File Admin: menu 96, and for Reservation menu 97 until Esc brings menu 96 back. 1 after
  // Link-Refresh, 0 for Esc in menu 96 (back to the File menu), -1 for Ctrl+Break in either menu
  // (back to READY).
  int ReservationMenu();
  void Directory();
  // File #: menu 12, then Save or Load. 1 when the transfer ran (whatever it showed), 0 for Esc
  // in menu 12 or a cancelled prompt (back to the File menu), -1 for Ctrl+Break in menu 12.
  int Dif();
  // Menu 27; false when the menu was left.
  bool Import();

 private:
  ExistingChoice AskExisting();
  bool AskOrder(int msg_no, TupleOrder& order);
  void ReservationItem(int item);
  // False when a prompt was cancelled.
  bool DifSave();
  bool DifLoad();
  // A file the user named, opened to be read (DIF Load, Import): nothing, after "File does not
  // exist" or "Can't open file" with the name, when it cannot be. A directory, a character
  // device or a pipe is no file to read: a read of one may never end.
  std::unique_ptr<host::DosFile> OpenToRead(const std::string& name);
  void ShowDifLoadEnd(DifLoadResult::End end);

  WorksheetFiles& files_;
  Reservation& reservation_;
  FileMessages& messages_;
  FileCommandUi& ui_;
  WorksheetCells& cells_;
  EntryTarget& entries_;
  start::FileOpener& opener_;
  start::FileErrors& errors_;
  host::DosFileSystem& fs_;
  const program::SettingsBlock& settings_;
  ChangeState& change_;
  Hooks hooks_;
};

}  // namespace sheetrun::files
