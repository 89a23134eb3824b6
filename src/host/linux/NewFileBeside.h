#pragma once
// The one way this program writes a file on Linux: a new file is made beside the one it will
// replace, written through the descriptor that created it, synced, and renamed over the target in
// one step, so that the name always holds either the whole old file or the whole new one.
//
// The new file is created with O_CREAT|O_EXCL|O_NOFOLLOW under a name no other process can guess
// (TemporaryName), so a file or link planted beside the target is never opened or followed. It is
// created with the permissions of the file it replaces (a new file: the umask's), so data saved
// over a private file is never readable by others while it is being written. A target that is a
// symbolic link is replaced where the link points. Leftovers of dead runs are swept first.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace sheetrun::host {

class NewFileBeside {
 public:
  NewFileBeside() = default;
  NewFileBeside(const NewFileBeside&) = delete;
  NewFileBeside& operator=(const NewFileBeside&) = delete;
  NewFileBeside(NewFileBeside&& other) noexcept { *this = std::move(other); }
  NewFileBeside& operator=(NewFileBeside&& other) noexcept;
  // An uncommitted file is removed; the descriptor is closed unless it was released.
  ~NewFileBeside();

  // 0, or the errno of the failure. `flags` are the access flags (O_WRONLY or O_RDWR).
  int Create(const std::string& target, int flags);

  int Fd() const { return fd_; }
  // Hands the descriptor to the caller, who closes it; the new file is still removed unless
  // committed.
  int ReleaseFd() {
    owns_fd_ = false;
    return fd_;
  }
  const std::string& Path() const { return path_; }
  const std::string& Target() const { return target_; }
  bool Committed() const { return committed_; }

  // Writes all the bytes through the descriptor: 0 or the errno (ENOSPC for a full disk).
  int WriteAll(const void* bytes, size_t count);

  // The permissions the file gets at Commit instead of the target's.
  void SetFinalMode(mode_t mode) {
    keep_mode_ = true;
    target_mode_ = mode & 0777;
  }

  // Syncs the data, gives the file the target's permissions and renames it over the target.
  // 0 or the errno. After it the descriptor is the target's.
  int Commit();

 private:
  void Discard();

  int fd_ = -1;
  bool owns_fd_ = true;
  bool committed_ = false;
  bool keep_mode_ = false;  // the target existed: its permissions are given to the new file
  mode_t target_mode_ = 0;
  std::string path_;    // the new file's name while it is being written
  std::string target_;  // the file it replaces (where a link pointed)
  std::string directory_;
};

}  // namespace sheetrun::host
