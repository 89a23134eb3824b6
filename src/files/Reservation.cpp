#include "files/Reservation.h"

#include "host/DosPath.h"

namespace sheetrun::files {

bool Reservation::SameFile(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = host::DosPath::Upper(a[i] == '/' ? '\\' : a[i]);
    char y = host::DosPath::Upper(b[i] == '/' ? '\\' : b[i]);
    if (x != y) return false;
  }
  return true;
}

Reservation::Reserve Reservation::ReserveFile(std::string_view name) {
  uint8_t attributes = 0;
  host::DosError e = files_.GetAttributes(name, attributes);
  if (e == host::DosError::kFileNotFound || e == host::DosError::kPathNotFound ||
      (e == host::DosError::kNone && (attributes & host::kDirectory) != 0)) {
    return Reserve::kMissing;
  }
  std::unique_ptr<host::DosFile> stream = opener_.Open(start::OpenKind::kUpdate, name);
  if (!stream) {
    return start::FileOpener::Denied(errors_.Last()) ? Reserve::kDenied : Reserve::kFailed;
  }
  stream_ = std::move(stream);
  return Reserve::kReserved;
}

Reservation::Claim Reservation::Check(std::string_view full_path,
                                      std::unique_ptr<host::DosFile>* hold) {
  if (SameFile(full_path, data_file_)) return Held() ? Claim::kFree : Claim::kNotOurs;
  // The program file, open or closed, is this run's to change only while it holds it for update.
  if (!program_.Path().empty() && SameFile(full_path, program_.Path())) {
    return program_.State() == start::ProgramFileState::kUpdate ? Claim::kFree : Claim::kNotOurs;
  }
  uint8_t attributes = 0;
  if (files_.GetAttributes(full_path, attributes) != host::DosError::kNone ||
      (attributes & (host::kReadOnly | host::kDirectory)) != 0) {
    return Claim::kFree;  // nothing there to hold, or a refusal the operation itself reports
  }
  // Anyone else's reservation denies writing: an open that asks to write finds out.
  host::OpenResult probe =
      files_.Open(full_path, host::DosAccess::kReadWrite,
                  hold != nullptr ? host::DosShare::kDenyWrite : host::DosShare::kDenyNone,
                  host::DosDisposition::kOpenExisting);
  if (probe.file) {
    if (hold != nullptr) *hold = std::move(probe.file);
    return Claim::kFree;
  }
  if (start::FileOpener::Denied(probe.error)) return Claim::kElsewhere;
  return Claim::kFree;
}

}  // namespace sheetrun::files
