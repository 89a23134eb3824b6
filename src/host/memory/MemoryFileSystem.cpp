/*
 * Keeps a DOS directory tree as a flat sorted map from path keys to shared nodes, and answers DOS
 * calls from it with DOS error codes. A path is resolved to a drive and components, and its key
 * then finds the node; a root directory has no node and exists exactly when its drive is ready.
 * The DOS calls make their checks before they first change the map, so a refused call leaves the
 * tree as it was. The setup and inspection calls resolve paths directly and so raise no critical
 * errors. Free space is counted per drive through Grow and Shrink, apart from the nodes
 * themselves.
 */
#include "host/memory/MemoryFileSystem.h"

#include <algorithm>
#include <cstdio>

#include "host/DosDevices.h"
#include "host/memory/MemoryFile.h"
#include "host/memory/MemoryReplacementFile.h"

namespace sheetrun::host {

// Drives are numbered from 1, so 3 is C:.
MemoryFileSystem::MemoryFileSystem(Clock& clock) : clock_(clock) {
  AddDrive(3);
}

MemoryFileSystem::~MemoryFileSystem() = default;

// A number outside 1 to kDrives is ignored without a report.
void MemoryFileSystem::AddDrive(int drive) {
  if (drive >= 1 && drive <= DosPath::kDrives) drives_.insert(drive);
}

// Only readiness goes: the nodes, the space figures and the write protection stay, so adding the
// drive again brings its files back.
void MemoryFileSystem::RemoveDrive(int drive) {
  drives_.erase(drive);
}

// The extended error, when given, wins over the one derived from the code. The count goes up even
// with no handler set, and the handler is only told: the caller gets the same result whatever it
// does.
DosError MemoryFileSystem::Critical(CriticalCode code, DosError extended) {
  ++critical_errors_;
  DosError result = extended != DosError::kNone ? extended : CriticalToDosError(code);
  if (handler_ != nullptr) handler_->OnCriticalError(code, result, false);
  return result;
}

// Only the first entry that matches the operation is consulted. While its `after` is above zero
// the operation uses up one of those passes and succeeds, even if a later entry would match too.
// With times 2 and after 3, three matching operations work, the next two fail, and the entry is
// then erased. `code` is set only when the result is true.
bool MemoryFileSystem::TakeFailure(MemoryOperation operation, CriticalCode& code) {
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (it->operation == operation || it->operation == MemoryOperation::kAny) {
      if (it->after > 0) {
        --it->after;
        return false;
      }
      code = it->code;
      // Erasing invalidates the iterator, which is harmless only because the loop is left at once.
      if (--it->times <= 0) failures_.erase(it);
      return true;
    }
  }
  return false;
}

// Entries queue up in call order. A count of zero or less adds nothing, and a negative `after`
// counts as 0.
void MemoryFileSystem::FailNext(MemoryOperation operation, CriticalCode code, int times,
                                int after) {
  if (times > 0) failures_.push_back(Failure{operation, code, times, after > 0 ? after : 0});
}

// Grants what is left when the request is too big: asking for 100 bytes with 30 free returns 30
// and leaves 0. The caller must compare the result with its request to notice a full disk. A drive
// not seen before starts with the default figures of Space.
uint64_t MemoryFileSystem::Grow(int drive, uint64_t bytes) {
  Space& space = space_[drive];
  uint64_t granted = std::min(bytes, space.free_bytes);
  space.free_bytes -= granted;
  return granted;
}

void MemoryFileSystem::Shrink(int drive, uint64_t bytes) {
  Space& space = space_[drive];
  // Capped at the total, so that giving back bytes after SetFreeSpace has changed the figures
  // cannot leave more free than the drive holds.
  space.free_bytes = std::min(space.total_bytes, space.free_bytes + bytes);
}

void MemoryFileSystem::SetFreeSpace(int drive, uint64_t free_bytes, uint64_t total_bytes) {
  // The total is raised to the free figure if it is smaller, which keeps free at or below total,
  // as Shrink also does.
  space_[drive] = Space{free_bytes, std::max(free_bytes, total_bytes)};
}

void MemoryFileSystem::SetWriteProtected(int drive, bool write_protected) {
  if (write_protected) {
    write_protected_.insert(drive);
  } else {
    write_protected_.erase(drive);
  }
}

