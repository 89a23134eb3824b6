/*
 * Drives LinuxFileSystem with DOS paths against a real temporary directory and checks the result
 * both through DOS error codes and by looking at the host files directly. Each test gets its own
 * directory, file system and recording handler from the fixture. Sharing rules are tried between
 * handles of one process and then against a forked child, with pipes keeping the two in step. The
 * errno tables that sort failures into critical and plain ones are tested separately, without the
 * fixture.
 */
#include "host/linux/LinuxFileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/linux/ErrnoMapping.h"

namespace sheetrun::host {
namespace {

namespace fs = std::filesystem;

// Records the critical errors raised, so that tests can check their number as well as their kind.
// Refused opens, deletes and renames must leave the list empty; an unmapped drive or a read of a
// locked range must add exactly one call.
struct CountingHandler : CriticalErrorHandler {
  std::vector<std::pair<CriticalCode, DosError>> calls;
  void OnCriticalError(CriticalCode code, DosError extended, bool) override {
    calls.emplace_back(code, extended);
  }
};

// A temporary directory mapped as drive D:.
class LinuxFileSystemTest : public ::testing::Test {
 protected:
  LinuxFileSystemTest() {
    std::string pattern = (fs::temp_directory_path() / "sheetrun-host-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so the pattern has to be a
    // modifiable string.
    root_ = mkdtemp(pattern.data());
    // The key is the DOS drive number, 4 for D:.
    files_ = std::make_unique<LinuxFileSystem>(std::map<int, std::string>{{4, root_}});
    files_->SetCriticalErrorHandler(&handler_);
  }
  ~LinuxFileSystemTest() override { fs::remove_all(root_); }

  // Writes past the file system under test, so the host name keeps exactly the case given. The
  // temporary stream closes at the end of its statement, which puts the text in the file before
  // the next call looks for it.
  void HostFile(const std::string& relative, const std::string& text) {
    fs::create_directories(fs::path(root_ / fs::path(relative)).parent_path());
    std::ofstream(root_ / fs::path(relative)) << text;
  }
  OpenResult Open(const char* path, DosAccess access, DosShare share,
                  DosDisposition disposition = DosDisposition::kOpenExisting) {
    return files_->Open(path, access, share, disposition);
  }
  // The span only points into the string. A temporary made from a literal lives until the end of
  // the full expression, so the result may be passed straight to Write but not kept.
  static std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
  }

