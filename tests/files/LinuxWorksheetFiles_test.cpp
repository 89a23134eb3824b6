// The file layer over real files: two processes sharing one data file through their reservations,
// a save killed at every step, and a save onto a full file system.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/FileRun.h"
#include "files/LinuxFileRun.h"
#include "host/linux/LinuxFileSystem.h"

namespace sheetrun::files {
namespace {

namespace stdfs = std::filesystem;
using testing::DriveD;
using testing::FileRun;
using testing::FillSheet;
using testing::LoadedA1;
using testing::TempDirectory;
using testing::WaitChild;

// Parent and child take turns through two pipes, one byte for each turn. The parent saves 11 and
// keeps its reservation while the child tries to load, reserve and save; then it releases, and the
// child tries again and saves 22.
TEST(LinuxWorksheetFiles, TwoProcessesShareOneDataFileThroughItsReservation) {
  TempDirectory dir;
  int to_child[2], to_parent[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(to_parent), 0);
  // The child is made before the first run opens anything, so that it shares none of its opens.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char go = 0;
    // Blocks until the parent has saved the file; without the byte the child ends with a code of
    // its own.
    if (read(to_child[0], &go, 1) != 1) _exit(64);
    auto child_fs = DriveD(dir.Path());
    FileRun second(*child_fs);
    // Each failed check sets its own bit, so one exit code tells them all: 12, for instance, means
    // that the reservation was not denied (4) and that the save over the held file went through
    // (8).
    int code = 0;
    // Loads read-only after the question, cannot reserve, cannot save over it.
    if (second.Get("D:\\SHARED.QSF") != 0 || second.reservation.Held()) code |= 1;
    if (second.sheet.At(1, 1) == nullptr || second.sheet.At(1, 1)->number != 11) code |= 2;
    if (second.reservation.ReserveFile("D:\\SHARED.QSF") != Reservation::Reserve::kDenied) {
      code |= 4;
    }
    second.sheet.Number(1, 1, 22);
    second.Answer(ExistingChoice::kReplace);
    if (second.Save("D:\\SHARED.QSF")) code |= 8;
    char byte = 'x';
    // This byte tells the parent that the checks against a held file are over; the read after it
    // waits until the parent has released.
    if (write(to_parent[1], &byte, 1) != 1) code |= 64;
    if (read(to_child[0], &byte, 1) != 1) code |= 64;
    // The first run has let go: now the reservation and the save work.
    if (second.reservation.ReserveFile("D:\\SHARED.QSF") != Reservation::Reserve::kReserved) {
      code |= 16;
    }
    if (!second.Save("D:\\SHARED.QSF")) code |= 32;
    // Leaves without running destructors: the child has its own copy of dir, whose destructor
    // would remove the directory the parent still works in.
    _exit(code);
  }
  auto fs = DriveD(dir.Path());
  FileRun first(*fs);
  FillSheet(first.sheet, 11, 3);
  ASSERT_TRUE(first.Save("D:\\SHARED.QSF"));
  char byte = 'g';
  ASSERT_EQ(write(to_child[1], &byte, 1), 1);
  ASSERT_EQ(read(to_parent[0], &byte, 1), 1);
  // Read while the child waits for its second byte, so 11 here shows that its refused save left
  // the file alone.
  EXPECT_EQ(LoadedA1(dir.Path(), "D:\\SHARED.QSF"), 11);
  // The release has to come before the byte, or the child could ask for the reservation while it
  // is still held.
  first.reservation.Release();
  ASSERT_EQ(write(to_child[1], &byte, 1), 1);
  // Waiting for the child first makes sure that its save is over before the file is read for 22.
  EXPECT_EQ(WaitChild(child), 0);
  EXPECT_EQ(LoadedA1(dir.Path(), "D:\\SHARED.QSF"), 22);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"shared.qsf"});
  for (int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]}) close(fd);
}

// Counts every step that changes the disk and ends the process at step `stop`, as a crash or a
// kill would.
class DyingFiles : public host::DosFileSystem {
 public:
  DyingFiles(host::DosFileSystem& inner, int stop) : inner_(inner), stop_(stop) {}
  int steps = 0;

