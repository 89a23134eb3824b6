#include "print/FileOutput.h"

namespace sheetrun::print {

bool FileOutput::Send(std::string_view bytes) {
  if (bytes.empty()) return true;
  if (!file_ || failed_) return false;
  const host::IoResult r =
      file_->Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  if (r.error != host::DosError::kNone || r.count != static_cast<int64_t>(bytes.size())) {
    error_ = r.error != host::DosError::kNone ? r.error : host::DosError::kDiskFull;
    failed_ = true;
    return false;
  }
  return true;
}

bool FileOutput::Close() {
  if (!file_) return !failed_;
  bool ok = !failed_;
  // A print file that failed keeps the old file of its name: the new one goes uncommitted.
  if (print_file_ && ok) {
    error_ = file_->Commit();
    ok = error_ == host::DosError::kNone;
  }
  file_.reset();
  return ok;
}

}  // namespace sheetrun::print
