/*
 * Opens files through the DOS layer and hands each one out inside a TrackedFile, with a text-mode
 * layer in between for the text kinds. The caller owns the wrapper, while a registry shared by the
 * opener and its files holds plain pointers to the wrappers. CloseAll uses these to drop the real
 * files while the callers' objects stay valid and answer with errors. A failed open leaves its
 * error in FileErrors and returns null; a successful one does not clear an older error.
 */
#include "start/FileOpen.h"

#include <vector>

#include "start/TextModeFile.h"

namespace sheetrun::start {

class TrackedFile;

// The pointers own nothing. They cannot dangle, because a TrackedFile enters itself when
// constructed and leaves when destroyed.
struct FileOpener::Registry {
  std::set<TrackedFile*> open;
};

namespace {
// Zero bytes moved and an invalid handle: the answer of reads and writes after closing, whose
// error part also serves the calls that return only an error.
constexpr host::IoResult kClosed{0, host::DosError::kInvalidHandle};
}  // namespace

// An open file the opener remembers; closing it early leaves a handle that refuses everything.
class TrackedFile : public host::DosFile {
 public:
  TrackedFile(std::unique_ptr<host::DosFile> file, std::shared_ptr<FileOpener::Registry> registry)
      : file_(std::move(file)), registry_(std::move(registry)) {
    registry_->open.insert(this);
  }
  // The file's own share of the registry keeps the set alive here, even when the opener was
  // destroyed first.
  ~TrackedFile() override { registry_->open.erase(this); }

  // Destroys the real file but keeps the entry in the registry, since the caller still holds this
  // object. Closing twice does no harm.
  void Close() { file_.reset(); }
  bool IsOpen() const { return file_ != nullptr; }

  host::IoResult Read(std::span<uint8_t> buffer) override {
    return file_ ? file_->Read(buffer) : kClosed;
  }
  host::IoResult Write(std::span<const uint8_t> bytes) override {
    return file_ ? file_->Write(bytes) : kClosed;
  }
  host::DosError Seek(int64_t offset) override {
    return file_ ? file_->Seek(offset) : kClosed.error;
  }
  // Tell and Size have no way to return an error, so a closed file looks like an empty one at its
  // start.
  int64_t Tell() const override { return file_ ? file_->Tell() : 0; }
  int64_t Size() const override { return file_ ? file_->Size() : 0; }
  host::DosError Truncate() override { return file_ ? file_->Truncate() : kClosed.error; }
  host::DosError Sync() override { return file_ ? file_->Sync() : kClosed.error; }
  host::DosError Lock(int64_t offset, int64_t length) override {
    return file_ ? file_->Lock(offset, length) : kClosed.error;
  }
  host::DosError Unlock(int64_t offset, int64_t length) override {
    return file_ ? file_->Unlock(offset, length) : kClosed.error;
  }
  bool IsDevice() const override { return file_ && file_->IsDevice(); }
  host::DosError Commit() override { return file_ ? file_->Commit() : kClosed.error; }

 private:
  std::unique_ptr<host::DosFile> file_;
  std::shared_ptr<FileOpener::Registry> registry_;
};

FileOpener::FileOpener(host::DosFileSystem& files, FileErrors& errors)
    : files_(files), errors_(errors), registry_(std::make_shared<Registry>()) {}

FileOpener::~FileOpener() = default;

bool FileOpener::Denied(host::DosError error) {
  return error == host::DosError::kAccessDenied || error == host::DosError::kSharingViolation ||
         error == host::DosError::kLockViolation;
}

std::unique_ptr<host::DosFile> FileOpener::Open(OpenKind kind, std::string_view name) {
  using host::DosAccess;
  using host::DosDisposition;
  using host::DosShare;
  const bool creating = kind == OpenKind::kCreate || kind == OpenKind::kCreateText;
  const bool text = kind == OpenKind::kSharedReadText || kind == OpenKind::kCreateText;
  const bool shared = kind == OpenKind::kSharedRead || kind == OpenKind::kSharedReadText;

  // A created file is written beside the old one and takes its place only on Commit, so a
  // write that fails part way, or a run that dies, never costs the file of that name.
  host::OpenResult opened = creating
                                ? files_.CreateReplacement(name, DosShare::kDenyWrite)
                                : files_.Open(name, DosAccess::kReadWrite, DosShare::kDenyWrite,
                                              DosDisposition::kOpenExisting);
  bool read_only = false;
  // Only a refusal is retried: a shared read that meets a sharing violation is opened again for
  // reading, while a missing file fails at once. The second result replaces the first, so if the
  // retry fails too, its error is the one recorded.
  if (!opened.file && shared && Denied(opened.error)) {
    opened =
        files_.Open(name, DosAccess::kRead, DosShare::kDenyNone, DosDisposition::kOpenExisting);
    read_only = true;
  }
  if (!opened.file) {
    errors_.Record(opened.error);
    return nullptr;
  }
  // Set only after success and only for the shared kinds, so an update, a create or a failed open
  // in between leaves the earlier answer standing.
  if (shared) last_read_only_ = read_only;
  std::unique_ptr<host::DosFile> file = std::move(opened.file);
  // The text layer goes inside the tracking wrapper, so that Close destroys it together with the
  // file it wraps.
  if (text) file = std::make_unique<TextModeFile>(std::move(file));
  return std::make_unique<TrackedFile>(std::move(file), registry_);
}

std::unique_ptr<host::DosFile> FileOpener::OpenExisting(std::string_view name,
                                                        host::DosAccess access,
                                                        host::DosShare share) {
  host::OpenResult opened = files_.Open(name, access, share, host::DosDisposition::kOpenExisting);
  if (!opened.file) {
    errors_.Record(opened.error);
    return nullptr;
  }
  return std::make_unique<TrackedFile>(std::move(opened.file), registry_);
}

std::unique_ptr<host::DosFile> FileOpener::CreateInPlace(std::string_view name,
                                                         host::DosShare share) {
  host::OpenResult opened = files_.CreateReplacement(name, share);
  if (!opened.file) {
    errors_.Record(opened.error);
    return nullptr;
  }
  // Committing at once puts the empty file under its name before the caller writes; files of the
  // create kinds leave Commit to the caller. If it fails, the handle is dropped on return and the
  // caller gets null.
  if (const host::DosError e = opened.file->Commit(); e != host::DosError::kNone) {
    errors_.Record(e);
    return nullptr;
  }
  return std::make_unique<TrackedFile>(std::move(opened.file), registry_);
}

void FileOpener::CloseAll() {
  // The loop runs over a copy, so it does not depend on the set staying unchanged while files are
  // being destroyed.
  std::vector<TrackedFile*> open(registry_->open.begin(), registry_->open.end());
  for (TrackedFile* file : open) file->Close();
}

int FileOpener::OpenCount() const {
  int count = 0;
  // Closed files remain in the set until their owners destroy them, so its size would count too
  // many: with two files still held, CloseAll takes the count from 2 to 0 while both entries stay.
  for (TrackedFile* file : registry_->open) count += file->IsOpen() ? 1 : 0;
  return count;
}

}  // namespace sheetrun::start