// A path that does not resolve returns its error quietly; only an absent drive goes through
// Critical and is counted. `resolved` is meant for use only after kNone.
DosError MemoryFileSystem::Locate(std::string_view path, ResolvedPath& resolved) {
  if (DosError error = paths_.Resolve(path, resolved); error != DosError::kNone) return error;
  if (!Ready(resolved.drive)) return Critical(CriticalCode::kDriveNotReady);
  return DosError::kNone;
}

// Gives null for a root as well as for a missing entry, so callers deal with roots separately.
std::shared_ptr<MemoryNode> MemoryFileSystem::Find(const ResolvedPath& path) const {
  auto found = nodes_.find(path.Key());
  return found == nodes_.end() ? nullptr : found->second;
}

bool MemoryFileSystem::IsDirectory(const ResolvedPath& path) const {
  if (path.IsRoot()) return Ready(path.drive);
  auto node = Find(path);
  return node != nullptr && node->directory;
}

DosError MemoryFileSystem::ParentCheck(const ResolvedPath& path) const {
  return IsDirectory(path.Parent()) ? DosError::kNone : DosError::kPathNotFound;
}

// Stores the node under the key and would replace one already there, so callers first make sure
// that the name is free. Neither the parent nor write protection is checked here. The rising order
// number lets FindFiles list entries in the order they were created.
std::shared_ptr<MemoryNode> MemoryFileSystem::Create(const ResolvedPath& path, bool directory) {
  auto node = std::make_shared<MemoryNode>();
  node->name = path.Name();
  node->directory = directory;
  node->attributes = directory ? kDirectory : kArchive;
  node->modified = clock_.Now();
  node->order = next_order_++;
  nodes_[path.Key()] = node;
  return node;
}

