/*
 * Runs the in-memory DOS file system through its public calls and compares the DosError codes,
 * byte counts and listings that come back. A fresh fixture per test joins a file system, the clock
 * it is built on and a handler that records critical errors, so files, drives, locks and injected
 * failures do not carry over between tests. A test first plants files or drive state, then opens
 * handles through the fixture's helper and works on them. Destroying a handle closes it, so the
 * point where a handle is reset or goes out of scope decides when its sharing mode and locks end.
 */
#include "host/memory/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/memory/MemoryClock.h"

namespace sheetrun::host {
namespace {

// Keeps the reports in the order they arrive, so a test can check both how many critical errors a
// call raised and which came first. The bool argument is dropped.
struct RecordingHandler : CriticalErrorHandler {
  struct Call {
    CriticalCode code;
    // Stored beside the code because the lock test identifies its failure by this value.
    DosError extended;
  };
  std::vector<Call> calls;
  void OnCriticalError(CriticalCode code, DosError extended, bool) override {
    calls.push_back(Call{code, extended});
  }
};

// The clock is declared before the file system because members are built in declaration order and
// the file system takes the clock in its constructor. The handler is registered in the constructor
// body, when all three members exist.
class MemoryFileSystemTest : public ::testing::Test {
 protected:
  MemoryFileSystemTest() : files(clock) { files.SetCriticalErrorHandler(&handler); }

  OpenResult Open(const char* path, DosAccess access, DosShare share,
                  DosDisposition disposition = DosDisposition::kOpenExisting) {
    return files.Open(path, access, share, disposition);
  }
  // The span views the string's own storage. Passing a literal works because the temporary string
  // lives until the end of the full expression, which covers the Write call; a span kept longer
  // would dangle.
  static std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
  }

