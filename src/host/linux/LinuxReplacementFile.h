#pragma once
// A new file written beside the one it replaces, as a DOS handle: until Commit it is removed when
// the handle goes; Commit renames it over the target and the handle, with its sharing bytes, is
// from then on an ordinary open of the target.
#include <memory>

#include "host/linux/LinuxFile.h"
#include "host/linux/NewFileBeside.h"

namespace sheetrun::host {

class LinuxReplacementFile : public LinuxFile {
 public:
  LinuxReplacementFile(LinuxFileSystem& system, std::unique_ptr<NewFileBeside> file, OpenMode mode)
      : LinuxFile(system, file->Fd(), file->Fd(), mode, false), file_(std::move(file)) {
    file_->ReleaseFd();  // LinuxFile closes it
  }

  DosError Commit() override;

 private:
  std::unique_ptr<NewFileBeside> file_;
};

}  // namespace sheetrun::host