// Keys are sorted, so if any key starts with the prefix, the first one not below it does. The
// added backslash keeps a sibling such as DIR2 from counting as a child of DIR.
bool MemoryFileSystem::HasChildren(const ResolvedPath& path) const {
  std::string prefix = path.Key() + "\\";
  auto it = nodes_.lower_bound(prefix);
  return it != nodes_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

OpenResult MemoryFileSystem::Open(std::string_view path, DosAccess access, DosShare share,
                                  DosDisposition disposition) {
  // Device names are caught before the path is resolved, so they open whatever drive or directory
  // is given and use up no injected failure.
  if (DosDevice device = DeviceOfName(path); device != DosDevice::kNone) {
    return devices_ != nullptr ? devices_->Open(device)
                               : OpenResult{nullptr, DosError::kAccessDenied};
  }
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return {nullptr, error};
  CriticalCode code;
  // Taken before the checks on the name, so an open that would fail anyway still uses up a planned
  // failure. One that stops in Locate does not.
  if (TakeFailure(MemoryOperation::kOpen, code)) return {nullptr, Critical(code)};
  if (resolved.IsRoot()) return {nullptr, DosError::kAccessDenied};
  if (DosPath::HasWildcards(resolved.Name())) return {nullptr, DosError::kFileNotFound};
  if (DosError error = ParentCheck(resolved); error != DosError::kNone) return {nullptr, error};
  std::shared_ptr<MemoryNode> node = Find(resolved);
  if (node != nullptr && node->directory) return {nullptr, DosError::kAccessDenied};
  bool creating = disposition != DosDisposition::kOpenExisting;
  if (!creating && node == nullptr) return {nullptr, DosError::kFileNotFound};
  if (disposition == DosDisposition::kCreateNewPrivate && node != nullptr) {
    return {nullptr, DosError::kFileExists};
  }
  // Creating counts as writing even when the handle asks only to read, since it empties an
  // existing file. That is why a read-only file refuses it.
  bool writes = creating || AccessWrites(access);
  if (node != nullptr && writes && (node->attributes & kReadOnly) != 0) {
    return {nullptr, DosError::kAccessDenied};
  }
  // Only creation is stopped here; opening an existing file for writing on a protected drive still
  // succeeds.
  if (creating && WriteProtected(resolved.drive)) {
    return {nullptr, Critical(CriticalCode::kWriteProtected)};
  }
  OpenMode mode{access, share};
  if (node != nullptr) {
    // Creating over a file is a write, whatever access the new handle asks for.
    OpenMode asked{creating ? DosAccess::kReadWrite : access, share};
    // The new open must be compatible with every handle already on the node. This has to come
    // before the truncation below, or a refused open would already have destroyed the contents.
    for (const MemoryOpen& open : node->opens) {
      if (!SharingAllows(open.mode, asked)) return {nullptr, DosError::kSharingViolation};
    }
  }
  if (node == nullptr) {
    node = Create(resolved, false);
  } else if (creating) {
    // The size must be given back before the bytes are cleared, or nothing would be returned to
    // the drive. The node itself is kept, and with it its attributes and its place in listings.
    Shrink(resolved.drive, node->bytes.size());
    node->bytes.clear();
    node->modified = clock_.Now();
  }
  return {std::make_unique<MemoryFile>(*this, node, resolved.drive, mode), DosError::kNone};
}

// An open file cannot be deleted, unlike in PutInPlace, where the old node may lose its name while
// handles still hold it. Write protection is checked last, so a missing or read-only file reports
// its own error without a critical error.
DosError MemoryFileSystem::Delete(std::string_view path) {
  if (DeviceOfName(path) != DosDevice::kNone) return DosError::kAccessDenied;
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  if (DosError error = ParentCheck(resolved); error != DosError::kNone) return error;
  std::shared_ptr<MemoryNode> node = resolved.IsRoot() ? nullptr : Find(resolved);
  if (node == nullptr) return DosError::kFileNotFound;
  if (node->directory || (node->attributes & kReadOnly) != 0 || !node->opens.empty()) {
    return DosError::kAccessDenied;
  }
  if (WriteProtected(resolved.drive)) return Critical(CriticalCode::kWriteProtected);
  Shrink(resolved.drive, node->bytes.size());
  nodes_.erase(resolved.Key());
  return DosError::kNone;
}

DosError MemoryFileSystem::Rename(std::string_view from, std::string_view to) {
  if (DeviceOfName(from) != DosDevice::kNone || DeviceOfName(to) != DosDevice::kNone) {
    return DosError::kAccessDenied;
  }
  ResolvedPath source, target;
  if (DosError error = Locate(from, source); error != DosError::kNone) return error;
  if (DosError error = Locate(to, target); error != DosError::kNone) return error;
  if (source.drive != target.drive) return DosError::kNotSameDevice;
  if (DosError error = ParentCheck(source); error != DosError::kNone) return error;
  std::shared_ptr<MemoryNode> node = source.IsRoot() ? nullptr : Find(source);
  if (node == nullptr) return DosError::kFileNotFound;
  if (DosError error = ParentCheck(target); error != DosError::kNone) return error;
  if (target.IsRoot() || DosPath::HasWildcards(target.Name())) return DosError::kAccessDenied;
  // A target with the source's own key is not a clash, since the node found there is the one being
  // renamed.
  bool same = source.Key() == target.Key();
  if ((!same && Find(target) != nullptr) || !node->opens.empty()) return DosError::kAccessDenied;
  if (WriteProtected(source.drive)) return Critical(CriticalCode::kWriteProtected);
  // A directory takes everything under it along.
  std::string old_prefix = source.Key() + "\\";
  std::string new_prefix = target.Key() + "\\";
  std::vector<std::pair<std::string, std::shared_ptr<MemoryNode>>> moved;
  // Children are found by prefix, so renaming OLD to NEW turns OLD\A.TXT into NEW\A.TXT and leaves
  // OLD2 alone. They are taken out first and put back after the walk, so the walk cannot meet keys
  // it has just added. For a plain file nothing matches.
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    if (it->first.compare(0, old_prefix.size(), old_prefix) == 0) {
      moved.emplace_back(new_prefix + it->first.substr(old_prefix.size()), it->second);
      it = nodes_.erase(it);
    } else {
      ++it;
    }
  }
  // The old key goes before the new one is stored; when both are equal, the reverse order would
  // erase the entry just renamed.
  nodes_.erase(source.Key());
  node->name = target.Name();
  nodes_[target.Key()] = node;
  for (auto& [key, child] : moved) nodes_[key] = child;
  return DosError::kNone;
}

