#pragma once
// The reservation of the data file: the file held open for update while every other process is
// denied writing (DOS file sharing, on Linux open file description locks). Whoever holds it may
// save over the file; everybody else may only read it. Also the checks that keep a run from
// erasing, replacing or backing up a file that another run holds.
#include <memory>
#include <string>
#include <string_view>

#include "host/DosFileSystem.h"
#include "start/FileErrorText.h"
#include "start/FileOpen.h"
#include "start/ProgramFileAccess.h"

namespace sheetrun::files {

class Reservation {
 public:
  enum class Reserve {
    kReserved,
    kMissing,  // the file does not exist
    kDenied,   // another process holds it
    kFailed,   // any other failure (the DOS error is recorded)
  };

  // Whether a file may be replaced, erased or backed up by this run.
  enum class Claim {
    kFree,       // nobody holds it, or this run does
    kNotOurs,    // the data file without this run's reservation, or the program file (open or
                 // not) unless this run holds it open for update
    kElsewhere,  // another process has reserved it
  };

  Reservation(host::DosFileSystem& files, start::FileOpener& opener, start::FileErrors& errors,
              start::ProgramFileAccess& program, std::string& data_file)
      : files_(files), opener_(opener), errors_(errors), program_(program), data_file_(data_file) {}

  bool Held() const { return stream_ != nullptr; }
  const std::string& DataFile() const { return data_file_; }
  void SetDataFile(std::string name) { data_file_ = std::move(name); }

  // Opens the file with the update kind and keeps it as the reservation (of `name`, which the
  // caller makes the data file).
  Reserve ReserveFile(std::string_view name);
  // Takes a stream already opened with the update kind as the reservation.
  void Adopt(std::unique_ptr<host::DosFile> stream) { stream_ = std::move(stream); }
  void Release() { stream_.reset(); }

  // The reservation checks before a file is replaced, erased or backed up. With `hold`, a file
  // that nobody holds is opened as a reservation is and handed back, so that no other run can
  // reserve it while this one saves over it (a save keeps it until the new file has the name).
  Claim Check(std::string_view full_path, std::unique_ptr<host::DosFile>* hold = nullptr);

  // Erasing, replacing or backing up the program file while it is open for update closes it
  // first (state 0).
  void CloseProgramFileFor(std::string_view full_path) {
    if (program_.IsOpen() && SameFile(full_path, program_.Path())) program_.Close();
  }

  static bool SameFile(std::string_view a, std::string_view b);

 private:
  host::DosFileSystem& files_;
  start::FileOpener& opener_;
  start::FileErrors& errors_;
  start::ProgramFileAccess& program_;
  std::string& data_file_;
  std::unique_ptr<host::DosFile> stream_;
};

}  // namespace sheetrun::files
