// Saves over real files as several users on one shared directory make them: many runs saving at
// once, a run opening the file at the moment another one's save puts a new file in its place,
// links planted where new files are written, private files, leftovers of runs that were killed,
// and a file system mounted read-only.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "files/LinuxFileRun.h"
#include "host/linux/TemporaryName.h"
#include "start/ForwardingFileSystem.h"

namespace sheetrun::files {
namespace {

namespace stdfs = std::filesystem;
using testing::DriveD;
using testing::FileRun;
using testing::FillSheet;
using testing::LoadedA1;
using testing::TempDirectory;
using testing::WaitChild;

// A file that cannot be opened gives an empty text rather than an error, so a comparison with
// known, non-empty content also shows that the file is still there.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps the permission bits alone, so 0100644 from stat comes back as 0644. A failed stat gives 0,
// which no test here expects. A link is followed to its file.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

std::string RunFile(int run) {
  char name[32];
  std::snprintf(name, sizeof name, "D:\\RUN%02d.QSF", run);
  return name;
}

// Each saved number names its writer: run 3 in round 2 stores 3002. A file holding another run's
// cells, or cells left from the round before, therefore fails the comparison with run * 1000 +
// round.
TEST(SafeSaves, TwentyRunsSavingTheirOwnFilesInOneDirectoryNeverCrossOver) {
  constexpr int kRuns = 20;
  constexpr int kRounds = 6;
  TempDirectory dir;
  for (int round = 0; round < kRounds; ++round) {
    int go[2];
    // The pipe is a starting gate. A read on it returns only when every write end is closed, so
    // each child has to close its inherited copy of go[1] first; one copy left open would keep all
    // of them waiting.
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int run = 0; run < kRuns; ++run) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(go[1]);
        char byte = 0;
        // Everyone starts at once: the parent closes the pipe.
        if (read(go[0], &byte, 1) != 0) _exit(64);
        auto fs = DriveD(dir.Path());
        FileRun mine(*fs);
        FillSheet(mine.sheet, run * 1000 + round, 400);
        // From the second round on the file already exists, so the save needs an answer to go
        // through.
        mine.Answer(ExistingChoice::kReplace);
        bool saved = mine.Save(RunFile(run));
        // _exit ends the child here. Returning instead would let every child carry on with the
        // parent's loop and checks.
        _exit(saved && mine.messages.shown.empty() ? 0 : 1);
      }
      children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    // All children are waited for before any file is read, so the checks below see finished saves
    // only.
    for (int run = 0; run < kRuns; ++run) {
      EXPECT_EQ(WaitChild(children[run]), 0) << "run " << run << " round " << round;
    }
    for (int run = 0; run < kRuns; ++run) {
      EXPECT_EQ(LoadedA1(dir.Path(), RunFile(run)), run * 1000 + round)
          << "run " << run << " round " << round;
    }
    // The names are the same in every round, so the count stays at 20 and a single forgotten
    // temporary file would raise it.
    EXPECT_EQ(dir.Names().size(), static_cast<size_t>(kRuns)) << "nothing left beside the files";
  }
}