// The target stays untouched while the new bytes go into a hidden temporary file in the same
// directory. A missing target is fine, and open handles on an existing one are no obstacle.
OpenResult MemoryFileSystem::CreateReplacement(std::string_view target, DosShare share) {
  // A device takes bytes as they come: there is no file to put in its place.
  if (DeviceOfName(target) != DosDevice::kNone) return {nullptr, DosError::kAccessDenied};
  ResolvedPath resolved;
  if (DosError error = Locate(target, resolved); error != DosError::kNone) return {nullptr, error};
  CriticalCode code;
  if (TakeFailure(MemoryOperation::kOpen, code)) return {nullptr, Critical(code)};
  if (resolved.IsRoot() || DosPath::HasWildcards(resolved.Name())) {
    return {nullptr, DosError::kAccessDenied};
  }
  if (DosError error = ParentCheck(resolved); error != DosError::kNone) return {nullptr, error};
  std::shared_ptr<MemoryNode> old = Find(resolved);
  if (old != nullptr && (old->directory || (old->attributes & kReadOnly) != 0)) {
    return {nullptr, DosError::kAccessDenied};
  }
  if (WriteProtected(resolved.drive)) return {nullptr, Critical(CriticalCode::kWriteProtected)};
  ResolvedPath temporary = resolved.Parent();
  // Tries numbered names until one is free, and leaves with that name as the last component. The
  // mask keeps the number to five hex digits, so names run from ~SR00000.$$$ to ~SRFFFFF.$$$ and
  // then start over; each takes 12 characters and a terminator, which fits the buffer.
  for (;;) {
    char name[16];
    std::snprintf(name, sizeof name, "~SR%05X.$$$",
                  static_cast<unsigned>(next_temporary_++ & 0xFFFFF));
    temporary.components.push_back(name);
    if (Find(temporary) == nullptr) break;
    temporary.components.pop_back();
  }
  std::shared_ptr<MemoryNode> node = Create(temporary, false);
  node->attributes = kArchive | kHidden;
  OpenMode mode{DosAccess::kReadWrite, share};
  return {std::make_unique<MemoryReplacementFile>(*this, node, temporary, resolved, mode),
          DosError::kNone};
}

// Moves the node from the temporary key to the target key, so handles on the new file stay valid.
// The target is checked again because it may have changed since CreateReplacement.
DosError MemoryFileSystem::PutInPlace(const ResolvedPath& source, const ResolvedPath& target) {
  std::shared_ptr<MemoryNode> node = Find(source);
  if (node == nullptr || node->directory) return DosError::kFileNotFound;
  if (DosError error = ParentCheck(target); error != DosError::kNone) return error;
  std::shared_ptr<MemoryNode> old = Find(target);
  if (old != nullptr && (old->directory || (old->attributes & kReadOnly) != 0)) {
    return DosError::kAccessDenied;
  }
  if (WriteProtected(source.drive)) return Critical(CriticalCode::kWriteProtected);
  // The old file's space is returned at once, even if open handles still keep its node alive.
  if (old != nullptr) Shrink(target.drive, old->bytes.size());
  nodes_.erase(source.Key());
  node->name = target.Name();
  // The file becomes visible under its final name; the old file's attributes are not carried over.
  node->attributes &= ~kHidden;
  nodes_[target.Key()] = node;
  return DosError::kNone;
}

// Removes the entry only if the key still leads to this very node, so another file that has taken
// the name is left alone. After PutInPlace the temporary key is gone and the call does nothing.
void MemoryFileSystem::Forget(const ResolvedPath& path, const std::shared_ptr<MemoryNode>& node) {
  auto found = nodes_.find(path.Key());
  if (found == nodes_.end() || found->second != node) return;
  Shrink(path.drive, node->bytes.size());
  nodes_.erase(found);
}

DosError MemoryFileSystem::MakeDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  if (resolved.IsRoot() || DosPath::HasWildcards(resolved.Name())) return DosError::kAccessDenied;
  if (DosError error = ParentCheck(resolved); error != DosError::kNone) return error;
  // An existing file and an existing directory are refused alike.
  if (Find(resolved) != nullptr) return DosError::kAccessDenied;
  if (WriteProtected(resolved.drive)) return Critical(CriticalCode::kWriteProtected);
  Create(resolved, true);
  return DosError::kNone;
}