  fs::path root_;
  std::unique_ptr<LinuxFileSystem> files_;
  CountingHandler handler_;
};

TEST_F(LinuxFileSystemTest, NamesMatchWithoutCaseAndNewNamesAreLowerCase) {
  HostFile("Work/Budget.Wk1", "cells");
  OpenResult file = Open("d:\\WORK\\BUDGET.WK1", DosAccess::kRead, DosShare::kDenyNone);
  ASSERT_NE(file.file, nullptr) << int(file.error);
  uint8_t buffer[16];
  // The file is shorter than the buffer, so the count is its 5 bytes and not 16.
  EXPECT_EQ(file.file->Read(buffer).count, 5);

  OpenResult created = Open("D:/work/New.PRN", DosAccess::kWrite, DosShare::kDenyWrite,
                            DosDisposition::kCreateTruncate);
  ASSERT_NE(created.file, nullptr);
  EXPECT_EQ(created.file->Write(Bytes("abc")).count, 3);
  // The existing directory keeps its spelling "Work", although the path said "work"; only the
  // newly made last part is put in lower case.
  EXPECT_TRUE(fs::exists(root_ / "Work" / "new.prn"));
  ASSERT_EQ(files_->MakeDirectory("D:\\WORK\\Sub"), DosError::kNone);
  EXPECT_TRUE(fs::is_directory(root_ / "Work" / "sub"));

  // A missing directory on the way gives a different error from a missing last name, and a
  // directory that exists but is opened as a file gives a third.
  EXPECT_EQ(Open("D:\\NOPE\\X", DosAccess::kRead, DosShare::kDenyNone).error,
            DosError::kPathNotFound);
  EXPECT_EQ(Open("D:\\WORK\\NONE", DosAccess::kRead, DosShare::kDenyNone).error,
            DosError::kFileNotFound);
  EXPECT_EQ(Open("D:\\WORK", DosAccess::kRead, DosShare::kDenyNone).error, DosError::kAccessDenied);
}

TEST_F(LinuxFileSystemTest, ListingsInUpperCaseWithTheirKinds) {
  HostFile("dir/b.wk1", "12");
  HostFile("dir/A.WK1", "1");
  HostFile("dir/.hidden.wk1", "");
  HostFile("dir/notes.txt", "");
  fs::create_directory(root_ / "dir" / "Inner");
  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(files_->FindFiles("D:\\DIR\\*.WK1", 0, entries), DosError::kNone);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "A.WK1");
  EXPECT_EQ(entries[1].name, "B.WK1");
  EXPECT_EQ(entries[1].size, 2u);
  // The same vector is used again, so FindFiles has to drop the two entries of the first search,
  // or the comparison below would fail. Directories, including "." and "..", and the dot file
  // appear now that their attributes are asked for.
  ASSERT_EQ(files_->FindFiles("D:\\DIR\\*.*", kDirectory | kHidden, entries), DosError::kNone);
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", ".HIDDEN.WK1", "A.WK1", "B.WK1", "INNER",
                                             "NOTES.TXT"}));
  // An existing directory without a match is told apart from a directory that is missing.
  EXPECT_EQ(files_->FindFiles("D:\\DIR\\*.XYZ", 0, entries), DosError::kNoMoreFiles);
  EXPECT_EQ(files_->FindFiles("D:\\MISSING\\*.*", 0, entries), DosError::kPathNotFound);
}

TEST_F(LinuxFileSystemTest, UnmappedDriveIsNotReadyOnce) {
  EXPECT_EQ(Open("Q:\\FILE.WK1", DosAccess::kRead, DosShare::kDenyNone).error,
            DosError::kDriveNotReady);
  ASSERT_EQ(handler_.calls.size(), 1u);
  EXPECT_EQ(handler_.calls[0].first, CriticalCode::kDriveNotReady);
}

TEST_F(LinuxFileSystemTest, CurrentDirectoryPerDrive) {
  fs::create_directories(root_ / "Data" / "Sub");
  ASSERT_EQ(files_->ChangeDirectory("d:\\data"), DosError::kNone);
  std::string directory;
  ASSERT_EQ(files_->CurrentDirectory(4, directory), DosError::kNone);
  // The answer is in upper case, whatever the host spelling, and has neither the drive nor a
  // leading backslash.
  EXPECT_EQ(directory, "DATA");
  HostFile("Data/Sub/f.txt", "x");
  // A relative name on D: resolves against D:'s own current directory.
  EXPECT_NE(Open("D:SUB\\F.TXT", DosAccess::kRead, DosShare::kDenyNone).file, nullptr);
  // The directory also holds "Sub", so being the current directory has to be reported ahead of not
  // being empty.
  EXPECT_EQ(files_->RemoveDirectory("D:\\DATA"), DosError::kRemoveCurrentDirectory);
  EXPECT_EQ(files_->ChangeDirectory("D:\\DATA\\SUB\\F.TXT"), DosError::kPathNotFound);
  EXPECT_EQ(files_->ChangeDirectory("D:\\.."), DosError::kPathNotFound);  // never above the mapping
}

