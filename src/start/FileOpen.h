#pragma once
// The five ways the program opens its files, with DOS file sharing:
//
//   kind               access       others denied  when sharing refuses
//   update             read+write   writing        fails
//   shared read        read+write   writing        retried read-only, nobody denied
//   shared read, text  the same in text mode
//   create             read+write   writing        fails (a new file beside the old one, which
//                                                    takes its place at Commit; until then the
//                                                    old file is untouched)
//   create, text       the same in text mode
//
// Every file opened here is remembered until it is destroyed, so that the end of the program can
// close what is still open. The error of a failed open is recorded in FileErrors; messages are
// the caller's.
#include <memory>
#include <set>
#include <string_view>

#include "host/DosFileSystem.h"
#include "start/FileErrorText.h"

namespace sheetrun::start {

enum class OpenKind { kUpdate, kSharedRead, kSharedReadText, kCreate, kCreateText };

class FileOpener {
 public:
  FileOpener(host::DosFileSystem& files, FileErrors& errors);
  ~FileOpener();
  FileOpener(const FileOpener&) = delete;
  FileOpener& operator=(const FileOpener&) = delete;

  // The open file, or null (the DOS error is then in FileErrors).
  std::unique_ptr<host::DosFile> Open(OpenKind kind, std::string_view name);
  // An existing file with the access and sharing given, without a read-only retry (the text files
  // of the macros say their own sharing).
  std::unique_ptr<host::DosFile> OpenExisting(std::string_view name, host::DosAccess access,
                                              host::DosShare share);
  // A new empty file in the name's place at once (created, or emptied when it exists), through a
  // replacement that is committed before anything is written to it.
  std::unique_ptr<host::DosFile> CreateInPlace(std::string_view name, host::DosShare share);
  // Whether the last successful open of a shared-read kind fell back to reading only.
  bool LastOpenReadOnly() const { return last_read_only_; }

  // Closes every file opened here that is still open; later calls on them fail with an invalid
  // handle.
  void CloseAll();
  int OpenCount() const;

  // Whether DOS refused an open because of sharing or access rights (the case the shared-read
  // kinds retry read-only).
  static bool Denied(host::DosError error);

  struct Registry;

 private:
  host::DosFileSystem& files_;
  FileErrors& errors_;
  std::shared_ptr<Registry> registry_;
  bool last_read_only_ = false;
};

}  // namespace sheetrun::start