  // Passes everything on to the real file, but reports writes, truncations, syncs and commits to
  // the owner first. All open files share the owner's one count, so a step number means a place in
  // the whole run and not in one file. The owner must outlive its files.
  class File : public host::DosFile {
   public:
    File(std::unique_ptr<host::DosFile> inner, DyingFiles& owner)
        : inner_(std::move(inner)), owner_(owner) {}
    host::IoResult Read(std::span<uint8_t> b) override { return inner_->Read(b); }
    host::IoResult Write(std::span<const uint8_t> b) override {
      owner_.Step();
      return inner_->Write(b);
    }
    host::DosError Seek(int64_t o) override { return inner_->Seek(o); }
    int64_t Tell() const override { return inner_->Tell(); }
    int64_t Size() const override { return inner_->Size(); }
    host::DosError Truncate() override {
      owner_.Step();
      return inner_->Truncate();
    }
    host::DosError Sync() override {
      owner_.Step();
      return inner_->Sync();
    }
    host::DosError Lock(int64_t o, int64_t l) override { return inner_->Lock(o, l); }
    host::DosError Unlock(int64_t o, int64_t l) override { return inner_->Unlock(o, l); }
    host::DosError Commit() override {
      owner_.Step();
      return inner_->Commit();
    }

   private:
    std::unique_ptr<host::DosFile> inner_;
    DyingFiles& owner_;
  };

  void Step() {
    // Callers count before they pass the operation on, so the step numbered stop is itself not
    // carried out. Ending with _exit runs no destructors, so no cleanup code gets a chance to tidy
    // up. Code 0 means killed here.
    if (++steps == stop_) _exit(0);
  }
  void SetCriticalErrorHandler(host::CriticalErrorHandler* h) override {
    inner_.SetCriticalErrorHandler(h);
  }
  host::OpenResult Open(std::string_view p, host::DosAccess a, host::DosShare s,
                        host::DosDisposition d) override {
    // Opening an existing file is not counted by itself; the other dispositions may create or
    // empty one.
    if (d != host::DosDisposition::kOpenExisting) Step();
    host::OpenResult r = inner_.Open(p, a, s, d);
    // Wrapped so that later writes through this file are counted too; a failed open has no file
    // and is returned as it came.
    if (r.file) r.file = std::make_unique<File>(std::move(r.file), *this);
    return r;
  }
  host::DosError Delete(std::string_view p) override {
    Step();
    return inner_.Delete(p);
  }
  host::DosError Rename(std::string_view f, std::string_view t) override {
    Step();
    return inner_.Rename(f, t);
  }
  host::OpenResult CreateReplacement(std::string_view t, host::DosShare s) override {
    Step();
    host::OpenResult r = inner_.CreateReplacement(t, s);
    if (r.file) r.file = std::make_unique<File>(std::move(r.file), *this);
    return r;
  }
  host::DosError MakeDirectory(std::string_view p) override { return inner_.MakeDirectory(p); }
  host::DosError RemoveDirectory(std::string_view p) override { return inner_.RemoveDirectory(p); }
  host::DosError GetAttributes(std::string_view p, uint8_t& a) override {
    return inner_.GetAttributes(p, a);
  }
  host::DosError FindFiles(std::string_view p, uint8_t m,
                           std::vector<host::DirectoryEntry>& e) override {
    return inner_.FindFiles(p, m, e);
  }
  int CurrentDrive() const override { return inner_.CurrentDrive(); }
  host::DosError SetCurrentDrive(int d) override { return inner_.SetCurrentDrive(d); }
  host::DosError CurrentDirectory(int d, std::string& s) override {
    return inner_.CurrentDirectory(d, s);
  }
  host::DosError ChangeDirectory(std::string_view p) override { return inner_.ChangeDirectory(p); }
  host::DosError FreeSpace(int d, host::DiskSpace& s) override { return inner_.FreeSpace(d, s); }

 private:
  host::DosFileSystem& inner_;
  int stop_;
};