TEST_F(LinuxFileSystemTest, PrivateNewFilesRefuseExistingNamesAndLinks) {
  OpenResult swap = Open("D:\\VM.TMP", DosAccess::kReadWrite, DosShare::kDenyAll,
                         DosDisposition::kCreateNewPrivate);
  ASSERT_NE(swap.file, nullptr);
  struct stat st {};
  ASSERT_EQ(stat((root_ / "vm.tmp").c_str(), &st), 0);
  // The mask drops the file type bits; what is left must be read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The first handle is still open and denies everything, yet the answer is that the file exists,
  // not a sharing violation.
  EXPECT_EQ(Open("D:\\VM.TMP", DosAccess::kReadWrite, DosShare::kDenyAll,
                 DosDisposition::kCreateNewPrivate)
                .error,
            DosError::kFileExists);
  // The link points at a name that does not exist. A create that followed it would succeed and
  // make "elsewhere", which the last check rules out.
  fs::create_symlink(root_ / "elsewhere", root_ / "link.tmp");
  EXPECT_EQ(Open("D:\\LINK.TMP", DosAccess::kReadWrite, DosShare::kDenyAll,
                 DosDisposition::kCreateNewPrivate)
                .error,
            DosError::kFileExists);
  EXPECT_FALSE(fs::exists(root_ / "elsewhere"));
}

TEST_F(LinuxFileSystemTest, SharingBetweenHandlesOfOneProcess) {
  HostFile("data.wk1", "0123456789");
  // Sharing is compared both ways: the access a new handle wants against what open handles deny,
  // and what it denies against the access they have. The reader further down passes because it
  // only reads and denies nothing.
  OpenResult update = Open("D:\\DATA.WK1", DosAccess::kReadWrite, DosShare::kDenyWrite);
  ASSERT_NE(update.file, nullptr);
  EXPECT_EQ(Open("D:\\DATA.WK1", DosAccess::kReadWrite, DosShare::kDenyWrite).error,
            DosError::kSharingViolation);
  EXPECT_EQ(Open("D:\\DATA.WK1", DosAccess::kWrite, DosShare::kDenyNone).error,
            DosError::kSharingViolation);
  EXPECT_EQ(Open("D:\\DATA.WK1", DosAccess::kRead, DosShare::kDenyWrite).error,
            DosError::kSharingViolation);  // it would deny the update handle's writing
  OpenResult reader = Open("D:\\DATA.WK1", DosAccess::kRead, DosShare::kDenyNone);
  ASSERT_NE(reader.file, nullptr);
  // Creating over it is writing it: refused, and the data stays.
  EXPECT_EQ(
      Open("D:\\DATA.WK1", DosAccess::kWrite, DosShare::kDenyWrite, DosDisposition::kCreateTruncate)
          .error,
      DosError::kSharingViolation);
  // Still ten bytes, so the refusal came before any truncation.
  EXPECT_EQ(fs::file_size(root_ / "data.wk1"), 10u);
  EXPECT_EQ(files_->Delete("D:\\DATA.WK1"), DosError::kAccessDenied);
  EXPECT_EQ(files_->Rename("D:\\DATA.WK1", "D:\\DATA.BAK"), DosError::kAccessDenied);
  update.file.reset();
  reader.file.reset();
  // The handle goes with the temporary result at the end of this statement; if it stayed open, the
  // rename below would be refused.
  EXPECT_NE(Open("D:\\DATA.WK1", DosAccess::kReadWrite, DosShare::kDenyWrite).file, nullptr);
  EXPECT_EQ(files_->Rename("D:\\DATA.WK1", "D:\\DATA.BAK"), DosError::kNone);
  EXPECT_TRUE(fs::exists(root_ / "data.bak"));
  EXPECT_TRUE(handler_.calls.empty());
}