TEST(SafeSaves, AnOpenThatLosesItsFileToAnotherRunsSaveOpensTheNewFile) {
  TempDirectory dir;
  {
    // The first run ends with this block, so only the saver and the late run compete for the file
    // afterwards.
    auto fs = DriveD(dir.Path());
    FileRun first(*fs);
    FillSheet(first.sheet, 11, 5);
    ASSERT_TRUE(first.Save("D:\\DATA.QSF"));
  }
  auto saver_fs = DriveD(dir.Path());
  FileRun saver(*saver_fs);
  FillSheet(saver.sheet, 22, 5);
  saver.Answer(ExistingChoice::kReplace);

  // The other run's save lands between this run's open and its locks.
  auto late_fs = DriveD(dir.Path());
  bool saved_between = false;
  // The hook sits on the late run's file system alone, so the saver's own save does not enter it.
  // The flag is set before saving and limits the save to the first call: a further call leaves the
  // directory as it is.
  late_fs->SetBeforeLocksHook([&](const std::string&) {
    if (saved_between) return;
    saved_between = true;
    EXPECT_TRUE(saver.Save("D:\\DATA.QSF"));
  });
  FileRun late(*late_fs);
  EXPECT_EQ(late.Get("D:\\DATA.QSF"), 0);
  ASSERT_TRUE(saved_between);
  EXPECT_TRUE(saver.reservation.Held());
  EXPECT_FALSE(late.reservation.Held()) << "the saving run holds the file of that name";
  EXPECT_EQ(late.TakeMessages(), (std::vector<std::string>{"B", "Q143"}));
  ASSERT_NE(late.sheet.At(1, 1), nullptr);
  EXPECT_EQ(late.sheet.At(1, 1)->number, 22) << "the new file was read";

  // Without the reservation even an answer of Replace does not help: the save is refused with M51,
  // and the file keeps 22 instead of taking 33.
  late.sheet.Number(1, 1, 33);
  late.Answer(ExistingChoice::kReplace);
  EXPECT_FALSE(late.Save("D:\\DATA.QSF"));
  EXPECT_EQ(late.TakeMessages(), std::vector<std::string>{"M51"});
  EXPECT_EQ(LoadedA1(dir.Path(), "D:\\DATA.QSF"), 22);
}

// Watches the new files beside the target while a save writes them.
class WatchedFiles : public start::ForwardingFileSystem {
 public:
  // The directory is a path of the host, since directory_iterator reads it directly, and not a D:
  // path.
  WatchedFiles(host::DosFileSystem& inner, std::string directory)
      : ForwardingFileSystem(inner), directory_(std::move(directory)) {}
  std::set<mode_t> modes_seen;
  int temporaries_seen = 0;

  // The look happens before the result goes back to the saver, so the file is seen with the mode
  // it was created with, before the saver can write through the result or change anything.
  host::OpenResult CreateReplacement(std::string_view target, host::DosShare share) override {
    host::OpenResult result = inner_.CreateReplacement(target, share);
    Look();
    return result;
  }
  void Look() {
    for (const auto& entry : stdfs::directory_iterator(directory_)) {
      // OwnerOf gives nothing for ordinary names, which keeps the target itself out of the count
      // and the modes.
      if (!host::TemporaryName::OwnerOf(entry.path().filename().string())) continue;
      ++temporaries_seen;
      modes_seen.insert(ModeOf(entry.path()));
    }
  }

 private:
  std::string directory_;
};

TEST(SafeSaves, ANewFileHasTheModeOfTheFileItReplacesFromItsFirstMoment) {
  TempDirectory dir;
  const std::string target = dir.Path() + "/private.qsf";
  {
    auto fs = DriveD(dir.Path());
    FileRun first(*fs);
    FillSheet(first.sheet, 11, 5);
    ASSERT_TRUE(first.Save("D:\\PRIVATE.QSF"));
  }
  const mode_t umask_now = umask(022);
  EXPECT_EQ(ModeOf(target), 0644u) << "a new file takes the umask's mode";
  // The old file is now narrower than the 0644 expected of a new one, so a replacement created
  // with the default mode and tightened later would put a second value into modes_seen.
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  {
    auto fs = DriveD(dir.Path());
    WatchedFiles watched(*fs, dir.Path());
    FileRun second(watched);
    FillSheet(second.sheet, 22, 5);
    second.Answer(ExistingChoice::kReplace);
    ASSERT_TRUE(second.Save("D:\\PRIVATE.QSF"));
    EXPECT_EQ(watched.temporaries_seen, 1);
    EXPECT_EQ(watched.modes_seen, std::set<mode_t>{0600}) << "never readable by others";
  }
  EXPECT_EQ(ModeOf(target), 0600u);
  // Bits the umask would cut are given back: the new file has exactly the old one's mode.
  ASSERT_EQ(chmod(target.c_str(), 0664), 0);
  {
    auto fs = DriveD(dir.Path());
    FileRun third(*fs);
    FillSheet(third.sheet, 33, 5);
    third.Answer(ExistingChoice::kReplace);
    ASSERT_TRUE(third.Save("D:\\PRIVATE.QSF"));
  }
  EXPECT_EQ(ModeOf(target), 0664u);
  umask(umask_now);
}

