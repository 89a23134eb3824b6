// Save, Get, Combine and Erase with their files: the safe save beside the old file, Backup,
// reservations between two runs, and the messages of each failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/FileRun.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::files {
namespace {

using testing::FileRun;
using V = std::vector<std::string>;

class WorksheetFilesTest : public ::testing::Test {
 protected:
  host::MemoryHost host;
  host::MemoryFileSystem& fs = host.Files();
  FileRun run{fs};

  void SetUp() override { run.sheet.Number(1, 1, 11); }

  std::vector<std::string> Listing() {
    std::vector<host::DirectoryEntry> entries;
    fs.FindFiles("C:\\*.*", 0, entries);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
  }
  double LoadedA1(const std::string& name) {
    FileRun reader(fs);
    if (reader.files.Retrieve(name, LoadRequest{true}) != 1) return -1;
    const testing::MemoryCell* c = reader.sheet.At(1, 1);
    return c ? c->number : -1;
  }
};

TEST_F(WorksheetFilesTest, SaveWritesTheFileHoldsItAndGetReadsItBack) {
  ASSERT_TRUE(run.Save("C:\\BUDGET.QSF"));
  EXPECT_EQ(run.data_file, "C:\\BUDGET.QSF");
  EXPECT_TRUE(run.reservation.Held());
  EXPECT_EQ(run.change.state, 98);
  EXPECT_EQ(Listing(), V{"BUDGET.QSF"});  // nothing left beside it
  EXPECT_EQ(fs.OpenCount("C:\\BUDGET.QSF"), 1);

  FileRun other(fs);
  EXPECT_EQ(other.Get("C:\\BUDGET.QSF"), 0);  // loaded without the reservation
  EXPECT_EQ(other.TakeMessages(), (V{"B", "Q143"}));
  EXPECT_FALSE(other.reservation.Held());
  EXPECT_EQ(other.data_file, "C:\\BUDGET.QSF");
  EXPECT_EQ(other.sheet.At(1, 1)->number, 11);
  EXPECT_EQ(other.change.state, 99);
  EXPECT_EQ(other.reservation.ReserveFile("C:\\BUDGET.QSF"), Reservation::Reserve::kDenied);

  // It cannot save over the file while the first run holds it.
  other.sheet.Number(1, 1, 22);
  other.Answer(ExistingChoice::kReplace);
  EXPECT_FALSE(other.Save("C:\\BUDGET.QSF"));
  EXPECT_EQ(other.TakeMessages(), V{"M51"});
  other.data_file = "C:\\ELSE.QSF";
  EXPECT_FALSE(other.Save("C:\\BUDGET.QSF"));
  EXPECT_EQ(other.TakeMessages(), V{"M63"});
  other.Answer(ExistingChoice::kBackup);
  EXPECT_FALSE(other.Save("C:\\BUDGET.QSF"));
  EXPECT_EQ(other.TakeMessages(), V{"M63"});
  EXPECT_FALSE(other.files.EraseFile("C:\\BUDGET.QSF"));
  EXPECT_EQ(other.TakeMessages(), V{"M63"});
  EXPECT_EQ(LoadedA1("C:\\BUDGET.QSF"), 11);

  // Once the first run lets go, the second may take it and save.
  run.reservation.Release();
  other.data_file = "C:\\BUDGET.QSF";
  EXPECT_EQ(other.reservation.ReserveFile("C:\\BUDGET.QSF"), Reservation::Reserve::kReserved);
  other.Answer(ExistingChoice::kReplace);
  EXPECT_TRUE(other.Save("C:\\BUDGET.QSF"));
  EXPECT_EQ(LoadedA1("C:\\BUDGET.QSF"), 22);
  EXPECT_TRUE(other.reservation.Held());
  EXPECT_EQ(run.reservation.ReserveFile("C:\\BUDGET.QSF"), Reservation::Reserve::kDenied);
}

TEST_F(WorksheetFilesTest, TheReadOnlySwitchLoadsWithoutAsking) {
  ASSERT_TRUE(run.Save("C:\\A.QSF"));
  FileRun other(fs);
  other.settings.SetFlag(start::settings_offset::kReadOnlyWithoutAsking, true);
  EXPECT_EQ(other.Get("C:\\A.QSF"), 0);
  EXPECT_EQ(other.TakeMessages(), V{});
  FileRun refusing(fs);
  refusing.messages.answer_yes = false;
  EXPECT_EQ(refusing.Get("C:\\A.QSF"), -1);
  EXPECT_EQ(refusing.TakeMessages(), (V{"B", "Q143"}));
  EXPECT_TRUE(refusing.sheet.cells.empty());
}

TEST_F(WorksheetFilesTest, ExistingFileChoices) {
  ASSERT_TRUE(run.Save("C:\\A.QSF"));
  run.sheet.Number(1, 1, 12);
  run.Answer(ExistingChoice::kCancel);
  EXPECT_FALSE(run.Save("C:\\A.QSF"));
  EXPECT_EQ(LoadedA1("C:\\A.QSF"), 11);

  run.Answer(ExistingChoice::kBackup);
  EXPECT_TRUE(run.Save("C:\\A.QSF"));
  EXPECT_EQ(LoadedA1("C:\\A.QSF"), 12);
  EXPECT_EQ(LoadedA1("C:\\A.BAK"), 11);
  EXPECT_TRUE(run.reservation.Held());  // on the new file

  run.sheet.Number(1, 1, 13);
  EXPECT_TRUE(run.Save("C:\\A.QSF"));  // over the existing backup
  EXPECT_EQ(LoadedA1("C:\\A.BAK"), 12);
  EXPECT_EQ(LoadedA1("C:\\A.QSF"), 13);

  run.Answer(ExistingChoice::kReplace);
  run.sheet.Number(1, 1, 14);
  EXPECT_TRUE(run.Save("C:\\A.QSF"));
  EXPECT_EQ(LoadedA1("C:\\A.QSF"), 14);
  EXPECT_EQ(Listing(), (V{"A.BAK", "A.QSF"}));
  EXPECT_EQ(run.TakeMessages(), V{});
}

TEST_F(WorksheetFilesTest, AFailedWriteLeavesTheOldFileAndTheReservation) {
  ASSERT_TRUE(run.Save("C:\\A.QSF"));
  for (int i = 0; i < 3000; ++i) run.sheet.Label(2, i + 1, "a longer label to fill the disk");
  run.Answer(ExistingChoice::kReplace);
  fs.SetFreeSpace(3, 4096, 1 << 20);
  EXPECT_FALSE(run.Save("C:\\A.QSF"));
  ASSERT_EQ(run.TakeMessages().size(), 1u);
  EXPECT_EQ(LoadedA1("C:\\A.QSF"), 11);
  EXPECT_EQ(Listing(), V{"A.QSF"});
  EXPECT_TRUE(run.reservation.Held());
  EXPECT_EQ(run.data_file, "C:\\A.QSF");

  fs.SetFreeSpace(3, 16 << 20, 32 << 20);
  fs.FailNext(host::MemoryOperation::kWrite, host::CriticalCode::kWriteFault);
  EXPECT_FALSE(run.Save("C:\\A.QSF"));
  EXPECT_EQ(LoadedA1("C:\\A.QSF"), 11);
  EXPECT_EQ(Listing(), V{"A.QSF"});
}

TEST_F(WorksheetFilesTest, XtractWritesABlockAndKeepsTheDataFile) {
  ASSERT_TRUE(run.Save("C:\\A.QSF"));
  run.sheet.Number(3, 4, 5);
  run.sheet.names = {{"FIVE", {3, 4, 3, 4}}};
  ASSERT_TRUE(run.files.SaveFile("C:\\PART.QSF", false, {3, 4, 5, 6}, SaveMode::kInput));
  EXPECT_EQ(run.data_file, "C:\\A.QSF");
  EXPECT_EQ(fs.OpenCount("C:\\PART.QSF"), 0);
  LoadRequest named{true, CombineMode::kCopy, 2, 2, "FIVE"};
  EXPECT_EQ(run.files.Retrieve("C:\\PART.QSF", named), 1);
  EXPECT_EQ(run.sheet.At(2, 2)->number, 5);
}

TEST_F(WorksheetFilesTest, RetrieveFailures) {
  EXPECT_EQ(run.Get("C:\\NONE.QSF"), -1);
  EXPECT_EQ(run.TakeMessages(), V{"E35:C:\\NONE.QSF"});

  run.settings.SetWord(start::settings_offset::kCompatibleFiles, -1);
  ASSERT_TRUE(run.Save("C:\\P.QSF"));  // packed
  ASSERT_TRUE(run.Save("C:\\P.WK1"));  // plain, by its name
  run.settings.SetWord(start::settings_offset::kCompatibleFiles, 0);
  EXPECT_EQ(run.Get("C:\\P.QSF"), -1);
  EXPECT_EQ(run.TakeMessages(), V{"E40:C:\\P.QSF"});
  EXPECT_EQ(run.Get("C:\\P.WK1"), 0);

  fs.AddFile("C:\\JUNK.QSF", std::string("\x0d\x00\x07\x00", 4));
  EXPECT_EQ(run.Get("C:\\JUNK.QSF"), -1);
  EXPECT_EQ(run.TakeMessages(), V{"E26:C:\\JUNK.QSF"});
  EXPECT_EQ(run.data_file, "C:\\P.WK1");

  LoadRequest named{true, CombineMode::kCopy, 1, 1, "NOPE"};
  EXPECT_EQ(run.files.Retrieve("C:\\P.WK1", named), -1);
  EXPECT_EQ(run.TakeMessages(), V{"M245:NOPE"});
}

TEST_F(WorksheetFilesTest, EraseNeedsTheReservationOfTheDataFile) {
  ASSERT_TRUE(run.Save("C:\\A.QSF"));
  run.reservation.Release();
  EXPECT_FALSE(run.files.EraseFile("C:\\A.QSF"));
  EXPECT_EQ(run.TakeMessages(), V{"M51"});
  ASSERT_EQ(run.reservation.ReserveFile("C:\\A.QSF"), Reservation::Reserve::kReserved);
  EXPECT_TRUE(run.files.EraseFile("C:\\A.QSF"));
  EXPECT_FALSE(run.reservation.Held());
  EXPECT_EQ(Listing(), V{});
  fs.AddFile("C:\\OTHER.PRN", "x");
  EXPECT_TRUE(run.files.EraseFile("C:\\OTHER.PRN"));
}

}  // namespace
}  // namespace sheetrun::files
