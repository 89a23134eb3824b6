// The readers of outside files over real Linux files that are no files: /dev/zero and pipes whose
// writer never closes are refused at once as data, import, DIF and linked files (a read of one
// would never end), directories get their message, and a worksheet file that is mostly a hole of
// zero bytes is refused where its records stop making sense, not after its last byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/FileCommands.h"
#include "files/FileLinks.h"
#include "files/FileRun.h"
#include "files/ScriptedFileUi.h"
#include "files/WorksheetStream.h"
#include "host/linux/LinuxFileSystem.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::files {
namespace {

namespace stdfs = std::filesystem;
using V = std::vector<std::string>;

// A directory of its own, D: for the file system under test; the working directory comes back
// afterwards.
class DeviceDirectory {
 public:
  DeviceDirectory() : start_(stdfs::current_path()) {
    std::string pattern = (stdfs::temp_directory_path() / "sheetrun-devices-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    fs_ = std::make_unique<host::LinuxFileSystem>(std::map<int, std::string>{{4, path_}});
    fs_->SetCurrentDrive(4);
  }
  ~DeviceDirectory() {
    for (int fd : writers_) close(fd);
    std::error_code ignored;
    stdfs::current_path(start_, ignored);
    stdfs::remove_all(path_, ignored);
  }
  host::LinuxFileSystem& Files() { return *fs_; }
  std::string Host(const std::string& name) const { return path_ + "/" + name; }

  // A pipe with a writer that never closes while the test runs: a read of it waits for ever.
  void PipeWithWriter(const std::string& name) {
    ASSERT_EQ(mkfifo(Host(name).c_str(), 0644), 0);
    int fd = open(Host(name).c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    writers_.push_back(fd);
  }
  void PipeAlone(const std::string& name) { ASSERT_EQ(mkfifo(Host(name).c_str(), 0644), 0); }
  void LinkTo(const std::string& name, const std::string& target) {
    ASSERT_EQ(symlink(target.c_str(), Host(name).c_str()), 0);
  }
  void Directory(const std::string& name) { ASSERT_TRUE(stdfs::create_directory(Host(name))); }
  // A file of `size` bytes that starts with `head` and is a hole after it: no disk is spent.
  void Sparse(const std::string& name, const std::string& head, off_t size) {
    int fd = open(Host(name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
  }

 private:
  stdfs::path start_;
  std::string path_;
  std::unique_ptr<host::LinuxFileSystem> fs_;
  std::vector<int> writers_;
};

class LinuxDevices : public ::testing::Test {
 protected:
  LinuxDevices() {
    run.settings.SetDataExtension(".QSF");
    dir.PipeWithWriter("open.prn");
    dir.PipeWithWriter("open.dif");
    dir.PipeWithWriter("open.qsf");
    dir.PipeAlone("alone.prn");
    dir.PipeAlone("alone.dif");
    dir.PipeAlone("alone.qsf");
    dir.LinkTo("zero.prn", "/dev/zero");
    dir.LinkTo("zero.dif", "/dev/zero");
    dir.LinkTo("zero.qsf", "/dev/zero");
    dir.LinkTo("random.dif", "/dev/urandom");
    dir.Directory("folder.prn");
    dir.Directory("folder.dif");
  }
  DeviceDirectory dir;
  testing::FileRun run{dir.Files()};
  testing::ScriptUi ui;
  testing::Entries entries{run.sheet};
  FileCommands commands{run.files,  run.reservation, run.messages, ui,           run.sheet, entries,
                        run.opener, run.errors,      dir.Files(),  run.settings, run.change};
};

TEST_F(LinuxDevices, ImportAndDifLoadRefuseDevicesPipesAndDirectoriesAtOnce) {
  struct Case {
    bool dif;  // File # Load, else File Import Text
    const char* name;
  };
  const Case cases[] = {
      {false, "D:\\ZERO.PRN"},   {false, "D:\\OPEN.PRN"}, {false, "D:\\ALONE.PRN"},
      {false, "D:\\FOLDER.PRN"}, {true, "D:\\ZERO.DIF"},  {true, "D:\\RANDOM.DIF"},
      {true, "D:\\OPEN.DIF"},    {true, "D:\\ALONE.DIF"}, {true, "D:\\FOLDER.DIF"},
  };
  for (const Case& c : cases) {
    ui.asked.clear();
    ui.menus = {c.dif ? 2 : 1};
    ui.names = {c.name};
    ui.keys = {'R'};
    EXPECT_EQ(c.dif ? commands.Dif() : (commands.Import() ? 1 : 0), 1) << c.name;
    EXPECT_EQ(run.TakeMessages(), V{"E33:" + std::string(c.name)});
    EXPECT_EQ(ui.asked.size(), 2u) << c.name << ": the menu and the name, no order";
  }
  EXPECT_TRUE(run.sheet.cells.empty());
  EXPECT_EQ(run.opener.OpenCount(), 0);
}

TEST_F(LinuxDevices, GetAndCombineRefuseDevicesAndPipesWithoutTheReadOnlyQuestion) {
  for (const char* name : {"D:\\OPEN.QSF", "D:\\ALONE.QSF", "D:\\ZERO.QSF"}) {
    EXPECT_EQ(run.Get(name), -1) << name;
    EXPECT_EQ(run.TakeMessages(), V{"E33:" + std::string(name)});
    EXPECT_EQ(run.files.Retrieve(name, LoadRequest{true, CombineMode::kCopy, 1, 1, {}}), -1)
        << name;
    EXPECT_EQ(run.TakeMessages(), V{"E33:" + std::string(name)});
  }
  EXPECT_TRUE(run.data_file.empty());
  EXPECT_FALSE(run.reservation.Held());
  EXPECT_EQ(run.opener.OpenCount(), 0);
}

TEST_F(LinuxDevices, ALinkToAPipeIsNotFound) {
  LinkFiles links(
      dir.Files(), run.opener, run.messages, run.settings,
      [&](std::string_view text, CellBlock& block) { return run.sheet.ParseAddress(text, block); });
  EXPECT_EQ(links.TypedLinkValue({"D:\\OPEN.QSF", "A1"}).value.kind, LoadValue::Kind::kErr);
  EXPECT_EQ(links.TypedLinkValue({"D:\\ZERO.QSF", "A1"}).value.kind, LoadValue::Kind::kErr);
  EXPECT_TRUE(run.messages.shown.empty());
}

// Two gigabytes of zero bytes behind a good BOF, plain and packed: "Not a valid input file" for a
// Get and for a linked file, found at the first zero record.
TEST_F(LinuxDevices, ASparseWorksheetFileIsRefusedWhereItsRecordsStop) {
  const off_t kSize = off_t{2} << 30;
  const std::string plain_head("\x00\x00\x02\x00\x04\x04", 6);
  auto packed_head = std::make_shared<std::vector<uint8_t>>();
  {
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(packed_head));
    WorksheetOutput out(file, true);
    out.Start();
    const uint8_t bof[] = {0, 0, 2, 0, 4, 4};
    out.Write(bof, sizeof bof);
    out.Write(std::vector<uint8_t>(64, 0));
    ASSERT_TRUE(out.Finish());
  }
  packed_head->resize(packed_head->size() - 8);  // no end code: the hole goes on from here
  dir.Sparse("hole.qsf", plain_head, kSize);
  dir.Sparse("packed.qsf", std::string(packed_head->begin(), packed_head->end()), kSize);
  ASSERT_EQ(stdfs::file_size(dir.Host("hole.qsf")), static_cast<uintmax_t>(kSize));

  struct Case {
    const char* name;
    int16_t compatible;
  };
  for (const Case& c : {Case{"D:\\HOLE.QSF", 0}, Case{"D:\\PACKED.QSF", -1}}) {
    run.settings.SetWord(program::settings_offset::kCompatibleFiles, c.compatible);
    EXPECT_EQ(run.Get(c.name), -1) << c.name;
    EXPECT_EQ(run.TakeMessages(), V{"E26:" + std::string(c.name)});
    LinkFiles links(dir.Files(), run.opener, run.messages, run.settings,
                    [&](std::string_view text, CellBlock& block) {
                      return run.sheet.ParseAddress(text, block);
                    });
    EXPECT_EQ(links.TypedLinkValue({c.name, "A1"}).value.kind, LoadValue::Kind::kErr) << c.name;
    EXPECT_EQ(run.TakeMessages(), V{"E26:" + std::string(c.name)});
  }
}

}  // namespace
}  // namespace sheetrun::files