  MemoryClock clock;
  MemoryFileSystem files;
  RecordingHandler handler;
};

// Every pair of (access, denial) opens: is the second open refused? The rule of DOS file sharing:
// refused when either open denies what the other one does.
TEST_F(MemoryFileSystemTest, SharingTable) {
  using A = DosAccess;
  using S = DosShare;
  // Both directions of the rule need rows. A writer that denies nothing, followed by a reader that
  // denies writing, is refused by the second open's denial. In the last row the compatibility open
  // denies nothing here, but its write access still collides with the second open's denial.
  struct Case {
    A first_access;
    S first_share;
    A second_access;
    S second_share;
    bool allowed;
  } cases[] = {
      // The update kind against the update kind, and the shared-read fallback.
      {A::kReadWrite, S::kDenyWrite, A::kReadWrite, S::kDenyWrite, false},
      {A::kReadWrite, S::kDenyWrite, A::kRead, S::kDenyNone, true},
      {A::kReadWrite, S::kDenyWrite, A::kRead, S::kDenyWrite, false},  // would deny its write
      {A::kRead, S::kDenyWrite, A::kRead, S::kDenyWrite, true},
      {A::kRead, S::kDenyNone, A::kReadWrite, S::kDenyWrite, true},
      {A::kWrite, S::kDenyNone, A::kRead, S::kDenyWrite, false},
      {A::kRead, S::kDenyAll, A::kRead, S::kDenyNone, false},
      {A::kRead, S::kDenyNone, A::kRead, S::kDenyAll, false},
      {A::kRead, S::kDenyRead, A::kWrite, S::kDenyNone, true},
      {A::kRead, S::kDenyRead, A::kRead, S::kDenyNone, false},
      {A::kWrite, S::kDenyRead, A::kWrite, S::kDenyRead, true},
      {A::kReadWrite, S::kDenyNone, A::kReadWrite, S::kDenyNone, true},
      {A::kReadWrite, S::kCompatibility, A::kReadWrite, S::kDenyNone, true},
      {A::kReadWrite, S::kCompatibility, A::kRead, S::kDenyWrite, false},
  };
  files.AddFile("C:\\DATA.WK1", "x");
  // Both results are locals of the loop body, so their handles close before the next row and
  // cannot influence it.
  for (const Case& c : cases) {
    OpenResult first = Open("C:\\DATA.WK1", c.first_access, c.first_share);
    ASSERT_NE(first.file, nullptr);
    // The lower-case name without drive or directory must reach the same file, otherwise no
    // conflict could arise.
    OpenResult second = Open("data.wk1", c.second_access, c.second_share);
    EXPECT_EQ(second.file != nullptr, c.allowed)
        << int(c.first_access) << "/" << int(c.first_share) << " then " << int(c.second_access)
        << "/" << int(c.second_share);
    if (!c.allowed) {
      EXPECT_EQ(second.error, DosError::kSharingViolation);
    }
  }
  // A handle left registered by any row, including a refused one, would show up here.
  EXPECT_EQ(files.OpenCount("C:\\DATA.WK1"), 0);
  EXPECT_TRUE(handler.calls.empty());  // a refused open is no critical error
}

// The reader denies writing, and truncating an existing file needs write access, so the create is
// refused just as an ordinary open for writing would be.
TEST_F(MemoryFileSystemTest, CreatingOverAnOpenFileIsAWrite) {
  files.AddFile("C:\\A.TXT", "old");
  OpenResult reader = Open("C:\\A.TXT", DosAccess::kRead, DosShare::kDenyWrite);
  ASSERT_NE(reader.file, nullptr);
  OpenResult writer =
      Open("C:\\A.TXT", DosAccess::kWrite, DosShare::kDenyWrite, DosDisposition::kCreateTruncate);
  EXPECT_EQ(writer.error, DosError::kSharingViolation);
  // The sharing check has to come before the truncation; in the other order the refused call would
  // already have emptied the file.
  EXPECT_EQ(files.FileText("C:\\A.TXT"), "old");
  // Deleting a file that is open gives access denied, not the sharing violation that an open gets.
  // Once the reader is closed, the same call succeeds.
  EXPECT_EQ(files.Delete("C:\\A.TXT"), DosError::kAccessDenied);
  reader.file.reset();
  EXPECT_EQ(files.Delete("C:\\A.TXT"), DosError::kNone);
}

TEST_F(MemoryFileSystemTest, UnmappedDriveIsNotReadyThroughTheHandler) {
  OpenResult result = Open("Q:\\FILE", DosAccess::kRead, DosShare::kDenyNone);
  EXPECT_EQ(result.error, DosError::kDriveNotReady);
  // Counted before the directory search below, so the single call recorded belongs to the open.
  ASSERT_EQ(handler.calls.size(), 1u);
  EXPECT_EQ(handler.calls[0].code, CriticalCode::kDriveNotReady);
  std::vector<DirectoryEntry> entries;
  EXPECT_EQ(files.FindFiles("Q:*.*", 0, entries), DosError::kDriveNotReady);
  // Starts non-empty so that the empty result proves the call wrote to it. Drives are numbered
  // from A as 1, which makes Q 17.
  std::string directory = "unchanged";
  EXPECT_EQ(files.CurrentDirectory(17, directory), DosError::kNone);  // no disk access on DOS
  EXPECT_EQ(directory, "");
  // With the drive mapped, the same open gets as far as looking for the name, so the error changes
  // from the drive to the file.
  files.AddDrive(17);
  EXPECT_EQ(Open("Q:\\FILE", DosAccess::kRead, DosShare::kDenyNone).error, DosError::kFileNotFound);
}

TEST_F(MemoryFileSystemTest, OpenErrors) {
  files.AddFile("C:\\DIR\\RO.TXT", "r", kReadOnly);
  // A missing last component gives file not found, a missing directory gives path not found, even
  // when creating. Creating a new file over an existing one reports that it exists, although the
  // file is also read-only. A wildcard is not expanded by an open: the pattern row fails although
  // RO.TXT would match it.
  struct Case {
    const char* path;
    DosAccess access;
    DosDisposition disposition;
    DosError error;
  } cases[] = {
      {"C:\\NONE.TXT", DosAccess::kRead, DosDisposition::kOpenExisting, DosError::kFileNotFound},
      {"C:\\NODIR\\X", DosAccess::kRead, DosDisposition::kOpenExisting, DosError::kPathNotFound},
      {"C:\\NODIR\\X", DosAccess::kWrite, DosDisposition::kCreateTruncate, DosError::kPathNotFound},
      {"C:\\DIR", DosAccess::kRead, DosDisposition::kOpenExisting, DosError::kAccessDenied},
      {"C:\\DIR\\RO.TXT", DosAccess::kReadWrite, DosDisposition::kOpenExisting,
       DosError::kAccessDenied},
      {"C:\\DIR\\RO.TXT", DosAccess::kRead, DosDisposition::kOpenExisting, DosError::kNone},
      {"C:\\dir\\ro.txt", DosAccess::kReadWrite, DosDisposition::kCreateNewPrivate,
       DosError::kFileExists},
      {"C:\\DIR\\*.TXT", DosAccess::kRead, DosDisposition::kOpenExisting, DosError::kFileNotFound},
  };
  // The result is a temporary, so the handle of the row that succeeds closes at the end of the
  // statement.
  for (const Case& c : cases) {
    EXPECT_EQ(Open(c.path, c.access, DosShare::kDenyNone, c.disposition).error, c.error) << c.path;
  }
}

TEST_F(MemoryFileSystemTest, FullDiskGivesShortWrite) {
  // Drive 3 is C, and 10 is the number of free bytes the writes below use up.
  files.SetFreeSpace(3, 10, 100);
  OpenResult out =
      Open("C:\\OUT", DosAccess::kWrite, DosShare::kDenyWrite, DosDisposition::kCreateTruncate);
  ASSERT_NE(out.file, nullptr);
  IoResult first = out.file->Write(Bytes("123456"));
  EXPECT_EQ(first.count, 6);
  // Six of the ten bytes are gone, so four of these eight fit. The error stays kNone: a caller
  // notices a full disk only by comparing the count with what it asked for.
  IoResult second = out.file->Write(Bytes("abcdefgh"));
  EXPECT_EQ(second.count, 4);
  EXPECT_EQ(second.error, DosError::kNone);
  // Overwriting needs no new space.
  ASSERT_EQ(out.file->Seek(0), DosError::kNone);
  EXPECT_EQ(out.file->Write(Bytes("XY")).count, 2);
  // Closed here because a file that is still open cannot be deleted below.
  out.file.reset();
  EXPECT_EQ(files.FileText("C:\\OUT"), "XY3456abcd");
  DiskSpace space;
  ASSERT_EQ(files.FreeSpace(3, space), DosError::kNone);
  EXPECT_EQ(space.free_bytes, 0u);
  ASSERT_EQ(files.Delete("C:\\OUT"), DosError::kNone);
  // Drive 0 stands for the current drive, which is C here. Deleting the ten-byte file gives all
  // its space back.
  ASSERT_EQ(files.FreeSpace(0, space), DosError::kNone);
  EXPECT_EQ(space.free_bytes, 10u);
}

TEST_F(MemoryFileSystemTest, InjectedFailuresAndWriteProtection) {
  files.AddFile("C:\\A", "abc");
  OpenResult file = Open("C:\\A", DosAccess::kReadWrite, DosShare::kDenyNone);
  ASSERT_NE(file.file, nullptr);
  // Without further arguments one failure is armed, and it hits the very next read.
  files.FailNext(MemoryOperation::kRead, CriticalCode::kReadFault);
  uint8_t buffer[8];
  EXPECT_EQ(file.file->Read(buffer).error, DosError::kReadFault);
  // All three bytes arrive, so the failed read did not move the file position.
  EXPECT_EQ(file.file->Read(buffer).count, 3);
  // A failure part way: the first two reads work, the next one fails, then they work again.
  files.FailNext(MemoryOperation::kRead, CriticalCode::kSectorNotFound, 1, 2);
  // The position is already at the end of the file, and reading there is no error, so these reads
  // differ only by the injected failure.
  EXPECT_EQ(file.file->Read(buffer).error, DosError::kNone);
  EXPECT_EQ(file.file->Read(buffer).error, DosError::kNone);
  EXPECT_EQ(file.file->Read(buffer).error, CriticalToDosError(CriticalCode::kSectorNotFound));
  EXPECT_EQ(file.file->Read(buffer).error, DosError::kNone);
  // Protection set after the open still stops writes through the existing handle.
  files.SetWriteProtected(3, true);
  EXPECT_EQ(file.file->Write(Bytes("x")).error, DosError::kWriteProtected);
  EXPECT_EQ(
      Open("C:\\B", DosAccess::kWrite, DosShare::kDenyNone, DosDisposition::kCreateTruncate).error,
      DosError::kWriteProtected);
  // The read fault, the missing sector, the refused write and the refused create each reached the
  // handler once.
  ASSERT_EQ(handler.calls.size(), 4u);
  EXPECT_EQ(handler.calls[0].code, CriticalCode::kReadFault);
  EXPECT_EQ(handler.calls[1].code, CriticalCode::kSectorNotFound);
  EXPECT_EQ(handler.calls[2].code, CriticalCode::kWriteProtected);
}

TEST_F(MemoryFileSystemTest, ByteRangeLocksKeepOtherHandlesOut) {
  files.AddFile("C:\\L", "0123456789");
  OpenResult a = Open("C:\\L", DosAccess::kReadWrite, DosShare::kDenyNone);
  OpenResult b = Open("C:\\L", DosAccess::kReadWrite, DosShare::kDenyNone);
  // Offset 2 and length 3 lock bytes 2 to 4. The next two attempts each overlap by one byte: byte
  // 4 from the other handle, byte 2 from the owner.
  ASSERT_EQ(a.file->Lock(2, 3), DosError::kNone);
  EXPECT_EQ(b.file->Lock(4, 1), DosError::kLockViolation);
  EXPECT_EQ(a.file->Lock(0, 3), DosError::kLockViolation);  // overlapping, even by the owner
  uint8_t buffer[4];
  ASSERT_EQ(b.file->Seek(3), DosError::kNone);
  // The four bytes from offset 3 include locked bytes 3 and 4. A blocked read reports a sharing
  // violation, while a refused Lock reports a lock violation.
  IoResult blocked = b.file->Read(buffer);
  EXPECT_EQ(blocked.error, DosError::kSharingViolation);
  // The read went through the critical error handler; the two refused Lock calls did not.
  ASSERT_EQ(handler.calls.size(), 1u);
  EXPECT_EQ(handler.calls[0].extended, DosError::kSharingViolation);
  ASSERT_EQ(a.file->Seek(3), DosError::kNone);
  EXPECT_EQ(a.file->Read(buffer).count, 4);  // the owner reads its own region
  // The range matches exactly, but the lock belongs to the other handle.
  EXPECT_EQ(b.file->Unlock(2, 3), DosError::kLockViolation);
  EXPECT_EQ(a.file->Unlock(2, 3), DosError::kNone);
  // Four bytes can come only if the blocked read left the position at 3; had it advanced to 7,
  // just three would remain of the ten.
  EXPECT_EQ(b.file->Read(buffer).count, 4);
  ASSERT_EQ(b.file->Lock(0, 10), DosError::kNone);
  b.file.reset();  // closing drops the handle's locks
  // Covers the same range the closed handle had locked, so it would fail if that lock had
  // survived.
  EXPECT_EQ(a.file->Lock(0, 10), DosError::kNone);
}

TEST_F(MemoryFileSystemTest, ListingsInDirectoryOrderAndUpperCase) {
  files.AddFile("C:\\W\\zeta.wk1", "12");
  files.AddFile("C:\\W\\Alpha.WK1", "1");
  files.AddFile("C:\\W\\note.txt", "");
  files.AddFile("C:\\W\\hidden.wk1", "", kHidden);
  files.AddDirectory("C:\\W\\SUB");
  std::vector<DirectoryEntry> entries;
  // Forward slashes and lower case are accepted in the pattern. The search attribute 0 leaves out
  // the hidden file although its name matches.
  ASSERT_EQ(files.FindFiles("c:/w/*.wk1", 0, entries), DosError::kNone);
  ASSERT_EQ(entries.size(), 2u);
  // Entries come in the order they were added, not sorted by name.
  EXPECT_EQ(entries[0].name, "ZETA.WK1");
  EXPECT_EQ(entries[0].size, 2u);
  EXPECT_EQ(entries[1].name, "ALPHA.WK1");
  // Asking for directories adds them to the ordinary files instead of replacing them. The vector
  // is reused, and the exact list below shows that the earlier matches are gone from it.
  ASSERT_EQ(files.FindFiles("C:\\W\\*.*", kDirectory, entries), DosError::kNone);
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{".", "..", "ZETA.WK1", "ALPHA.WK1", "NOTE.TXT", "SUB"}));
  // An existing directory without a match and a missing directory give different errors.
  EXPECT_EQ(files.FindFiles("C:\\W\\*.XYZ", 0, entries), DosError::kNoMoreFiles);
  EXPECT_EQ(files.FindFiles("C:\\NONE\\*.*", 0, entries), DosError::kPathNotFound);
}