// A path that names a file gives kPathNotFound, like a missing one. The directory must be empty
// and must not be a current directory, which is tested first and has its own error.
DosError MemoryFileSystem::RemoveDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  if (resolved.IsRoot()) return DosError::kAccessDenied;
  std::shared_ptr<MemoryNode> node = Find(resolved);
  if (node == nullptr || !node->directory) return DosError::kPathNotFound;
  if (paths_.IsCurrentDirectory(resolved)) return DosError::kRemoveCurrentDirectory;
  if (HasChildren(resolved)) return DosError::kAccessDenied;
  if (WriteProtected(resolved.drive)) return Critical(CriticalCode::kWriteProtected);
  nodes_.erase(resolved.Key());
  return DosError::kNone;
}

DosError MemoryFileSystem::GetAttributes(std::string_view path, uint8_t& attributes) {
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  // A root has no node to read, so its attributes are fixed. On failure `attributes` is left as
  // the caller had it.
  if (resolved.IsRoot()) {
    attributes = kDirectory;
    return DosError::kNone;
  }
  if (DosError error = ParentCheck(resolved); error != DosError::kNone) return error;
  std::shared_ptr<MemoryNode> node = Find(resolved);
  if (node == nullptr) return DosError::kFileNotFound;
  attributes = node->attributes;
  return DosError::kNone;
}

// The last component is the pattern and the rest is the directory to list. Matches are gathered
// from the sorted map, then put into creation order. Earlier contents of `entries` are dropped
// even when the call fails.
DosError MemoryFileSystem::FindFiles(std::string_view pattern, uint8_t attribute_mask,
                                     std::vector<DirectoryEntry>& entries) {
  entries.clear();
  ResolvedPath resolved;
  if (DosError error = Locate(pattern, resolved); error != DosError::kNone) return error;
  if (resolved.IsRoot()) return DosError::kPathNotFound;
  ResolvedPath directory = resolved.Parent();
  if (!IsDirectory(directory)) return DosError::kPathNotFound;
  const std::string name_pattern = resolved.Name();
  // The dot entries take their time from the directory's node; a root has none, so this relies on
  // ListsDotEntries being false for a root.
  if (DosPath::ListsDotEntries(directory, attribute_mask)) {
    DosPath::AddDotEntries(name_pattern, Find(directory)->modified, entries);
  }
  // A root's key is used as it is, while other directories need the separator added.
  std::string prefix = directory.IsRoot() ? directory.Key() : directory.Key() + "\\";
  std::vector<std::shared_ptr<MemoryNode>> found;
  for (auto it = nodes_.lower_bound(prefix);
       it != nodes_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    // A further backslash after the prefix means the entry lies deeper than this directory:
    // listing A skips A\B\C.TXT but keeps A\B.
    if (it->first.find('\\', prefix.size()) != std::string::npos) continue;
    const MemoryNode& node = *it->second;
    if (DosPath::FindWants(node.attributes, attribute_mask) &&
        DosPath::Matches(name_pattern, node.name)) {
      found.push_back(it->second);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a->order < b->order; });
  for (const auto& node : found) {
    entries.push_back(DirectoryEntry{DosPath::Upper(node->name), node->attributes,
                                     static_cast<uint32_t>(node->bytes.size()), node->modified});
  }
  // Dot entries count as results, so a directory with no files can still return kNone.
  return entries.empty() ? DosError::kNoMoreFiles : DosError::kNone;
}

DosError MemoryFileSystem::CurrentDirectory(int drive, std::string& directory) {
  return paths_.CurrentDirectoryText(drive, directory);
}

DosError MemoryFileSystem::ChangeDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (DosError error = Locate(path, resolved); error != DosError::kNone) return error;
  if (!IsDirectory(resolved)) return DosError::kPathNotFound;
  // Components are stored in upper case, whatever case the caller typed.
  std::vector<std::string> components;
  for (const std::string& component : resolved.components)
    components.push_back(DosPath::Upper(component));
  paths_.SetCurrentDirectory(resolved.drive, std::move(components));
  return DosError::kNone;
}

DosError MemoryFileSystem::FreeSpace(int drive, DiskSpace& space) {
  if (DosError error = paths_.NamedDrive(drive); error != DosError::kNone) return error;
  if (!Ready(drive)) return Critical(CriticalCode::kDriveNotReady);
  const Space& kept = space_[drive];
  space = DiskSpace{kept.free_bytes, kept.total_bytes};
  return DosError::kNone;
}