TEST(SafeSaves, LinksPlantedWhereFilesUsedToBeWrittenAreNeverFollowed) {
  TempDirectory dir, elsewhere;
  // The victim lies outside the save directory, so only a write through one of the links can
  // change it. The stream is a temporary object, closed at the end of the statement, so the text
  // is on disk before the first save.
  const std::string victim = elsewhere.Path() + "/victim";
  std::ofstream(victim) << "precious";
  std::vector<std::string> planted = {"data.$$$", "DATA.$$$", "data.qsf.tmp", "data.bak.tmp"};
  for (int n = 0; n < 64; ++n) {
    // A name has 12 characters and its end mark, which fits in 16. The last pair, for n = 63, is
    // ~sr0003f.$$$ and ~SR0003F.$$$; both spellings are needed because Linux names differ by case.
    char name[16];
    std::snprintf(name, sizeof name, "~sr%05x.$$$", n);
    planted.push_back(name);
    std::snprintf(name, sizeof name, "~SR%05X.$$$", n);
    planted.push_back(name);
  }
  for (const std::string& name : planted) {
    ASSERT_EQ(symlink(victim.c_str(), (dir.Path() + "/" + name).c_str()), 0) << name;
  }
  auto fs = DriveD(dir.Path());
  FileRun run(*fs);
  FillSheet(run.sheet, 11, 50);
  ASSERT_TRUE(run.Save("D:\\DATA.QSF"));
  run.sheet.Number(1, 1, 22);
  // The second save goes the backup way, so the links at the backup names are tested too: 22 goes
  // to DATA.QSF and the former 11 to DATA.BAK.
  run.Answer(ExistingChoice::kBackup);
  ASSERT_TRUE(run.Save("D:\\DATA.QSF"));
  EXPECT_EQ(ReadText(victim), "precious");
  EXPECT_EQ(LoadedA1(dir.Path(), "D:\\DATA.QSF"), 22);
  EXPECT_EQ(LoadedA1(dir.Path(), "D:\\DATA.BAK"), 11);
}

TEST(SafeSaves, ASaveOverALinkReplacesTheFileItPointsTo) {
  TempDirectory dir, elsewhere;
  {
    auto fs = DriveD(elsewhere.Path());
    FileRun first(*fs);
    FillSheet(first.sheet, 11, 5);
    ASSERT_TRUE(first.Save("D:\\REAL.QSF"));
  }
  const std::string link = dir.Path() + "/data.qsf";
  ASSERT_EQ(symlink((elsewhere.Path() + "/real.qsf").c_str(), link.c_str()), 0);
  auto fs = DriveD(dir.Path());
  FileRun run(*fs);
  FillSheet(run.sheet, 22, 5);
  run.Answer(ExistingChoice::kReplace);
  ASSERT_TRUE(run.Save("D:\\DATA.QSF"));
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and report a regular file whether or not
  // the link survived.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  EXPECT_EQ(LoadedA1(elsewhere.Path(), "D:\\REAL.QSF"), 22);
}

std::string TemporaryOf(uint32_t host_tag, pid_t pid) {
  char name[80];
  // Tag 0x1a and process 42 give .~sr-0000001a-42-0123456789abcdef.tmp, the form that OwnerOf
  // reads back.
  std::snprintf(name, sizeof name, ".~sr-%08x-%ld-0123456789abcdef.tmp", host_tag,
                static_cast<long>(pid));
  return name;
}