TEST_F(MemoryFileSystemTest, DirectoriesAndCurrentDirectory) {
  ASSERT_EQ(files.MakeDirectory("C:\\Work"), DosError::kNone);
  EXPECT_EQ(files.MakeDirectory("C:\\WORK"), DosError::kAccessDenied);
  EXPECT_EQ(files.MakeDirectory("C:\\A\\B"), DosError::kPathNotFound);
  // Without a backslash after the colon the path is relative to the drive's current directory,
  // still the root here.
  ASSERT_EQ(files.ChangeDirectory("c:work"), DosError::kNone);
  std::string directory;
  ASSERT_EQ(files.CurrentDirectory(3, directory), DosError::kNone);
  // The directory comes back in upper case, without drive letter or leading backslash.
  EXPECT_EQ(directory, "WORK");
  ASSERT_EQ(files.MakeDirectory("INNER"), DosError::kNone);
  // The temporary handle closes at once and leaves an empty file, which makes INNER non-empty for
  // the removal below.
  ASSERT_NE(
      Open("INNER\\F", DosAccess::kWrite, DosShare::kDenyNone, DosDisposition::kCreateTruncate)
          .file,
      nullptr);
  EXPECT_TRUE(files.Exists("C:\\WORK\\INNER\\F"));
  EXPECT_EQ(files.RemoveDirectory("C:\\WORK\\INNER"), DosError::kAccessDenied);
  // WORK also contains INNER, so this error shows that being the current directory is reported
  // ahead of not being empty.
  EXPECT_EQ(files.RemoveDirectory("C:\\WORK"), DosError::kRemoveCurrentDirectory);
  EXPECT_EQ(files.ChangeDirectory("C:\\WORK\\INNER\\F"), DosError::kPathNotFound);
  // Renaming a directory moves its contents with it.
  ASSERT_EQ(files.Rename("C:\\WORK\\INNER", "C:\\WORK\\MOVED"), DosError::kNone);
  EXPECT_TRUE(files.Exists("C:\\WORK\\MOVED\\F"));
  // The target drive must exist before the two drives are compared, so the error changes once D is
  // added.
  EXPECT_EQ(files.Rename("C:\\WORK\\MOVED\\F", "D:\\F"), DosError::kDriveNotReady);
  files.AddDrive(4);
  EXPECT_EQ(files.Rename("C:\\WORK\\MOVED\\F", "D:\\F"), DosError::kNotSameDevice);
  uint8_t attributes = 0;
  ASSERT_EQ(files.GetAttributes("C:\\", attributes), DosError::kNone);
  EXPECT_EQ(attributes, kDirectory);
  EXPECT_EQ(files.GetAttributes("C:\\WORK\\NONE", attributes), DosError::kFileNotFound);
}

}  // namespace
}  // namespace sheetrun::host
