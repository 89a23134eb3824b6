/*
 * Keeps the handle of the program file together with its path, its state and the place of its
 * program section. Open is the way into both open states: it drops the former handle, opens the
 * file and locates the section before it sets the state. OpenForUpdate reopens the remembered
 * path, so an Open must have come before it. OpenForReading stands apart: its handle belongs to
 * the caller and the members stay as they are.
 */
#include "start/ProgramFileAccess.h"

namespace sheetrun::start {

using host::DosAccess;
using host::DosDisposition;
using host::DosError;
using host::DosShare;

void ProgramFileAccess::Report(const program::OvrResult& result, std::string_view name) {
  switch (result.fault) {
    case program::OvrFault::kNone:
      break;
    case program::OvrFault::kImproperVersion:
      messages_.ShowMessage(kMsgImproperVersion, name);
      break;
    case program::OvrFault::kFileError:
      messages_.ShowFileError(result.error);
      break;
    case program::OvrFault::kSeekError:
      messages_.ShowErrorText(kErrSeek, name);
      break;
    case program::OvrFault::kCantOpen:
      messages_.ShowErrorText(kErrCantOpen, name);
      break;
  }
}

bool ProgramFileAccess::Open(std::string_view path, int mode) {
  Close();
  // Remembered before the open is tried, so the path is known even after a failure.
  path_ = std::string(path);
  host::OpenResult opened =
      files_.Open(path, DosAccess::kReadWrite, DosShare::kDenyWrite, DosDisposition::kOpenExisting);
  // Only mode 0 falls back to read access, for a file that cannot be opened for writing. The state
  // is kReading whichever attempt succeeded.
  if (!opened.file && mode == 0)
    opened =
        files_.Open(path, DosAccess::kRead, DosShare::kDenyNone, DosDisposition::kOpenExisting);
  if (!opened.file) {
    Report({program::OvrFault::kCantOpen, opened.error}, path);
    return false;
  }
  file_ = std::make_unique<program::CodecFile>(std::move(opened.file));
  // LocateSection is called with the file positioned at its end.
  int64_t size = file_->Size();
  program::OvrResult r =
      file_->Seek(size) ? program::LocateSection(*file_, program::SectionKind::kProgram, section_)
                        : program::OvrResult{program::OvrFault::kSeekError, file_->LastError()};
  if (!r) {
    Report(r, path);
    Close();
    return false;
  }
  state_ = mode == 0 ? ProgramFileState::kReading : ProgramFileState::kUpdate;
  return true;
}

bool ProgramFileAccess::OpenForUpdate() {
  if (state_ == ProgramFileState::kUpdate) return true;
  // A copy, because Open replaces path_ while it still uses the view it was given.
  const std::string path = path_;
  return Open(path, 1);
}

// Leaves path_ and section_ as they were; section_ describes an open file only while the state is
// not kClosed.
void ProgramFileAccess::Close() {
  file_.reset();
  state_ = ProgramFileState::kClosed;
}

std::unique_ptr<program::CodecFile> ProgramFileAccess::OpenForReading(std::string_view path) {
  host::OpenResult opened =
      files_.Open(path, DosAccess::kRead, DosShare::kDenyNone, DosDisposition::kOpenExisting);
  if (!opened.file) {
    Report({program::OvrFault::kCantOpen, opened.error}, path);
    return nullptr;
  }
  auto file = std::make_unique<program::CodecFile>(std::move(opened.file));
  // Handed over positioned at its end, as Open does before it locates the section.
  file->Seek(file->Size());
  return file;
}

}  // namespace sheetrun::start