// Walks down from the root and creates each missing directory except the last component: for
// A\B\C.TXT it makes A, then A\B. Fails if a file stands where a directory is needed. Writing the
// test as i + 1 < size keeps it right for a path with no components, where size - 1 would wrap
// around.
bool MemoryFileSystem::MakeParents(const ResolvedPath& path) {
  ResolvedPath walk;
  walk.drive = path.drive;
  for (size_t i = 0; i + 1 < path.components.size(); ++i) {
    walk.components.push_back(path.components[i]);
    std::shared_ptr<MemoryNode> node = Find(walk);
    if (node == nullptr) {
      Create(walk, true);
    } else if (!node->directory) {
      return false;
    }
  }
  return true;
}

// Puts the drive and parents in place as needed and ignores write protection, read-only attributes
// and open handles. An existing file keeps its node, so handles already open on it see the new
// bytes.
bool MemoryFileSystem::AddFile(std::string_view path, std::string_view bytes, uint8_t attributes) {
  ResolvedPath resolved;
  if (paths_.Resolve(path, resolved) != DosError::kNone || resolved.IsRoot()) return false;
  AddDrive(resolved.drive);
  if (!MakeParents(resolved)) return false;
  std::shared_ptr<MemoryNode> node = Find(resolved);
  if (node != nullptr && node->directory) return false;
  if (node == nullptr) {
    node = Create(resolved, false);
  } else {
    Shrink(resolved.drive, node->bytes.size());
  }
  node->bytes.assign(bytes.begin(), bytes.end());
  // The directory bit is masked out, so a file cannot be turned into a directory through its
  // attributes.
  node->attributes = attributes & ~kDirectory;
  Grow(resolved.drive, node->bytes.size());
  return true;
}

bool MemoryFileSystem::AddDevice(std::string_view path) {
  if (!AddFile(path, "")) return false;
  ResolvedPath resolved;
  // AddFile has just succeeded with this path, so it resolves and its node exists; neither needs
  // checking again.
  paths_.Resolve(path, resolved);
  Find(resolved)->device = true;
  return true;
}

bool MemoryFileSystem::AddDirectory(std::string_view path) {
  ResolvedPath resolved;
  if (paths_.Resolve(path, resolved) != DosError::kNone) return false;
  AddDrive(resolved.drive);
  if (resolved.IsRoot()) return true;
  resolved.components.push_back("x");  // so that every given component is made a parent
  return MakeParents(resolved);
}

// The directory bit follows the node, not the caller, so the kind of an entry cannot change. A
// root has no node and gives false.
bool MemoryFileSystem::SetAttributes(std::string_view path, uint8_t attributes) {
  ResolvedPath resolved;
  if (paths_.Resolve(path, resolved) != DosError::kNone) return false;
  std::shared_ptr<MemoryNode> node = Find(resolved);
  if (node == nullptr) return false;
  node->attributes =
      static_cast<uint8_t>((attributes & ~kDirectory) | (node->directory ? kDirectory : 0));
  return true;
}

// No value means a bad path, a missing entry or a directory; an empty file gives an empty string.
std::optional<std::string> MemoryFileSystem::FileText(std::string_view path) const {
  ResolvedPath resolved;
  if (paths_.Resolve(path, resolved) != DosError::kNone) return std::nullopt;
  std::shared_ptr<MemoryNode> node = Find(resolved);
  if (node == nullptr || node->directory) return std::nullopt;
  return std::string(node->bytes.begin(), node->bytes.end());
}

bool MemoryFileSystem::Exists(std::string_view path) const {
  ResolvedPath resolved;
  if (paths_.Resolve(path, resolved) != DosError::kNone) return false;
  return resolved.IsRoot() ? Ready(resolved.drive) : Find(resolved) != nullptr;
}

// A result of 0 does not tell a closed file from a missing one.
int MemoryFileSystem::OpenCount(std::string_view path) const {
  ResolvedPath resolved;
  if (paths_.Resolve(path, resolved) != DosError::kNone) return 0;
  std::shared_ptr<MemoryNode> node = Find(resolved);
  return node == nullptr ? 0 : static_cast<int>(node->opens.size());
}

}  // namespace sheetrun::host
