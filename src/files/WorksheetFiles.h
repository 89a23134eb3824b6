#pragma once
// Saving and retrieving worksheet data files once the name is known: the existing-file check with
// the reservation checks, the safe save (the new file is written beside the old one, synced, and
// put in its place in one step; Backup first moves the old one to its BAK name), File Get and
// Combine with the reservation taken on the way, and File Erase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "files/FileMessages.h"
#include "files/Reservation.h"
#include "files/WorksheetCells.h"
#include "files/WorksheetLoader.h"
#include "files/WorksheetSaver.h"
#include "host/DosFileSystem.h"
#include "program/SettingsBlock.h"
#include "start/CriticalErrors.h"
#include "start/FileErrorText.h"
#include "start/FileOpen.h"

namespace sheetrun::files {

// What the change state of the worksheet hears from the file layer.
class ChangeState {
 public:
  virtual ~ChangeState() = default;
  // 98, and the recalculated-since-saved flag cleared.
  virtual void Saved() = 0;
  // 99.
  virtual void Changed() = 0;
};

// Menu 75, asked when the file to save exists.
enum class ExistingChoice { kCancel, kReplace, kBackup };

class WorksheetFiles {
 public:
  struct Hooks {
    // Menu 75; only asked when the file exists.
    std::function<ExistingChoice()> ask_existing = [] { return ExistingChoice::kCancel; };
    // File Save with parameters saved with the worksheet: SaveParameters.
    std::function<void()> save_parameters;
  };

  WorksheetFiles(host::DosFileSystem& files, start::FileOpener& opener, start::FileErrors& errors,
                 Reservation& reservation, FileMessages& messages, WorksheetCells& cells,
                 const program::SettingsBlock& settings, ChangeState& change)
      : files_(files),
        opener_(opener),
        errors_(errors),
        reservation_(reservation),
        messages_(messages),
        cells_(cells),
        settings_(settings),
        change_(change) {}

  Hooks& GetHooks() { return hooks_; }
  // With it, a DOS call whose failure the critical-error handler already reported shows nothing
  // more.
  void SetCriticalErrors(start::CriticalErrors& critical) { critical_ = &critical; }

  // File Save (whole: the block is the worksheet and the file becomes the data file) or File
  // Xtract. True when the file was written; false when cancelled or failed (after its message).
  bool SaveFile(std::string_view full_path, bool whole, const CellBlock& block, SaveMode mode);

  // File Get (request.combine false) or Combine. 0 for a Get that worked, 1 for a Combine that
  // worked (the caller does not recalculate), -1 on failure after its message.
  int Retrieve(std::string_view full_path, const LoadRequest& request);

  // File Erase. True when the file is gone.
  bool EraseFile(std::string_view full_path);

  // The existing-file check for the other writers of files (print files, pictures): Cancel,
  // Replace (the writer's new file will take its place) and Backup (it is renamed to its BAK
  // name), each only with the reservation checks passed. True when the caller may create the
  // file.
  bool ExistingFileCheck(std::string_view full_path);

  // The same drive, directory and name with extension "BAK".
  static std::string BackupName(std::string_view full_path);

 private:
  bool Exists(std::string_view path);
  // Shows why another run's or a missing reservation forbids touching the file; false then. With
  // `hold`, a file nobody holds is kept open as a reservation would be (see Reservation::Check).
  bool MayReplace(std::string_view full_path, std::unique_ptr<host::DosFile>* hold = nullptr);
  bool MoveToBackup(std::string_view full_path);
  // The file-error text, unless the critical-error handler spoke for this failure.
  void ShowFileError(host::DosError error);
  void ShowLoadFailure(LoadResult result, std::string_view name, std::string_view range_name);

  host::DosFileSystem& files_;
  start::FileOpener& opener_;
  start::FileErrors& errors_;
  Reservation& reservation_;
  FileMessages& messages_;
  WorksheetCells& cells_;
  const program::SettingsBlock& settings_;
  ChangeState& change_;
  Hooks hooks_;
  start::CriticalErrors* critical_ = nullptr;
};

}  // namespace sheetrun::files
