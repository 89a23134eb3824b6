/*
 * Checks how names become full paths, how files and drives are looked up, and which message a
 * failure shows. The first test handles names as text alone; the others run on an in-memory host
 * that the start fixture connects to the path services, the critical error handler and a list of
 * shown messages. A disk failure reaches the user through the critical error handler during the
 * call, so the path services must not add a second message of their own.
 */
#include "start/Paths.h"

#include <gtest/gtest.h>

#include "start/ForwardingFileSystem.h"
#include "start/PathNames.h"
#include "start/StartFixture.h"

namespace sheetrun::start {
namespace {

// Each row gives a name and its expected parts. Only a single letter before the first colon is a
// drive: "A:B:C" loses "A:" and keeps a colon inside the name "B:C", while "1:X" and "BU:DGET"
// have no drive at all. A dot counts as an extension only behind the last separator, so
// "C:\APPS.D\BUDGET" has none, but the name ".." has one. The directory part always ends in a
// backslash, and a slash is turned into one.
TEST(PathNames, PartsOfANameByTextAlone) {
  struct Case {
    std::string_view name;
    std::string_view file_name;
    bool has_extension;
    std::string directory;
    bool colon_inside;
  } cases[] = {
      {"BUDGET", "BUDGET", false, "\\", false},
      {"BUDGET.OVR", "BUDGET.OVR", true, "\\", false},
      {"BUDGET.", "BUDGET.", true, "\\", false},
      {"C:BUDGET", "BUDGET", false, "C:\\", false},
      {"C:\\BUDGET", "BUDGET", false, "C:\\", false},
      {"C:\\APPS.D\\BUDGET", "BUDGET", false, "C:\\APPS.D\\", false},
      {"..\\APPS/BUDGET.X", "BUDGET.X", true, "..\\APPS\\", false},
      {"\\APPS\\", "", false, "\\APPS\\", false},
      {"..", "..", true, "\\", false},
      {"A:B:C", "B:C", false, "A:\\", true},
      {"1:X", "1:X", false, "\\", true},
      {"BU:DGET", "BU:DGET", false, "\\", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PathNames::FileName(c.name), c.file_name);
    EXPECT_EQ(PathNames::HasExtension(c.name), c.has_extension);
    EXPECT_EQ(PathNames::DirectoryPart(c.name), c.directory);
    EXPECT_EQ(PathNames::ColonInsideName(c.name), c.colon_inside);
  }
  EXPECT_EQ(PathNames::DefaultExtension("C:\\A.B\\BUDGET", "OVR"), "C:\\A.B\\BUDGET.OVR");
  EXPECT_EQ(PathNames::DefaultExtension("BUDGET.WK1", "OVR"), "BUDGET.WK1");
  // A trailing dot already counts as an extension, which lets a user ask for a name without one.
  EXPECT_EQ(PathNames::DefaultExtension("BUDGET.", "OVR"), "BUDGET.");
  EXPECT_EQ(PathNames::Join("C:\\", "X"), "C:\\X");
  EXPECT_EQ(PathNames::Join("C:\\DIR", "X"), "C:\\DIR\\X");
  // No backslash is put behind a bare drive, since "C:X" means X in the current directory of C:
  // and "C:\X" means X in its root.
  EXPECT_EQ(PathNames::Join("C:", "X"), "C:X");
}

// Gives both drives a current directory other than the root, so that a name resolved against the
// wrong drive or against the root shows up. Drive 4 is D: and has to exist before directories are
// added to it. Changing the directory on D: leaves C: the current drive.
struct PathsTest : ::testing::Test {
  void SetUp() override {
    host::MemoryFileSystem& files = run.host.Files();
    files.AddDrive(4);
    files.AddDirectory("C:\\WORK\\SUB");
    files.AddDirectory("D:\\DDIR");
    ASSERT_EQ(files.ChangeDirectory("C:\\WORK"), host::DosError::kNone);
    ASSERT_EQ(files.ChangeDirectory("D:\\DDIR"), host::DosError::kNone);
  }
  StartFixture run;
};

TEST_F(PathsTest, NamesAreMadeAbsoluteAgainstTheCurrentDirectories) {
  Paths& paths = run.path_services;
  EXPECT_EQ(paths.CurrentDirectory(), "C:\\WORK");
  EXPECT_EQ(paths.MakeAbsolute("X.WK1"), "C:\\WORK\\X.WK1");
  // MakeAbsolute completes only bare names; one that has a directory or a drive comes back
  // unchanged. FullPath resolves those as well.
  EXPECT_EQ(paths.MakeAbsolute("SUB\\X.WK1"), "SUB\\X.WK1");
  EXPECT_EQ(paths.MakeAbsolute("D:X.WK1"), "D:X.WK1");
  EXPECT_EQ(paths.FullPath("D:X.WK1"), "D:\\DDIR\\X.WK1");
  // From C:\WORK the parts lead to C:\WORK\SUB, back to C:\WORK, then to C:\, and end at C:\X.
  EXPECT_EQ(paths.FullPath("SUB\\..\\..\\X"), "C:\\X");
  EXPECT_EQ(paths.FullPath("\\"), "C:\\");
  EXPECT_EQ(paths.FullPath("SUB\\"), "C:\\WORK\\SUB");
  // The first ".." reaches the root of C:, and the second would go above it, so there is no
  // result.
  EXPECT_EQ(paths.FullPath("..\\..\\X"), std::nullopt);
  run.host.Files().SetCurrentDrive(4);
  EXPECT_EQ(paths.MakeAbsolute("X.WK1"), "D:\\DDIR\\X.WK1");
  EXPECT_EQ(paths.FullPath("C:X"), "C:\\WORK\\X");
}

// The probe cares only about the drive, so a missing directory or file still counts as success.
// The count of 1 shows that a drive that is not ready is not tried again, which would repeat the
// message.
TEST_F(PathsTest, TheDriveProbeAsksTheDriveOnceAndNeedsNoFile) {
  Paths& paths = run.path_services;
  EXPECT_TRUE(paths.DriveProbe("X.WK1"));
  EXPECT_TRUE(paths.DriveProbe("D:\\NOWHERE\\X.WK1"));
  EXPECT_TRUE(run.messages.shown.empty());
  EXPECT_FALSE(paths.DriveProbe("Q:X.WK1"));
  EXPECT_EQ(run.messages.shown, std::vector<std::string>{"Disk drive not ready"});
  EXPECT_EQ(run.host.Files().CriticalErrorCount(), 1);
  // A failing disk, not a missing one.
  run.host.Files().FailNext(host::MemoryOperation::kOpen, host::CriticalCode::kReadFault);
  EXPECT_FALSE(paths.DriveProbe("D:X"));
  EXPECT_EQ(run.messages.shown.back(), "Disk error");
}

// The file itself need not exist, but its directory must. The directory is matched without regard
// to case, and the result keeps the spelling as typed. The message names the directory that was
// looked for, not the whole path.
TEST_F(PathsTest, FullPathCheckReportsOneReasonPerRefusal) {
  Paths& paths = run.path_services;
  EXPECT_EQ(paths.FullPathCheck("sub\\new.wk1"), "C:\\WORK\\sub\\new.wk1");
  EXPECT_EQ(paths.FullPathCheck("D:NEW"), "D:\\DDIR\\NEW");
  EXPECT_TRUE(run.messages.shown.empty());
  EXPECT_EQ(paths.FullPathCheck("NOSUB\\NEW"), std::nullopt);
  EXPECT_EQ(run.messages.shown.back(), "Directory does not exist: C:\\WORK\\NOSUB");
  // A file in the way is no directory.
  run.host.Files().AddFile("C:\\WORK\\SUB\\F", "");
  EXPECT_EQ(paths.FullPathCheck("C:\\WORK\\SUB\\F\\X"), std::nullopt);
  EXPECT_EQ(run.messages.shown.back(), "Directory does not exist: C:\\WORK\\SUB\\F");
}

// A disk that fails while its directory is looked at has spoken already.
class FailingDirectoryLookUp : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  // Keeps the handler for GetAttributes and also passes it on, so that the wrapped file system
  // goes on reporting its own errors. It has to be called before GetAttributes, which uses the
  // handler without a check.
  void SetCriticalErrorHandler(host::CriticalErrorHandler* handler) override {
    handler_ = handler;
    ForwardingFileSystem::SetCriticalErrorHandler(handler);
  }
  host::DosError GetAttributes(std::string_view path, uint8_t& attributes) override {
    handler_->OnCriticalError(host::CriticalCode::kReadFault, host::DosError::kReadFault, false);
    return host::DosError::kReadFault;
  }
  host::CriticalErrorHandler* handler_ = nullptr;
};

// The failed look-up must not also be reported as a missing directory, so the list holds exactly
// one message.
TEST(FullPathCheck, ADiskErrorIsTheOnlyMessage) {
  host::MemoryHost memory;
  FailingDirectoryLookUp files(memory.Files());
  StartFixture run(program::BuildSettings{}, &files);
  EXPECT_EQ(run.path_services.FullPathCheck("C:\\X"), std::nullopt);
  EXPECT_EQ(run.messages.shown, std::vector<std::string>{"Disk error"});
}

// Files are added from the last place searched to the first, so each new file has to win over
// those before it. The order is the start directory, the name as given, then the PATH entries from
// left to right. In the start directory only the file name counts: "SUB\APP.EXE" is found as
// C:\START\APP.EXE.
TEST_F(PathsTest, FindOnPathTakesTheFirstOfItsPlaces) {
  host::MemoryFileSystem& files = run.host.Files();
  run.paths.start_directory = "C:\\START";
  // The empty entry and the closing backslash are there on purpose: neither may spoil the search
  // or double the separator in the result.
  run.host.Env().Set("PATH", "C:\\P1;;D:\\P2\\");
  files.AddDirectory("C:\\START");
  Paths& paths = run.path_services;
  EXPECT_EQ(paths.FindOnPath("APP.EXE"), "");
  files.AddFile("D:\\P2\\APP.EXE", "");
  EXPECT_EQ(paths.FindOnPath("APP.EXE"), "D:\\P2\\APP.EXE");
  files.AddFile("C:\\P1\\APP.EXE", "");
  EXPECT_EQ(paths.FindOnPath("APP.EXE"), "C:\\P1\\APP.EXE");
  files.AddFile("C:\\WORK\\APP.EXE", "");
  EXPECT_EQ(paths.FindOnPath("APP.EXE"), "C:\\WORK\\APP.EXE");
  files.AddFile("C:\\WORK\\SUB\\APP.EXE", "");
  EXPECT_EQ(paths.FindOnPath("SUB\\APP.EXE"), "C:\\WORK\\SUB\\APP.EXE");
  files.AddFile("C:\\START\\APP.EXE", "");
  EXPECT_EQ(paths.FindOnPath("SUB\\APP.EXE"), "C:\\START\\APP.EXE");
  // A directory of that name is no file.
  files.AddDirectory("C:\\START\\DIR.EXE");
  EXPECT_EQ(paths.FindOnPath("DIR.EXE"), "");
  EXPECT_TRUE(run.messages.shown.empty());
}

// The message depends on the critical code and sometimes on the extended error: a general failure
// with a sharing violation speaks of a reservation, otherwise of the disk. A new fixture for each
// case keeps messages and flag from carrying over.
TEST(CriticalErrors, EachCodeHasItsMessageAndTheCallFails) {
  struct Case {
    host::CriticalCode code;
    host::DosError extended;
    std::string message;
  } cases[] = {
      {host::CriticalCode::kWriteProtected, host::DosError::kWriteProtected,
       "Disk is write-protected"},
      {host::CriticalCode::kDriveNotReady, host::DosError::kDriveNotReady, "Disk drive not ready"},
      {host::CriticalCode::kPrinterOutOfPaper, host::DosError::kNone, "Printer error"},
      {host::CriticalCode::kGeneralFailure, host::DosError::kSharingViolation,
       "You have no reservation for this file"},
      {host::CriticalCode::kGeneralFailure, host::DosError::kGeneralFailure, "Disk error"},
      {host::CriticalCode::kSectorNotFound, host::DosError::kNone, "Disk error"},
  };
  for (const Case& c : cases) {
    StartFixture run;
    run.critical_errors.OnCriticalError(c.code, c.extended, false);
    EXPECT_EQ(run.messages.shown, std::vector<std::string>{c.message});
    EXPECT_TRUE(run.critical_errors.Flag());
    EXPECT_EQ(run.stack.Top(), 0);
  }
  StartFixture run;
  // With true as the last argument no message is shown, but the flag is still set, so the caller
  // can find out about the failure. It stays set until ClearFlag.
  run.critical_errors.OnCriticalError(host::CriticalCode::kPrinterOutOfPaper, host::DosError::kNone,
                                      true);
  EXPECT_TRUE(run.messages.shown.empty());
  EXPECT_TRUE(run.critical_errors.Flag());
  run.critical_errors.ClearFlag();
  EXPECT_FALSE(run.critical_errors.Flag());
}

// Several errors share one text, so the text cannot be turned back into the error: a sharing
// violation and a drive that is not ready both read "Permission denied".
TEST(FileErrors, TheLibraryTextOfTheLastError) {
  struct Case {
    host::DosError error;
    std::string_view text;
  } cases[] = {
      {host::DosError::kFileNotFound, "No such file or directory"},
      {host::DosError::kPathNotFound, "No such file or directory"},
      {host::DosError::kAccessDenied, "Permission denied"},
      {host::DosError::kSharingViolation, "Permission denied"},
      {host::DosError::kDriveNotReady, "Permission denied"},
      {host::DosError::kTooManyOpenFiles, "Too many open files"},
      {host::DosError::kInvalidHandle, "Bad file number"},
      {host::DosError::kDiskFull, "No space left on device"},
      {host::DosError::kFileExists, "File exists"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileErrors::TextOf(c.error), c.text);

  StartFixture run;
  // Nothing has been recorded yet, so the call returns false and shows nothing; the single message
  // expected at the end confirms it.
  EXPECT_FALSE(run.file_errors.ShowFileErrorText(run.text, run.messages));
  run.file_errors.Record(host::DosError::kAccessDenied);
  EXPECT_TRUE(run.file_errors.ShowFileErrorText(run.text, run.messages));
  EXPECT_EQ(run.messages.shown, std::vector<std::string>{"Permission denied"});
}

}  // namespace
}  // namespace sheetrun::start
