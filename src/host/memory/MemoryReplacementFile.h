#pragma once
// A new in-memory file that takes the place of its target on Commit, or is forgotten when the
// handle goes without one.
#include <memory>

#include "host/DosPath.h"
#include "host/memory/MemoryFile.h"
#include "host/memory/MemoryFileSystem.h"

namespace sheetrun::host {

class MemoryReplacementFile : public MemoryFile {
 public:
  MemoryReplacementFile(MemoryFileSystem& system, std::shared_ptr<MemoryNode> node,
                        ResolvedPath path, ResolvedPath target, OpenMode mode)
      : MemoryFile(system, node, path.drive, mode),
        system_(system),
        node_(std::move(node)),
        path_(std::move(path)),
        target_(std::move(target)) {}
  ~MemoryReplacementFile() override {
    if (!committed_) system_.Forget(path_, node_);
  }

  DosError Commit() override {
    if (committed_) return DosError::kInvalidFunction;
    DosError error = system_.PutInPlace(path_, target_);
    committed_ = error == DosError::kNone;
    return error;
  }

 private:
  MemoryFileSystem& system_;
  std::shared_ptr<MemoryNode> node_;
  ResolvedPath path_;
  ResolvedPath target_;
  bool committed_ = false;
};

}  // namespace sheetrun::host
