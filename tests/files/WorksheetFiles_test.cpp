// Save, Get, Combine and Erase with their files: the safe save beside the old file, Backup,
// reservations between two runs, and the messages of each failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/FileRun.h"
#include "host/memory/MemoryHost.h"
#include "program/CodecFile.h"

namespace sheetrun::files {
namespace {

using testing::FileRun;
using V = std::vector<std::string>;

// Drives whole file commands through FileRun objects that share one in-memory file system, so two
// of them act like two programs competing for the same file. SetUp puts 11 in A1, and later saves
// use other numbers, so the number read back tells which save a file holds. TakeMessages hands
// over what was reported since the last call, so a test that skips it sees older messages in its
// next comparison. The read-error test builds its own host for each case, since an injected fault
// and open handles would otherwise carry over.
class WorksheetFilesTest : public ::testing::Test {
 protected:
  host::MemoryHost host;
  host::MemoryFileSystem& fs = host.Files();
  FileRun run{fs};

  void SetUp() override { run.sheet.Number(1, 1, 11); }

  // Comparing the whole listing, not just asking for one name, also catches a temporary file left
  // behind by a save.
  std::vector<std::string> Listing() {
    std::vector<host::DirectoryEntry> entries;
    fs.FindFiles("C:\\*.*", 0, entries);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
  }
  // Reads A1 with a fresh run, so the sheet under test stays untouched, and with a Combine, which
  // returns 1 on success and works while another run holds the file. A failed load and a missing
  // cell both give -1, so no test may store -1 in A1.
  double LoadedA1(const std::string& name) {
    FileRun reader(fs);
    if (reader.files.Retrieve(name, LoadRequest{true, CombineMode::kCopy, 1, 1, {}}) != 1)
      return -1;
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
  // The one open handle goes with the reservation; the save itself has closed its own.
  EXPECT_EQ(fs.OpenCount("C:\\BUDGET.QSF"), 1);

  FileRun other(fs);
  // Q143 is answered yes unless answer_yes is cleared, so this Get goes on and returns 0.
  EXPECT_EQ(other.Get("C:\\BUDGET.QSF"), 0);  // loaded without the reservation
  EXPECT_EQ(other.TakeMessages(), (V{"B", "Q143"}));
  EXPECT_FALSE(other.reservation.Held());
  EXPECT_EQ(other.data_file, "C:\\BUDGET.QSF");
  EXPECT_EQ(other.sheet.At(1, 1)->number, 11);
  EXPECT_EQ(other.change.state, 99);
  // Having the file as data_file gives no right to it: the first run's reservation still blocks
  // this one.
  EXPECT_EQ(other.reservation.ReserveFile("C:\\BUDGET.QSF"), Reservation::Reserve::kDenied);

  // It cannot save over the file while the first run holds it.
  other.sheet.Number(1, 1, 22);
  other.Answer(ExistingChoice::kReplace);
  EXPECT_FALSE(other.Save("C:\\BUDGET.QSF"));
  EXPECT_EQ(other.TakeMessages(), V{"M51"});
  // Same target and same answer as before, but now BUDGET.QSF is not this run's data file, so the
  // refusal changes from M51 (own data file without its reservation) to M63 (file in use
  // elsewhere).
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
  // The order matters: the name must match again and the reservation must be taken before Save, or
  // the save is refused with M51 as above.
  other.data_file = "C:\\BUDGET.QSF";
  EXPECT_EQ(other.reservation.ReserveFile("C:\\BUDGET.QSF"), Reservation::Reserve::kReserved);
  other.Answer(ExistingChoice::kReplace);
  EXPECT_TRUE(other.Save("C:\\BUDGET.QSF"));
  EXPECT_EQ(LoadedA1("C:\\BUDGET.QSF"), 22);
  EXPECT_TRUE(other.reservation.Held());
  // The reservation has to survive the replacement of the file. If it stayed with the old copy,
  // the first run could take the new one here.
  EXPECT_EQ(run.reservation.ReserveFile("C:\\BUDGET.QSF"), Reservation::Reserve::kDenied);
}

TEST_F(WorksheetFilesTest, TheReadOnlySwitchLoadsWithoutAsking) {
  ASSERT_TRUE(run.Save("C:\\A.QSF"));
  FileRun other(fs);
  other.settings.SetFlag(program::settings_offset::kReadOnlyWithoutAsking, true);
  EXPECT_EQ(other.Get("C:\\A.QSF"), 0);
  EXPECT_EQ(other.TakeMessages(), V{});
  FileRun refusing(fs);
  refusing.messages.answer_yes = false;
  // A refused question ends the Get with -1 before a cell is stored; this run started with no
  // cells, so an empty sheet proves it.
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
  // The Backup answer still stands from the save before. The file holding 12 becomes the backup
  // and replaces the one holding 11.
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
  // In plain form one label takes 42 bytes: 4 of record head, 5 of cell head, the prefix, 31
  // characters and the NUL. 3000 of them need 126000 bytes, far above the 4096 left free below.
  for (int i = 0; i < 3000; ++i) run.sheet.Label(2, i + 1, "a longer label to fill the disk");
  run.Answer(ExistingChoice::kReplace);
  fs.SetFreeSpace(3, 4096, 1 << 20);
  EXPECT_FALSE(run.Save("C:\\A.QSF"));
  ASSERT_EQ(run.TakeMessages().size(), 1u);
  EXPECT_EQ(LoadedA1("C:\\A.QSF"), 11);
  EXPECT_EQ(Listing(), V{"A.QSF"});
  EXPECT_TRUE(run.reservation.Held());
  EXPECT_EQ(run.data_file, "C:\\A.QSF");

  // With plenty of room again, the next failure can come only from the injected write fault, not
  // from a full disk.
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
  // With false as its second argument the save does not adopt the file: data_file still names
  // A.QSF and PART.QSF is left closed.
  ASSERT_TRUE(run.files.SaveFile("C:\\PART.QSF", false, {3, 4, 5, 6}, SaveMode::kInput));
  EXPECT_EQ(run.data_file, "C:\\A.QSF");
  EXPECT_EQ(fs.OpenCount("C:\\PART.QSF"), 0);
  // FIVE is C4 in the sheet but the first cell of the saved block. The named Combine moves it to
  // column 2, row 2, so the 5 must turn up in B2.
  LoadRequest named{true, CombineMode::kCopy, 2, 2, "FIVE"};
  EXPECT_EQ(run.files.Retrieve("C:\\PART.QSF", named), 1);
  EXPECT_EQ(run.sheet.At(2, 2)->number, 5);
}

TEST_F(WorksheetFilesTest, RetrieveFailures) {
  EXPECT_EQ(run.Get("C:\\NONE.QSF"), -1);
  EXPECT_EQ(run.TakeMessages(), V{"E35:C:\\NONE.QSF"});

  run.settings.SetWord(program::settings_offset::kCompatibleFiles, -1);
  ASSERT_TRUE(run.Save("C:\\P.QSF"));  // packed
  ASSERT_TRUE(run.Save("C:\\P.WK1"));  // plain, by its name
  // Reading follows the setting too: with 0 a plain file is expected, so the packed P.QSF is
  // refused with E40 while P.WK1 loads.
  run.settings.SetWord(program::settings_offset::kCompatibleFiles, 0);
  EXPECT_EQ(run.Get("C:\\P.QSF"), -1);
  EXPECT_EQ(run.TakeMessages(), V{"E40:C:\\P.QSF"});
  EXPECT_EQ(run.Get("C:\\P.WK1"), 0);

  // The head of an integer record (type 13, length 7) where a BOF must stand. The explicit length
  // 4 is needed because the bytes contain NULs, which would end a C string after the first byte.
  fs.AddFile("C:\\JUNK.QSF", std::string("\x0d\x00\x07\x00", 4));
  EXPECT_EQ(run.Get("C:\\JUNK.QSF"), -1);
  EXPECT_EQ(run.TakeMessages(), V{"E26:C:\\JUNK.QSF"});
  EXPECT_EQ(run.data_file, "C:\\P.WK1");

  LoadRequest named{true, CombineMode::kCopy, 1, 1, "NOPE"};
  EXPECT_EQ(run.files.Retrieve("C:\\P.WK1", named), -1);
  EXPECT_EQ(run.TakeMessages(), V{"M245:NOPE"});
}

// A character device or a pipe may never end: Get (and so the start-up load) and Combine refuse
// it with the file-error text, without the read-only question, and the data file stays.
TEST_F(WorksheetFilesTest, RetrieveRefusesADevice) {
  ASSERT_TRUE(run.Save("C:\\BUDGET.QSF"));
  ASSERT_TRUE(fs.AddDevice("C:\\ZERO.QSF"));
  // Emptied so that the check for no cells below shows that nothing was read from the device.
  run.sheet.cells.clear();
  EXPECT_EQ(run.Get("C:\\ZERO.QSF"), -1);
  EXPECT_EQ(run.TakeMessages(), V{"E33:C:\\ZERO.QSF"});
  EXPECT_EQ(run.files.Retrieve("C:\\ZERO.QSF", LoadRequest{true, CombineMode::kCopy, 1, 1, {}}),
            -1);
  EXPECT_EQ(run.TakeMessages(), V{"E33:C:\\ZERO.QSF"});
  EXPECT_EQ(run.data_file, "C:\\BUDGET.QSF");
  EXPECT_TRUE(run.sheet.cells.empty());
  EXPECT_EQ(fs.OpenCount("C:\\ZERO.QSF"), 0);
  // One this run may not write: the update open is refused, and still no question is asked.
  ASSERT_TRUE(fs.AddDevice("C:\\RO.QSF"));
  ASSERT_TRUE(fs.SetAttributes("C:\\RO.QSF", host::kReadOnly));
  EXPECT_EQ(run.Get("C:\\RO.QSF"), -1);
  EXPECT_EQ(run.TakeMessages(), V{"E33:C:\\RO.QSF"});
  EXPECT_EQ(fs.OpenCount("C:\\RO.QSF"), 0);
}

// A device that fails while the file is read: at the first read, or after the first buffer of a
// file several buffers long. Either way the retrieve fails with the one file-error text; what was
// read stays in the worksheet, and a Get leaves the data file and its reservation as they were.
TEST(WorksheetFilesReadError, FailsTheRetrieveAndKeepsWhatWasRead) {
  struct Case {
    const char* name;
    bool combine;
    bool packed;
    int good_reads;  // reads that work before the failing one
  };
  const Case cases[] = {
      {"Get, first read", false, false, 0},         {"Get, part way", false, false, 1},
      {"Get, packed, part way", false, true, 1},    {"Combine, first read", true, false, 0},
      {"Combine, packed, part way", true, true, 1},
  };
  // The fractional values go as NUMBER records of 17 bytes (4 + 5 + 8), so 600 cells make about
  // 10200 bytes in plain form.
  constexpr int kRows = 200, kColumns = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::MemoryHost host;
    host::MemoryFileSystem& fs = host.Files();
    const int16_t compatible = c.packed ? -1 : 0;
    {
      FileRun writer(fs);
      writer.settings.SetWord(program::settings_offset::kCompatibleFiles, compatible);
      for (int column = 1; column <= kColumns; ++column)
        for (int row = 1; row <= kRows; ++row)
          writer.sheet.Number(column, row, row * 3.14159 + column / 7.0);
      ASSERT_TRUE(writer.files.SaveFile("C:\\BIG.QSF", false, writer.Whole(), SaveMode::kInput));
    }
    // With more than two buffers of data, one good read still leaves a later read to fail, in the
    // packed form as well.
    ASSERT_GT(fs.FileText("C:\\BIG.QSF")->size(), 2u * program::CodecFile::kBufferSize);

    FileRun run(fs);
    run.settings.SetWord(program::settings_offset::kCompatibleFiles, compatible);
    run.sheet.Number(10, 10, 5);
    ASSERT_TRUE(run.Save("C:\\OLD.QSF"));
    // The save left its own cells and change state behind; both are cleared so that what the
    // failed retrieve does to them can be seen.
    run.sheet.cells.clear();
    run.change.state = 0;
    LoadRequest combine;
    combine.combine = true;
    auto retrieve = [&] {
      return c.combine ? run.files.Retrieve("C:\\BIG.QSF", combine) : run.Get("C:\\BIG.QSF");
    };

    // One fault, after good_reads successful reads. It is used up by the first retrieve, which is
    // why the second one below works without a reset.
    fs.FailNext(host::MemoryOperation::kRead, host::CriticalCode::kReadFault, 1, c.good_reads);
    EXPECT_EQ(retrieve(), -1);
    EXPECT_EQ(run.TakeMessages(),
              V{"F:" + std::string(start::FileErrors::TextOf(
                           host::CriticalToDosError(host::CriticalCode::kReadFault)))});
    EXPECT_EQ(run.data_file, "C:\\OLD.QSF");
    EXPECT_TRUE(run.reservation.Held());
    EXPECT_EQ(fs.OpenCount("C:\\BIG.QSF"), 0);
    EXPECT_EQ(fs.OpenCount("C:\\OLD.QSF"), 1);
    // Protection is off while cells are stored, so the failing path must put it back as well.
    EXPECT_EQ(run.sheet.protection, 1);
    // A failure before the first cell leaves the change state at 0. Once cells were stored it is
    // 99, the same as after a complete load.
    if (c.good_reads == 0) {
      EXPECT_TRUE(run.sheet.cells.empty());
      EXPECT_EQ(run.change.state, 0);
    } else {
      ASSERT_NE(run.sheet.At(1, 1), nullptr);
      EXPECT_DOUBLE_EQ(run.sheet.At(1, 1)->number, 3.14159 + 1 / 7.0);
      EXPECT_LT(run.sheet.cells.size(), static_cast<size_t>(kRows * kColumns));
      EXPECT_EQ(run.change.state, 99);
    }

    // The device works again: the same file loads whole.
    EXPECT_EQ(retrieve(), c.combine ? 1 : 0);
    EXPECT_EQ(run.TakeMessages(), V{});
    // The retry writes over the partly loaded cells at the same positions, so the count is exactly
    // 600.
    EXPECT_EQ(run.sheet.cells.size(), static_cast<size_t>(kRows * kColumns));
    EXPECT_EQ(run.data_file, c.combine ? "C:\\OLD.QSF" : "C:\\BIG.QSF");
  }
}

TEST_F(WorksheetFilesTest, EraseNeedsTheReservationOfTheDataFile) {
  ASSERT_TRUE(run.Save("C:\\A.QSF"));
  run.reservation.Release();
  EXPECT_FALSE(run.files.EraseFile("C:\\A.QSF"));
  EXPECT_EQ(run.TakeMessages(), V{"M51"});
  ASSERT_EQ(run.reservation.ReserveFile("C:\\A.QSF"), Reservation::Reserve::kReserved);
  // Erasing the data file also gives up its reservation, as the next check shows.
  EXPECT_TRUE(run.files.EraseFile("C:\\A.QSF"));
  EXPECT_FALSE(run.reservation.Held());
  EXPECT_EQ(Listing(), V{});
  fs.AddFile("C:\\OTHER.PRN", "x");
  // This is not the data file, so no reservation is needed to erase it.
  EXPECT_TRUE(run.files.EraseFile("C:\\OTHER.PRN"));
}

}  // namespace
}  // namespace sheetrun::files
