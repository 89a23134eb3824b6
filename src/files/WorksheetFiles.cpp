#include "files/WorksheetFiles.h"

#include <cstdio>

#include "files/WorksheetFormat.h"
#include "files/WorksheetStream.h"
#include "host/BorrowedFile.h"
#include "program/CodecFile.h"

namespace sheetrun::files {

using host::DosError;

namespace {

size_t NameStart(std::string_view path) {
  size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string WorksheetFiles::BackupName(std::string_view full_path) {
  size_t start = NameStart(full_path);
  size_t dot = full_path.find('.', start);
  std::string name(full_path.substr(0, dot == std::string_view::npos ? full_path.size() : dot));
  return name + ".BAK";
}

bool WorksheetFiles::Exists(std::string_view path) {
  uint8_t attributes = 0;
  return files_.GetAttributes(path, attributes) == DosError::kNone &&
         (attributes & host::kDirectory) == 0;
}

bool WorksheetFiles::MayReplace(std::string_view full_path, std::unique_ptr<host::DosFile>* hold) {
  switch (reservation_.Check(full_path, hold)) {
    case Reservation::Claim::kFree:
      return true;
    case Reservation::Claim::kNotOurs:
      messages_.ShowMessage(msg::kNoReservation);
      return false;
    case Reservation::Claim::kElsewhere:
      messages_.ShowMessage(msg::kReservedElsewhere);
      return false;
  }
  return false;
}

bool WorksheetFiles::MoveToBackup(std::string_view full_path) {
  // The old file cannot move while this run holds it open.
  const bool was_reserved =
      reservation_.Held() && Reservation::SameFile(full_path, reservation_.DataFile());
  if (Reservation::SameFile(full_path, reservation_.DataFile())) reservation_.Release();
  reservation_.CloseProgramFileFor(full_path);
  std::string backup = BackupName(full_path);
  bool ok = true;
  if (Exists(backup)) ok = files_.Delete(backup) == DosError::kNone;
  ok = ok && files_.Rename(full_path, backup) == DosError::kNone;
  if (!ok) {
    // Nothing moved: the file stays this run's if it was.
    if (was_reserved) reservation_.ReserveFile(full_path);
    messages_.ShowError(err::kBackupFailed);
  }
  return ok;
}

bool WorksheetFiles::SaveFile(std::string_view full_path, bool whole, const CellBlock& block,
                              SaveMode mode) {
  bool backup = false;
  // The old file, held against other runs' reservations until the new one has its name (this
  // run's own reservation does that for the data file).
  std::unique_ptr<host::DosFile> held;
  if (Exists(full_path)) {
    ExistingChoice choice = hooks_.ask_existing();
    if (choice == ExistingChoice::kCancel) return false;
    if (!MayReplace(full_path, &held)) return false;
    backup = choice == ExistingChoice::kBackup;
  }
  const bool packed =
      UsesPackedForm(settings_.Word(program::settings_offset::kCompatibleFiles), full_path);

  // The new file is written beside the old one, which stays whole until the new one is complete
  // on the disk; it is opened as a reservation is, so it can become one without being let go.
  if (critical_) critical_->ClearFlag();
  std::unique_ptr<host::DosFile> stream = opener_.Open(start::OpenKind::kCreate, full_path);
  if (!stream) {
    if (!critical_ || !critical_->Flag()) messages_.ShowError(err::kCantOpen, full_path);
    return false;
  }
  bool written = false;
  DosError error = DosError::kNone;
  {
    program::CodecFile file(std::make_unique<host::BorrowedFile>(*stream));
    WorksheetOutput out(file, packed);
    cells_.WriteBackLookupCache();
    out.Start();
    WorksheetRecordWriter writer(out);
    WorksheetSaver::WriteRecords(writer, cells_, block, mode);
    written = out.Finish() && file.Sync();
    if (!written) error = file.LastError();
  }
  if (!written) {
    ShowFileError(error);
    return false;  // the new file goes with its handle; the old one was never touched
  }
  if (whole && hooks_.save_parameters &&
      !settings_.Flag(program::settings_offset::kSaveParametersOff)) {
    hooks_.save_parameters();
  }

  const bool takes_reservation =
      whole || (reservation_.Held() && Reservation::SameFile(full_path, reservation_.DataFile()));
  if (backup) {
    held.reset();  // the old file cannot move while it is held open
    if (!MoveToBackup(full_path)) return false;
  }
  // A program file saved over is no longer the program: its update open goes (state 0).
  reservation_.CloseProgramFileFor(full_path);
  if (DosError e = stream->Commit(); e != DosError::kNone) {
    ShowFileError(e);
    if (backup) files_.Rename(BackupName(full_path), full_path);
    return false;
  }
  held.reset();
  // The handle that wrote the file holds it already: the reservation passes to it with no moment
  // in which another run could take it.
  if (takes_reservation) {
    reservation_.Release();
    reservation_.Adopt(std::move(stream));
  }
  if (whole) reservation_.SetDataFile(std::string(full_path));
  change_.Saved();
  return true;
}

void WorksheetFiles::ShowLoadFailure(LoadResult result, std::string_view name,
                                     std::string_view range_name) {
  switch (result) {
    case LoadResult::kOk:
    case LoadResult::kOutOfRoom:
    case LoadResult::kIoError:  // shown with the read's own error
      return;
    case LoadResult::kWrongForm:
      messages_.ShowError(err::kCompatibility, name);
      return;
    case LoadResult::kNotWorksheet:
      messages_.ShowError(err::kNotValidInput, name);
      return;
    case LoadResult::kRangeNotFound:
      messages_.ShowMessage(msg::kRangeNotFound, range_name);
      return;
  }
}

int WorksheetFiles::Retrieve(std::string_view full_path, const LoadRequest& request) {
  if (!Exists(full_path)) {
    messages_.ShowError(err::kFileDoesNotExist, full_path);
    return -1;
  }
  const bool packed =
      UsesPackedForm(settings_.Word(program::settings_offset::kCompatibleFiles), full_path);
  std::unique_ptr<host::DosFile> stream;
  bool reserved = false;
  if (!request.combine) {
    if (reservation_.Held() && Reservation::SameFile(full_path, reservation_.DataFile())) {
      reservation_.Release();
    }
    stream = opener_.Open(start::OpenKind::kUpdate, full_path);
    reserved = stream != nullptr;
    if (!stream && start::FileOpener::Denied(errors_.Last())) {
      // Opened for reading before the question, so that what is no file at all (a pipe the user
      // may not write to) gets its message without being offered to load.
      stream = opener_.Open(start::OpenKind::kSharedRead, full_path);
      if (stream && !stream->IsDevice() &&
          !settings_.Flag(program::settings_offset::kReadOnlyWithoutAsking)) {
        messages_.ErrorBeep();
        if (!messages_.AskYesNo(msg::kLoadReadOnly, true)) return -1;
      }
    }
  } else {
    stream = opener_.Open(start::OpenKind::kSharedRead, full_path);
  }
  // A character device or a pipe may never end: it is no worksheet file.
  if (!stream || stream->IsDevice()) {
    messages_.ShowError(err::kCantOpen, full_path);
    return -1;
  }
  LoadResult result;
  DosError read_error = DosError::kNone;
  int stored = 0;
  {
    program::CodecFile file(std::make_unique<host::BorrowedFile>(*stream));
    WorksheetInput input(file, packed);
    WorksheetLoader loader(cells_, request);
    if (critical_) critical_->ClearFlag();
    result = loader.Load(input);
    if (result == LoadResult::kIoError) read_error = file.LastError();
    stored = loader.CellsStored();
  }
  if (result != LoadResult::kOk) {
    // A read that broke off part way is a failed load like any other: the records read so far
    // stay, but the file neither becomes the data file nor its reservation.
    if (result == LoadResult::kIoError) {
      ShowFileError(read_error);
    } else {
      ShowLoadFailure(result, full_path, request.range_name);
    }
    if (stored > 0) change_.Changed();
    return -1;
  }
  change_.Changed();
  if (request.combine) return 1;
  reservation_.Release();
  reservation_.SetDataFile(std::string(full_path));
  if (reserved) reservation_.Adopt(std::move(stream));
  return 0;
}

bool WorksheetFiles::EraseFile(std::string_view full_path) {
  if (critical_) critical_->ClearFlag();
  if (!MayReplace(full_path)) return false;
  if (Reservation::SameFile(full_path, reservation_.DataFile())) reservation_.Release();
  reservation_.CloseProgramFileFor(full_path);
  DosError e = files_.Delete(full_path);
  if (e != DosError::kNone) {
    ShowFileError(e);
    return false;
  }
  return true;
}

void WorksheetFiles::ShowFileError(DosError error) {
  if (critical_ && critical_->Flag()) return;
  errors_.Record(error);
  messages_.ShowFileErrorText();
}

bool WorksheetFiles::ExistingFileCheck(std::string_view full_path) {
  if (!Exists(full_path)) return true;
  switch (hooks_.ask_existing()) {
    case ExistingChoice::kCancel:
      return false;
    case ExistingChoice::kReplace:
      // The writer's new file takes the old one's place in one step, so the old file is not
      // erased first: a write that fails leaves it whole. What an erase would drop goes now.
      if (!MayReplace(full_path)) return false;
      if (Reservation::SameFile(full_path, reservation_.DataFile())) reservation_.Release();
      reservation_.CloseProgramFileFor(full_path);
      return true;
    case ExistingChoice::kBackup:
      return MayReplace(full_path) && MoveToBackup(full_path);
  }
  return false;
}

}  // namespace sheetrun::files
