#pragma once
// An open handle of the in-memory file system. The file system must outlive its handles.
#include <memory>

#include "host/DosFileSystem.h"
#include "host/memory/MemoryNode.h"

namespace sheetrun::host {

class MemoryFileSystem;

class MemoryFile : public DosFile {
 public:
  MemoryFile(MemoryFileSystem& system, std::shared_ptr<MemoryNode> node, int drive, OpenMode mode);
  ~MemoryFile() override;

  IoResult Read(std::span<uint8_t> buffer) override;
  IoResult Write(std::span<const uint8_t> bytes) override;
  DosError Seek(int64_t offset) override;
  int64_t Tell() const override { return position_; }
  int64_t Size() const override { return static_cast<int64_t>(node_->bytes.size()); }
  DosError Truncate() override;
  DosError Sync() override { return DosError::kNone; }
  DosError Lock(int64_t offset, int64_t length) override;
  DosError Unlock(int64_t offset, int64_t length) override;
  bool IsDevice() const override { return node_->device; }

 private:
  // The checks before bytes move: access, an injected failure, write protection, others' locks.
  DosError Check(bool writing, int64_t count);

  MemoryFileSystem& system_;
  std::shared_ptr<MemoryNode> node_;
  int drive_;
  OpenMode mode_;
  int64_t position_ = 0;
};

}  // namespace sheetrun::host
