/*
 * Hands the arguments of each call unchanged to the wrapped file system and returns its result. It
 * keeps no state but the reference, so current drive, directories and open files are those of the
 * inner one. Opened files come straight from there too, so their reads and writes do not pass
 * through this class.
 */
#pragma once
// A DOS file system that passes every call to another one; tests override the calls they need
// to fail.
#include "host/DosFileSystem.h"

namespace sheetrun::start {

class ForwardingFileSystem : public host::DosFileSystem {
 public:
  // The inner file system is not owned and must outlive this object.
  explicit ForwardingFileSystem(host::DosFileSystem& inner) : inner_(inner) {}

  void SetCriticalErrorHandler(host::CriticalErrorHandler* handler) override {
    // The handler is installed in the inner file system, so an error that an override makes up
    // does not reach it by itself.
    inner_.SetCriticalErrorHandler(handler);
  }
  host::OpenResult Open(std::string_view path, host::DosAccess access, host::DosShare share,
                        host::DosDisposition disposition) override {
    return inner_.Open(path, access, share, disposition);
  }
  // Separate from Open: a test that makes Open fail leaves this way of creating a file working.
  host::OpenResult CreateReplacement(std::string_view target, host::DosShare share) override {
    return inner_.CreateReplacement(target, share);
  }
  host::DosError Delete(std::string_view path) override { return inner_.Delete(path); }
  host::DosError Rename(std::string_view from, std::string_view to) override {
    return inner_.Rename(from, to);
  }
  host::DosError MakeDirectory(std::string_view path) override {
    return inner_.MakeDirectory(path);
  }
  host::DosError RemoveDirectory(std::string_view path) override {
    return inner_.RemoveDirectory(path);
  }
  host::DosError GetAttributes(std::string_view path, uint8_t& attributes) override {
    return inner_.GetAttributes(path, attributes);
  }
  host::DosError FindFiles(std::string_view pattern, uint8_t attribute_mask,
                           std::vector<host::DirectoryEntry>& entries) override {
    return inner_.FindFiles(pattern, attribute_mask, entries);
  }
  int CurrentDrive() const override { return inner_.CurrentDrive(); }
  host::DosError SetCurrentDrive(int drive) override { return inner_.SetCurrentDrive(drive); }
  host::DosError CurrentDirectory(int drive, std::string& directory) override {
    return inner_.CurrentDirectory(drive, directory);
  }
  host::DosError ChangeDirectory(std::string_view path) override {
    return inner_.ChangeDirectory(path);
  }
  host::DosError FreeSpace(int drive, host::DiskSpace& space) override {
    return inner_.FreeSpace(drive, space);
  }

 protected:
  // Protected so that an override can fail some calls and pass the others on.
  host::DosFileSystem& inner_;
};

}  // namespace sheetrun::start
