#include "cells/VirtualMemory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cells/CellStore.h"
#include "cells/StoreHarness.h"
#include "host/linux/LinuxFileSystem.h"

namespace sheetrun::cells {
namespace {

using testing::Number;
using testing::StoreHarness;

constexpr int kPage = 16;  // kilobytes

// Cells numbered by their row across `pages` cell pages of column 1.
void FillPages(StoreHarness& h, int pages) {
  std::vector<CellRecord> cells;
  for (int row = 1; row <= pages * kRecordsPerPage; ++row) cells.push_back(Number(row, row * 0.5));
  h.AppendColumn(1, cells);
}

void ExpectAllCells(StoreHarness& h, int pages) {
  for (int row = 1; row <= pages * kRecordsPerPage; row += 97) {
    ASSERT_TRUE(h.store.FindCell(1, row)) << row;
    ASSERT_EQ(h.store.FoundRecord().Number(), row * 0.5) << row;
  }
}

TEST(VirtualMemoryTest, PagesGoToConventionalThenExpandedThenDiskAndSurviveEviction) {
  // Five conventional pages and three expanded ones: the data pages (the first chunk page and
  // the first result page) take expanded memory first.
  StoreHarness h({5 * kPage, 3 * kPage}, 64);
  VirtualMemory& vm = h.store.Memory();
  EXPECT_EQ(vm.PagesIn(page_flags::kExpanded), 2);
  EXPECT_EQ(vm.PagesIn(page_flags::kConventional), 1);
  FillPages(h, 12);
  // Cell pages 0-4 were conventional and became the disk buffers; page 5 is expanded.
  EXPECT_EQ(vm.Slot(5).flags & page_flags::kTierMask, page_flags::kExpanded);
  EXPECT_EQ(vm.PagesIn(page_flags::kConventional), 0);
  EXPECT_EQ(vm.DiskBufferCount(), 5);
  EXPECT_EQ(vm.PagesIn(page_flags::kDisk), 5 + 7);
  EXPECT_EQ(vm.DiskFilePath(), "C:\\VM.TMP");
  ExpectAllCells(h, 12);
  ExpectAllCells(h, 12);  // and again, with every buffer reused meanwhile

  // An evicted page's bytes are in its slot of the file.
  const auto file = h.files.FileText("C:\\VM.TMP");
  ASSERT_TRUE(file.has_value());
  const PageSlot& slot = vm.Slot(11);
  ASSERT_EQ(slot.flags & page_flags::kTierMask, page_flags::kDisk);
  const int32_t first = 11 * kRecordsPerPage;
  h.store.FindCell(1, first + 1);
  const auto reread = h.files.FileText("C:\\VM.TMP");
  const CellRecord stored =
      CellRecord::Load(reinterpret_cast<const uint8_t*>(reread->data()) + slot.location * 16384);
  EXPECT_EQ(stored.row, first + 1);
  EXPECT_EQ(stored.Number(), (first + 1) * 0.5);

  h.store.Memory().StopVirtualMemory();
  EXPECT_FALSE(h.files.Exists("C:\\VM.TMP"));
}

TEST(VirtualMemoryTest, WithoutExpandedMemoryPagesGoStraightToDisk) {
  StoreHarness h({6 * kPage, 64 * kPage}, 0);
  FillPages(h, 8);
  EXPECT_EQ(h.store.Memory().PagesIn(page_flags::kExpanded), 0);
  EXPECT_EQ(h.store.Memory().UsableEmsPages(), 0);
  EXPECT_GT(h.store.Memory().PagesIn(page_flags::kDisk), 0);
  ExpectAllCells(h, 8);
}

TEST(VirtualMemoryTest, ThreeConventionalPagesAreNotEnoughBuffers) {
  StoreHarness h({3 * kPage, 0}, 0);
  EXPECT_THROW(h.store.EnsureCellPages(1), StoreFatalError);
  EXPECT_EQ(h.reporter.ended, (std::vector<int>{21}));
  EXPECT_EQ(h.reporter.last_text, "Not enough buffers for virtual memory");
}

TEST(VirtualMemoryTest, APageOnlyReadIsNeverWrittenBack) {
  StoreHarness h({4 * kPage, 0}, 0);
  FillPages(h, 10);
  VirtualMemory& vm = h.store.Memory();
  auto file_byte = [&](int slot, int offset) {
    return static_cast<uint8_t>(
        (*h.files.FileText("C:\\VM.TMP"))[vm.Slot(slot).location * 16384 + offset]);
  };
  auto evict_all = [&] {
    for (int page = 0; page < 10; ++page) vm.AccessPageForReading(page);
  };
  evict_all();
  // Read page 3, scribble on the buffer behind the store's back: the bytes must not reach the
  // file, since the page was only read.
  uint8_t* bytes = const_cast<uint8_t*>(vm.AccessPageForReading(3));
  const uint8_t before = bytes[100];
  bytes[100] = static_cast<uint8_t>(before ^ 0xFF);
  evict_all();
  evict_all();
  EXPECT_EQ(file_byte(3, 100), before);
  // Through AccessPage the page counts as modified and is written back.
  vm.AccessPage(3)[100] = 0x5A;
  evict_all();
  evict_all();
  EXPECT_EQ(file_byte(3, 100), 0x5A);
  // In read-only mode even AccessPage keeps a freshly read page clean.
  {
    ReadOnlySection reading(vm);
    vm.AccessPage(4)[100] = 0x11;
  }
  const uint8_t kept = file_byte(4, 100);
  evict_all();
  evict_all();
  EXPECT_EQ(file_byte(4, 100), kept);
}

TEST(VirtualMemoryTest, AFailedWriteBackIsADiskErrorAndThePageStays) {
  StoreHarness h({4 * kPage, 0}, 0);
  FillPages(h, 8);
  VirtualMemory& vm = h.store.Memory();
  for (int page = 0; page < 8; ++page) vm.AccessPage(page);  // every buffer modified
  std::vector<int> buffered;
  for (int page = 0; page < 8; ++page) {
    if (vm.Slot(page).holder >= 0) buffered.push_back(page);
  }
  ASSERT_FALSE(vm.Slot(0).holder >= 0);
  h.files.FailNext(host::MemoryOperation::kWrite, host::CriticalCode::kWriteFault);
  EXPECT_THROW(vm.AccessPage(0), StoreFatalError);
  EXPECT_EQ(h.reporter.ended, (std::vector<int>{30}));
  // Every page still sits in its buffer with its bytes.
  for (int page : buffered) EXPECT_GE(vm.Slot(page).holder, 0) << page;
}

TEST(VirtualMemoryTest, TheWindowOfTheCurrentCellIsNeverReused) {
  // No conventional memory: every page is expanded.
  StoreHarness h({0, 16 * kPage}, 16);
  FillPages(h, 6);
  VirtualMemory& vm = h.store.Memory();
  ASSERT_EQ(vm.Slot(0).flags & page_flags::kTierMask, page_flags::kExpanded);
  // Pages 1, 2 and 3 locked in three windows; the current cell in the fourth (page 4).
  for (int page : {1, 2, 3}) {
    vm.AccessPage(page);
    vm.Lock(page);
  }
  ASSERT_TRUE(h.store.FindCell(1, 4 * kRecordsPerPage + 1));
  const uint8_t* current = h.store.Found().pointer;
  EXPECT_THROW(vm.AccessPage(5), StoreFatalError);
  EXPECT_EQ(h.reporter.ended, (std::vector<int>{2}));
  EXPECT_EQ(h.reporter.last_text, "All EMS buffers are locked");
  // With one lock gone the page takes that window, and the current cell's page stays mapped.
  vm.Unlock(2);
  vm.AccessPage(5);
  EXPECT_EQ(vm.Slot(2).holder, -1);
  EXPECT_EQ(vm.Slot(4).address, current - h.store.Found().offset);
  EXPECT_EQ(h.store.FoundRecord().row, 4 * kRecordsPerPage + 1);
}

TEST(VirtualMemoryTest, ReleasedDataPagesAreAllKeptForReuse) {
  StoreHarness h;
  VirtualMemory& vm = h.store.Memory();
  std::vector<int> slots;
  for (int i = 0; i < 12; ++i) slots.push_back(vm.AllocateDataPage());
  for (int slot : slots) vm.ReleaseDataPage(slot);
  EXPECT_EQ(vm.FreeDataPageCount(), 12);
  const int next = vm.NextDataSlot();
  for (int i = 0; i < 12; ++i) vm.AllocateDataPage();
  EXPECT_EQ(vm.NextDataSlot(), next);
  EXPECT_EQ(vm.FreeDataPageCount(), 0);
}

TEST(VirtualMemoryTest, OutOfMemoryRunsTheRescueAndChangesNothing) {
  StoreHarness h({6 * kPage, 0}, 0, "D:\\NOWHERE\\");
  h.files.SetWriteProtected(3, true);  // "VM.TMP" cannot be made in the current directory
  FillPages(h, 3);
  const int32_t count = h.store.RecordCount();
  EXPECT_FALSE(h.store.FillRange(0, 2, 2, 1, 3000));
  EXPECT_EQ(h.reporter.rescues, 1);
  EXPECT_TRUE(h.reporter.ended.empty());
  EXPECT_EQ(h.store.RecordCount(), count);
  EXPECT_TRUE(h.store.Memory().DiskUnusable());
  ExpectAllCells(h, 3);
}

TEST(VirtualMemoryTest, TheDiskFileFallsBackToTheCurrentDirectory) {
  struct Case {
    std::string vm_path;
    std::string expected;
  };
  const Case cases[] = {
      {"C:\\TMP\\", "C:\\TMP\\VM.TMP"},
      {"", "C:\\VM.TMP"},
      {"C:\\" + std::string(31, 'D') + "\\", "C:\\VM.TMP"},  // 34 characters: too long
      {"C:\\MISSING\\", "C:\\VM.TMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vm_path);
    StoreHarness h({4 * kPage, 0}, 0, c.vm_path);
    h.files.AddDirectory("C:\\TMP");
    ASSERT_TRUE(h.store.EnsureCellPages(3));
    EXPECT_EQ(h.store.Memory().DiskFilePath(), c.expected);
  }
}

// The run moves to its data file's directory after start-up and back to its start directory at
// the end; a swap file is removed where it was made, never a file of the same name where the run
// stands when it removes it.
TEST(VirtualMemoryTest, TheSwapFilesAreRemovedWhereTheyWereMadeAfterTheDirectoryChanged) {
  struct Case {
    std::string vm_path;
    std::string made_in;  // the current directory when the files are made
    std::string moved_to;
    std::string disk_file;
    std::string shell_file;
    // What the names would mean in moved_to: a user's files, which must stay.
    std::vector<std::string> others;
  };
  const Case cases[] = {
      {"",
       "C:\\A",
       "C:\\B",
       "C:\\A\\VM.TMP",
       "C:\\A\\SLASHS.TMP",
       {"C:\\B\\VM.TMP", "C:\\B\\SLASHS.TMP"}},
      {"SWAP\\",
       "C:\\A",
       "C:\\B",
       "C:\\A\\SWAP\\VM.TMP",
       "C:\\A\\SWAP\\SLASHS.TMP",
       {"C:\\B\\SWAP\\VM.TMP", "C:\\B\\SWAP\\SLASHS.TMP"}},
      {"\\SWAP\\",
       "C:\\A",
       "D:\\",
       "C:\\SWAP\\VM.TMP",
       "C:\\SWAP\\SLASHS.TMP",
       {"D:\\SWAP\\VM.TMP", "D:\\SWAP\\SLASHS.TMP"}},
      {"D:SWAP\\", "D:\\A", "C:\\B", "D:\\A\\SWAP\\VM.TMP", "D:\\A\\SWAP\\SLASHS.TMP", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vm_path + " made in " + c.made_in);
    StoreHarness h({8 * kPage, 0}, 0, c.vm_path);
    h.files.AddDrive(4);
    for (const char* directory :
         {"C:\\A\\SWAP", "C:\\B\\SWAP", "C:\\SWAP", "D:\\A\\SWAP", "D:\\SWAP"}) {
      ASSERT_TRUE(h.files.AddDirectory(directory));
    }
    auto move_to = [&](const std::string& directory) {
      ASSERT_EQ(h.files.SetCurrentDrive(directory[0] - 'A' + 1), host::DosError::kNone);
      ASSERT_EQ(h.files.ChangeDirectory(directory), host::DosError::kNone);
    };
    move_to(c.made_in);
    FillPages(h, 10);  // starts the disk file
    VirtualMemory& vm = h.store.Memory();
    ASSERT_TRUE(vm.SwapOutForShell());
    EXPECT_EQ(vm.DiskFilePath(), c.disk_file);
    EXPECT_EQ(vm.SwapFilePath(), c.shell_file);

    move_to(c.moved_to);
    for (const std::string& other : c.others) ASSERT_TRUE(h.files.AddFile(other, "the user's"));
    ASSERT_TRUE(vm.SwapInAfterShell());
    EXPECT_FALSE(h.files.Exists(c.shell_file));
    EXPECT_TRUE(h.files.Exists(c.disk_file));
    ExpectAllCells(h, 10);
    vm.StopVirtualMemory();
    EXPECT_FALSE(h.files.Exists(c.disk_file));
    for (const std::string& other : c.others) EXPECT_EQ(h.files.FileText(other), "the user's");
  }
}

TEST(VirtualMemoryTest, ExpandedMemoryComesInHalvingBatches) {
  StoreHarness h({0, 20 * kPage}, 64);
  VirtualMemory& vm = h.store.Memory();
  EXPECT_EQ(vm.UsableEmsPages(), 20);
  ASSERT_TRUE(h.store.EnsureCellPages(17));  // 18 cell pages and 2 data pages
  EXPECT_EQ(vm.PagesIn(page_flags::kExpanded), 20);
  // Batches of 10 and 5 (the rest halved while above 8), then the last 5.
  EXPECT_EQ(h.ems.HandlesInUse(), 3);
}

TEST(VirtualMemoryTest, TheRemnantBlockBecomesASmallChunkPageAndNeverABuffer) {
  // Five 16 KB blocks and 8 KB more.
  StoreHarness h({5 * kPage + 8, 0}, 0);
  ASSERT_TRUE(h.store.EnsureCellPages(4));  // the sixth page finds DOS exhausted
  // Fill the first chunk page: 124 texts of 11 chunks take 1364.
  CellRecord label;
  label.flags = WithKind(0, CellKind::kInlineText);
  std::vector<CellRecord> labels;
  for (int row = 1; row <= 125; ++row) {
    label.row = static_cast<int16_t>(row);
    labels.push_back(label);
  }
  h.AppendColumn(1, labels);
  const std::string text(110, 'x');  // (110 - 5) / 10 + 1 = 11 chunks
  for (int row = 1; row <= 125; ++row) {
    ASSERT_TRUE(h.store.FindCell(1, row));
    ASSERT_TRUE(h.store.StoreCellText(text));
  }
  ASSERT_EQ(h.store.Texts().ChunkPageCount(), 2);
  EXPECT_EQ(h.store.Texts().FreeChunks(1), 8192 / 12 - 1 - 11);
  const PageSlot& remnant = h.store.Memory().Slot(h.store.Texts().ChunkPageSlot(1));
  EXPECT_EQ(remnant.flags & page_flags::kTierMask, page_flags::kConventional);
  ASSERT_TRUE(h.store.FindCell(1, 125));
  EXPECT_EQ(h.Text(), text);
}

TEST(ShellSwapTest, EveryConventionalPageComesBackWithItsBytes) {
  StoreHarness h({8 * kPage, 0}, 0, "C:\\TMP\\");
  h.files.AddDirectory("C:\\TMP");
  h.files.AddFile("C:\\TMP\\SLASHS.TMP", "another run's");
  FillPages(h, 4);
  VirtualMemory& vm = h.store.Memory();
  std::vector<std::vector<uint8_t>> before;
  for (int page = 0; page < 4; ++page) {
    const uint8_t* p = vm.AccessPageForReading(page);
    before.emplace_back(p, p + 16384);
  }
  ASSERT_TRUE(vm.SwapOutForShell());
  EXPECT_EQ(vm.SwapFilePath(), "C:\\TMP\\SLASHS1.TMP");
  EXPECT_EQ(h.files.FileText("C:\\TMP\\SLASHS.TMP"), "another run's");
  // The memory went back to the system meanwhile.
  EXPECT_EQ(vm.Slot(0).address[2], 0);
  ASSERT_TRUE(vm.SwapInAfterShell());
  for (int page = 0; page < 4; ++page) {
    const uint8_t* p = vm.AccessPageForReading(page);
    EXPECT_EQ(std::memcmp(p, before[page].data(), 16384), 0) << page;
  }
  EXPECT_FALSE(h.files.Exists("C:\\TMP\\SLASHS1.TMP"));
  ExpectAllCells(h, 4);
}

TEST(ShellSwapTest, OnLinuxTheSwapFilesArePrivateAndNoLinkIsFollowed) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("sheetrun-vm-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::create_symlink(dir / "elsewhere", dir / "slashs.tmp");
  {
    host::LinuxFileSystem files({{3, dir.string()}});
    host::EmulatedExpandedMemory ems(0);
    testing::RecordingReporter reporter;
    ValueStack stack;
    TextBuilder builder(stack);
    CellStore store(files, ems, reporter, builder, {4 * kPage, 0});
    ASSERT_TRUE(store.StoreInit("C:\\"));
    ASSERT_TRUE(store.EnsureCellPages(6));  // starts the disk file
    ASSERT_TRUE(store.Memory().SwapOutForShell());
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
    for (const char* name : {"vm.tmp", "slashs1.tmp"}) {
      struct stat st {};
      ASSERT_EQ(lstat((dir / name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
      EXPECT_TRUE(S_ISREG(st.st_mode));
    }
    ASSERT_TRUE(store.Memory().SwapInAfterShell());
    EXPECT_FALSE(fs::exists(dir / "slashs1.tmp"));
  }
  // Both are gone at the end; the foreign link is left alone.
  EXPECT_FALSE(fs::exists(dir / "vm.tmp"));
  EXPECT_TRUE(fs::is_symlink(dir / "slashs.tmp"));
  fs::remove_all(dir);
}

// Links planted at the names a run tries in turn, in either case, to a file of the user's, to
// nothing and to a directory: each name is stepped over, nothing behind a link is opened, made or
// removed, and the run still gets its swap files under the next free names.
TEST(ShellSwapTest, OnLinuxALinkAtAnySwapNameIsNeverFollowed) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("sheetrun-links-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  { std::ofstream(dir / "target") << "the user's"; }
  fs::create_symlink(dir / "target", dir / "vm.tmp");
  fs::create_symlink(dir / "ghost", dir / "VM1.TMP");
  fs::create_directory_symlink(dir / "folder", dir / "vm2.tmp");
  fs::create_symlink(dir / "target", dir / "SLASHS.TMP");
  fs::create_symlink(dir / "ghost", dir / "slashs1.tmp");
  {
    host::LinuxFileSystem files({{3, dir.string()}});
    host::EmulatedExpandedMemory ems(0);
    testing::RecordingReporter reporter;
    ValueStack stack;
    TextBuilder builder(stack);
    CellStore store(files, ems, reporter, builder, {4 * kPage, 0});
    ASSERT_TRUE(store.StoreInit(""));
    ASSERT_TRUE(store.EnsureCellPages(6));
    VirtualMemory& vm = store.Memory();
    EXPECT_EQ(vm.DiskFilePath(), "C:\\VM3.TMP");
    // Every page marked, so that most of them go out to the file and back.
    for (int page = 0; page <= 6; ++page) vm.AccessPage(page)[100] = static_cast<uint8_t>(page + 1);
    ASSERT_TRUE(vm.SwapOutForShell());
    EXPECT_EQ(vm.SwapFilePath(), "C:\\SLASHS2.TMP");
    for (const char* name : {"vm3.tmp", "slashs2.tmp"}) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / name))) << name;
    }
    ASSERT_TRUE(vm.SwapInAfterShell());
    for (int page = 0; page <= 6; ++page) {
      EXPECT_EQ(vm.AccessPageForReading(page)[100], page + 1) << page;
    }
    EXPECT_TRUE(reporter.ended.empty());
  }
  EXPECT_FALSE(fs::exists(dir / "vm3.tmp"));
  EXPECT_FALSE(fs::exists(dir / "slashs2.tmp"));
  EXPECT_FALSE(fs::exists(dir / "ghost"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  std::ifstream target(dir / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "the user's");
  for (const char* name : {"vm.tmp", "VM1.TMP", "vm2.tmp", "SLASHS.TMP", "slashs1.tmp"}) {
    EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sheetrun::cells