// Another process holds the file with the update kind (read and write, writing denied) and a
// locked range; this process is refused the update kind, falls back to a read-only open, and
// cannot read the locked range.
TEST_F(LinuxFileSystemTest, SecondProcessIsDeniedAsDosFileSharingWould) {
  HostFile("shared.wk1", "0123456789abcdef");
  // The child reports on "ready" once it holds the file and the lock, then waits on "finish" until
  // the parent has done its checks.
  int ready[2], finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    close(finish[1]);
    LinuxFileSystem other(std::map<int, std::string>{{4, root_.string()}});
    OpenResult held = other.Open("D:\\SHARED.WK1", DosAccess::kReadWrite, DosShare::kDenyWrite,
                                 DosDisposition::kOpenExisting);
    char status = held.file != nullptr && held.file->Lock(0, 4) == DosError::kNone ? 'y' : 'n';
    if (write(ready[1], &status, 1) != 1) _exit(2);
    char done;
    if (read(finish[0], &done, 1) < 0) _exit(3);
    // Leaving by _exit skips destructors and the test runner's own cleanup. The fixture's
    // destructor would otherwise delete the directory the parent is still using.
    _exit(0);
  }
  // With its own copy of the write end closed, the parent's read returns 0 if the child dies
  // early, instead of blocking for good.
  close(ready[1]);
  close(finish[0]);
  char status = 0;
  ASSERT_EQ(read(ready[0], &status, 1), 1);
  ASSERT_EQ(status, 'y');

  OpenResult update = Open("D:\\SHARED.WK1", DosAccess::kReadWrite, DosShare::kDenyWrite);
  EXPECT_EQ(update.file, nullptr);
  EXPECT_TRUE(update.error == DosError::kSharingViolation ||
              update.error == DosError::kAccessDenied);
  OpenResult fallback = Open("D:\\SHARED.WK1", DosAccess::kRead, DosShare::kDenyNone);
  ASSERT_NE(fallback.file, nullptr);
  EXPECT_EQ(files_->Delete("D:\\SHARED.WK1"), DosError::kAccessDenied);
  uint8_t buffer[4];
  // The child locked bytes 0 to 3. Reading 4 bytes from 2 covers 2 to 5 and overlaps the lock;
  // reading from 4 covers 4 to 7 and is free.
  ASSERT_EQ(fallback.file->Seek(2), DosError::kNone);
  EXPECT_EQ(fallback.file->Read(buffer).error, DosError::kSharingViolation);
  // One call in all: the refused open and delete above did not reach the handler, only the locked
  // read did.
  ASSERT_EQ(handler_.calls.size(), 1u);
  EXPECT_EQ(handler_.calls[0].second, DosError::kSharingViolation);
  ASSERT_EQ(fallback.file->Seek(4), DosError::kNone);
  EXPECT_EQ(fallback.file->Read(buffer).count, 4);

  char done = 'x';
  ASSERT_EQ(write(finish[1], &done, 1), 1);
  int wait_status = 0;
  // Waiting until the child has ended means its descriptors are closed, so the last open cannot
  // run ahead of the release.
  ASSERT_EQ(waitpid(child, &wait_status, 0), child);
  EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0);
  close(ready[0]);
  close(finish[1]);
  // The holder is gone, and with it its reservation.
  EXPECT_NE(Open("D:\\SHARED.WK1", DosAccess::kReadWrite, DosShare::kDenyWrite).file, nullptr);
}

TEST(ErrnoMapping, DeviceFailuresAreCriticalTheRestPlain) {
  EXPECT_EQ(CriticalOfErrno(EROFS), CriticalCode::kWriteProtected);
  EXPECT_EQ(CriticalOfErrno(EIO), CriticalCode::kGeneralFailure);
  EXPECT_EQ(CriticalOfErrno(ENOMEDIUM), CriticalCode::kDriveNotReady);
  EXPECT_FALSE(CriticalOfErrno(EACCES).has_value());
  // The second argument replaces the usual answer for ENOENT, so a caller can say that a directory
  // was missing and not a file.
  EXPECT_EQ(DosErrorOfErrno(ENOENT, DosError::kPathNotFound), DosError::kPathNotFound);
  EXPECT_EQ(DosErrorOfErrno(ENOTDIR), DosError::kPathNotFound);
  EXPECT_EQ(DosErrorOfErrno(EACCES), DosError::kAccessDenied);
  // EAGAIN is how Linux refuses a lock that would have to wait.
  EXPECT_EQ(DosErrorOfErrno(EAGAIN), DosError::kSharingViolation);
  EXPECT_EQ(DosErrorOfErrno(EMFILE), DosError::kTooManyOpenFiles);
}

}  // namespace
}  // namespace sheetrun::host