TEST(SafeSaves, LeftoversOfRunsThatAreGoneAreSweptAndNeverBlockASave) {
  TempDirectory dir;
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  // The child has to be waited for: until then it remains as a zombie and its process number still
  // counts as in use.
  WaitChild(gone);
  const uint32_t here = host::TemporaryName::HostTag();
  const std::string of_gone = TemporaryOf(here, gone);
  // The parent process is certain to be another process than this one, and it is alive while the
  // test runs.
  const std::string of_live = TemporaryOf(here, getppid());
  // Flipping one bit makes a tag that differs from this machine's, with the same dead process
  // number, so the tag alone keeps this file from being swept.
  const std::string of_other_machine = TemporaryOf(here ^ 1u, gone);
  for (const std::string& name : {of_gone, of_live, of_other_machine}) {
    std::ofstream(dir.Path() + "/" + name) << "half a save";
  }
  // Names that earlier runs numbered from 0 in every process.
  for (int n = 0; n < 64; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "~sr%05x.$$$", n);
    std::ofstream(dir.Path() + "/" + name) << "old";
  }
  auto fs = DriveD(dir.Path());
  FileRun run(*fs);
  FillSheet(run.sheet, 11, 5);
  ASSERT_TRUE(run.Save("D:\\DATA.QSF"));
  EXPECT_TRUE(run.messages.shown.empty());
  std::vector<std::string> names = dir.Names();
  auto has = [&](const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  EXPECT_FALSE(has(of_gone));
  EXPECT_TRUE(has(of_live)) << "another run may still be writing it";
  EXPECT_TRUE(has(of_other_machine)) << "its process may live on another machine";
  // The live run's file and the other machine's, the 64 numbered names, which are not swept, and
  // DATA.QSF: 67 in all.
  EXPECT_EQ(names.size(), 2u + 64u + 1u);
}

TEST(SafeSaves, TemporaryNamesSayWhoseTheyAre) {
  std::string mine = host::TemporaryName::Make();
  auto owner = host::TemporaryName::OwnerOf(mine);
  ASSERT_TRUE(owner.has_value()) << mine;
  EXPECT_EQ(owner->pid, getpid());
  EXPECT_EQ(owner->host_tag, host::TemporaryName::HostTag());
  EXPECT_NE(host::TemporaryName::Make(), mine) << "a fresh random part every time";
  // The bad names fail in different ways: the old numbered form, a g among the hex digits, no
  // process number, a random part of 4 digits instead of 16, text after the ending, and a plain
  // file name.
  for (const char* other : {"~sr00000.$$$", ".~sr-0000000g-12-0123456789abcdef.tmp",
                            ".~sr-00000000--0123456789abcdef.tmp", ".~sr-00000000-12-0123.tmp",
                            ".~sr-00000000-12-0123456789abcdef.tmpx", "data.qsf"}) {
    EXPECT_FALSE(host::TemporaryName::OwnerOf(other).has_value()) << other;
  }
}

TEST(SafeSaves, AFileOnAReadOnlyFileSystemLoadsWithoutAReservation) {
  TempDirectory dir;
  const std::string mount_point = dir.Path() + "/ro";
  stdfs::create_directory(mount_point);
  if (mount("sheetrun-test", mount_point.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "mounting a file system needs root (or a mount namespace) here";
  }
  {
    // The file is saved while the mount is still writable, and the block ends before the remount,
    // because Linux refuses to make a mount read-only while a file on it is open for writing.
    auto fs = DriveD(mount_point);
    FileRun first(*fs);
    FillSheet(first.sheet, 11, 5);
    EXPECT_TRUE(first.Save("D:\\DATA.QSF"));
  }
  ASSERT_EQ(mount("sheetrun-test", mount_point.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr),
            0);
  {
    auto fs = DriveD(mount_point);
    FileRun run(*fs);
    EXPECT_EQ(run.Get("D:\\DATA.QSF"), 0);
    EXPECT_EQ(run.TakeMessages(), (std::vector<std::string>{"B", "Q143"}));
    EXPECT_FALSE(run.reservation.Held());
    ASSERT_NE(run.sheet.At(1, 1), nullptr);
    EXPECT_EQ(run.sheet.At(1, 1)->number, 11);
  }
  // Unmounting comes before dir goes out of scope, as a directory that is a mount point cannot be
  // removed.
  umount(mount_point.c_str());
}

}  // namespace
}  // namespace sheetrun::files