// For each file form and each answer, repeats the same save with the kill one step later each
// time, until a child gets through. If reserving and saving take 40 counted steps, stops 1 to 40
// kill the child and stop 41 lets it finish, which sets completed_at to 41 and ends the loop.
TEST(LinuxWorksheetFiles, ASaveKilledAtAnyStepLeavesAWholeFile) {
  for (bool packed : {false, true}) {
    for (ExistingChoice choice : {ExistingChoice::kReplace, ExistingChoice::kBackup}) {
      TempDirectory dir;
      {
        // The block destroys this run and its file system before the first child tries to reserve
        // the same file.
        auto fs = DriveD(dir.Path());
        FileRun run(*fs);
        FillSheet(run.sheet, 11, 200);
        ASSERT_TRUE(run.Save("D:\\DATA.QSF"));
      }
      int completed_at = 0;
      for (int stop = 1; stop < 400 && completed_at == 0; ++stop) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          auto real = DriveD(dir.Path());
          DyingFiles dying(*real, stop);
          FileRun run(dying);
          run.settings.SetWord(program::settings_offset::kCompatibleFiles, packed ? -1 : 0);
          run.data_file = "D:\\DATA.QSF";
          // Exit codes: 0 killed at the step, 1 saved, 2 not reserved, 3 save refused. The parent
          // accepts only the first two.
          if (run.reservation.ReserveFile("D:\\DATA.QSF") != Reservation::Reserve::kReserved) {
            _exit(2);
          }
          // A1 tells the files apart, 22 for the new and 11 for the old.
          FillSheet(run.sheet, 22, 3000);
          run.Answer(choice);
          _exit(run.Save("D:\\DATA.QSF") ? 1 : 3);
        }
        int code = WaitChild(child);
        ASSERT_TRUE(code == 0 || code == 1) << "stop " << stop << " code " << code;
        if (code == 1) completed_at = stop;
        // Whatever step it died at, the name holds the old or the new file whole; with Backup,
        // a death between the two renames leaves both whole under the backup and the new name.
        double a1 = LoadedA1(dir.Path(), "D:\\DATA.QSF");
        // LoadedA1 gives -1 when the name does not load, which is allowed only with Backup, and
        // then only if the backup holds the old file.
        if (a1 == -1 && choice == ExistingChoice::kBackup) {
          EXPECT_EQ(LoadedA1(dir.Path(), "D:\\DATA.BAK"), 11) << stop;
        } else {
          EXPECT_TRUE(a1 == 11 || a1 == 22) << "stop " << stop << " read " << a1;
        }
        // Put the old file back for the next step.
        auto fs = DriveD(dir.Path());
        // Clears backups and unfinished files, since a backup left from an earlier stop could
        // satisfy the check above for a later one. Names returns a copy, so removing files does
        // not disturb the loop.
        for (const std::string& name : dir.Names()) {
          if (name != "data.qsf") stdfs::remove(stdfs::path(dir.Path()) / name);
        }
        // After 22 or a missing file the old contents are saved again, so that every stop starts
        // from 11.
        if (a1 != 11) {
          FileRun restore(*fs);
          FillSheet(restore.sheet, 11, 200);
          restore.Answer(ExistingChoice::kReplace);
          ASSERT_TRUE(restore.Save("D:\\DATA.QSF"));
        }
      }
      // Also fails when no child finished within the 399 stops, as completed_at is then still 0.
      EXPECT_GT(completed_at, 10) << "the save should take many steps";
    }
  }
}

// Needs the right to mount; without it the test is skipped. The mount sits inside the scratch
// directory and serves as drive D: itself.
TEST(LinuxWorksheetFiles, ASaveOntoAFullFileSystemLeavesTheOldFile) {
  TempDirectory dir;
  std::string mount_point = dir.Path() + "/small";
  stdfs::create_directory(mount_point);
  if (mount("sheetrun-test", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  {
    // The run lives in this inner block so that its files are closed before umount, which fails on
    // a file system in use.
    auto fs = DriveD(mount_point);
    FileRun run(*fs);
    FillSheet(run.sheet, 11, 10);
    ASSERT_TRUE(run.Save("D:\\DATA.QSF"));
    // The test counts on this not fitting: 20000 labels of at least ten characters are 200,000
    // characters, against 65,536 bytes of space.
    FillSheet(run.sheet, 22, 20000);
    run.Answer(ExistingChoice::kReplace);
    EXPECT_FALSE(run.Save("D:\\DATA.QSF"));
    std::vector<std::string> shown = run.TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, 2), "F:");
    // A failed save must not cost the run its hold on the file.
    EXPECT_TRUE(run.reservation.Held());
    EXPECT_EQ(LoadedA1(mount_point, "D:\\DATA.QSF"), 11);
    std::vector<std::string> left;
    for (const auto& e : stdfs::directory_iterator(mount_point))
      left.push_back(e.path().filename());
    // Only the old file may be left, so whatever the failed save had begun to write must be gone.
    EXPECT_EQ(left, std::vector<std::string>{"data.qsf"});
  }
  umount(mount_point.c_str());
}

}  // namespace
}  // namespace sheetrun::files
