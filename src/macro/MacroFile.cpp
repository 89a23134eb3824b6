#include "macro/MacroFile.h"

#include <array>
#include <span>

namespace sheetrun::macro {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool MacroFile::Open(std::string_view name, char mode) {
  using host::DosAccess;
  using host::DosShare;
  Close();
  mode = Upper(mode);
  if (name.empty() || (mode != 'R' && mode != 'W' && mode != 'M' && mode != 'A')) return false;
  uint8_t attributes = 0;
  const bool exists = files_.GetAttributes(name, attributes) == host::DosError::kNone;
  if (exists && (attributes & (host::kDirectory | host::kVolumeLabel)) != 0) return false;
  std::unique_ptr<host::DosFile> file;
  switch (mode) {
    case 'R':
      file = opener_.OpenExisting(name, DosAccess::kRead, DosShare::kDenyNone);
      break;
    case 'W':
      // Created, or emptied when it exists: a new file takes the old one's place at once, so the
      // old one is never half overwritten, and from then on the writes go to the file of record.
      file = opener_.CreateInPlace(name, DosShare::kDenyAll);
      break;
    default:
      file = opener_.OpenExisting(name, DosAccess::kReadWrite, DosShare::kDenyWrite);
      break;
  }
  if (!file) return false;
  // A pipe or a device may never end or take what is written: the text files are files.
  if (file->IsDevice()) return false;
  append_ = mode == 'A';
  file_ = std::move(file);
  return true;
}

bool MacroFile::AtEnd() const {
  return file_ == nullptr || file_->Tell() >= file_->Size();
}

bool MacroFile::Read(int count, std::string& out) {
  out.clear();
  if (!file_) return false;
  if (count < 0 || count > kMaxRead) count = kMaxRead;
  std::array<uint8_t, kMaxRead> buffer{};
  const host::IoResult r =
      file_->Read(std::span<uint8_t>(buffer.data(), static_cast<size_t>(count)));
  if (r.error != host::DosError::kNone) return false;
  out.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(r.count));
  return true;
}

bool MacroFile::ReadLine(std::string& out) {
  out.clear();
  if (!file_) return false;
  for (int taken = 0; taken < kMaxRead; ++taken) {
    uint8_t byte = 0;
    const host::IoResult r = file_->Read(std::span<uint8_t>(&byte, 1));
    if (r.error != host::DosError::kNone) return false;
    if (r.count == 0 || byte == '\n') break;
    if (byte != '\r') out += static_cast<char>(byte);
  }
  return true;
}

bool MacroFile::Write(std::string_view text) {
  if (!file_) return false;
  if (append_ && file_->Seek(file_->Size()) != host::DosError::kNone) return false;
  const host::IoResult r = file_->Write(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  return r.error == host::DosError::kNone && r.count == static_cast<int64_t>(text.size());
}

bool MacroFile::SetPosition(int64_t offset) {
  if (!file_) return false;
  return file_->Seek(offset < 0 ? 0 : offset) == host::DosError::kNone;
}

int64_t MacroFile::Position() const {
  return file_ ? file_->Tell() : 0;
}

int64_t MacroFile::Size() const {
  return file_ ? file_->Size() : 0;
}

}  // namespace sheetrun::macro
