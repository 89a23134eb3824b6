/*
 * Checks how a parameter save rewrites the program section at the end of a program file. The
 * fixture builds that file in memory as 300 filler bytes followed by a sample section, opens it,
 * and hands the saver a source whose snapshot starts out as the stored values. Tests change the
 * snapshot, save, and read the section back from the file bytes. A file system that fails one
 * chosen change shows that an interrupted save leaves the old program readable. One test works in
 * a real directory, because symbolic links and permission bits need one.
 */
#include "start/ParameterSaver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/linux/LinuxFileSystem.h"
#include "host/memory/MemoryClock.h"
#include "host/memory/MemoryFileSystem.h"
#include "program/ByteIo.h"
#include "program/ProgramSectionReader.h"
#include "program/SampleProgram.h"
#include "start/ProgramSaveSwitch.h"

namespace sheetrun::start {
namespace {

using host::DosError;
using program::testing::Bytes;

// Turns calls into lines of text so that tests can compare messages by value. The name follows a
// space even when it is empty, so message 153 without a name reads "msg 153 " with a trailing
// space.
struct RecordedMessages : OvrMessages {
  std::vector<std::string> shown;
  void ShowMessage(int msg_no, std::string_view name) override {
    shown.push_back("msg " + std::to_string(msg_no) + " " + std::string(name));
  }
  void ShowErrorText(int err_no, std::string_view name) override {
    shown.push_back("err " + std::to_string(err_no) + " " + std::string(name));
  }
  void ShowFileError(DosError e) override {
    shown.push_back("file " + std::to_string(static_cast<int>(e)));
  }
  void ShowStatus(int msg_no) override { shown.push_back("status " + std::to_string(msg_no)); }
  void RedrawMessageArea() override {}
};

// A file system whose k-th change (a write, a sync, a rename, a delete, a create, a commit) fails.
class FailingFileSystem : public host::MemoryFileSystem {
 public:
  using MemoryFileSystem::MemoryFileSystem;
  // Zero-based index of the change that fails. At -1 nothing fails, because the counter starts at
  // 0 and only rises.
  int fail_at = -1;
  int changes = 0;
  // Counts the attempt even when it fails, so one change fails per run and the ones after it work
  // again. With fail_at 2 the first two calls return true, the third false, the fourth true.
  bool Change() { return changes++ != fail_at; }

  host::OpenResult Open(std::string_view path, host::DosAccess a, host::DosShare s,
                        host::DosDisposition d) override {
    // Opening an existing file is not counted as a change; every other disposition is, before the
    // real open is tried.
    if (d != host::DosDisposition::kOpenExisting && !Change())
      return {nullptr, DosError::kWriteFault};
    host::OpenResult r = MemoryFileSystem::Open(path, a, s, d);
    // The wrapper takes over the opened file, so that writes, syncs, truncations and commits on it
    // count in the same sequence as renames and deletes. Without it, only calls on the file system
    // itself could fail.
    if (r.file) r.file = std::make_unique<File>(std::move(r.file), *this);
    return r;
  }
  host::OpenResult CreateReplacement(std::string_view target, host::DosShare s) override {
    if (!Change()) return {nullptr, DosError::kWriteFault};
    host::OpenResult r = MemoryFileSystem::CreateReplacement(target, s);
    if (r.file) r.file = std::make_unique<File>(std::move(r.file), *this);
    return r;
  }
  DosError Rename(std::string_view from, std::string_view to) override {
    return Change() ? MemoryFileSystem::Rename(from, to) : DosError::kAccessDenied;
  }
  DosError Delete(std::string_view path) override {
    return Change() ? MemoryFileSystem::Delete(path) : DosError::kAccessDenied;
  }

 private:
  // Passes reads, seeks and locks straight through, and asks the file system first before a call
  // that alters the file. It owns the wrapped file but only refers to the file system, which must
  // outlive it.
  struct File : host::DosFile {
    File(std::unique_ptr<host::DosFile> f, FailingFileSystem& fs) : f(std::move(f)), fs(fs) {}
    std::unique_ptr<host::DosFile> f;
    FailingFileSystem& fs;
    host::IoResult Read(std::span<uint8_t> b) override { return f->Read(b); }
    host::IoResult Write(std::span<const uint8_t> b) override {
      // A failing write reports 0 bytes and never reaches the wrapped file, so its content stays
      // as it was. Partly done writes are not modelled.
      return fs.Change() ? f->Write(b) : host::IoResult{0, DosError::kWriteFault};
    }
    DosError Seek(int64_t o) override { return f->Seek(o); }
    int64_t Tell() const override { return f->Tell(); }
    int64_t Size() const override { return f->Size(); }
    DosError Truncate() override { return fs.Change() ? f->Truncate() : DosError::kWriteFault; }
    DosError Sync() override { return fs.Change() ? f->Sync() : DosError::kWriteFault; }
    DosError Lock(int64_t o, int64_t l) override { return f->Lock(o, l); }
    DosError Unlock(int64_t o, int64_t l) override { return f->Unlock(o, l); }
    DosError Commit() override { return fs.Change() ? f->Commit() : DosError::kWriteFault; }
  };
};

constexpr const char* kPath = "C:\\APP\\BUDGET.OVR";

// Returns a copy of snap, so a test can go on editing snap until the moment it calls the saver.
struct Source : ParameterSource {
  ParameterSnapshot snap;
  ParameterSnapshot TakeSnapshot() override { return snap; }
};

// The members are built in the order they are declared. The program access takes files and
// messages, and the saver takes those and the program access, so this order must be kept.
class ParameterSaverTest : public ::testing::Test {
 protected:
  host::MemoryClock clock;
  FailingFileSystem files{clock};
  RecordedMessages messages;
  ProgramFileAccess program{files, messages};
  ParameterSaver saver{files, program, messages};
  program::ProgramSection original = program::testing::SampleSection();
  Bytes original_bytes;

  void SetUp() override {
    // Drive 3 is C:, the drive that kPath lies on.
    files.SetFreeSpace(3, 1 << 30, 1 << 30);
    program::testing::MemoryStream m;
    Bytes exe(300, 0x4D);
    m.file.Write(exe.data(), exe.size());
    program::WriteProgramSection(m.file, original);
    // The bytes are copied only after this flush, so that nothing still buffered is missing from
    // them.
    m.file.Flush();
    original_bytes = *m.bytes;
    // Only the expected value is changed, after the sample was written with its own text in this
    // slot. Comparing whole sections relies on it.
    original.strings.SetSlot(program::StringSlots::kSkippedSlot, "");  // as it reads back
    files.AddFile(kPath, std::string(original_bytes.begin(), original_bytes.end()));
    ASSERT_TRUE(program.Open(kPath, 0));
  }

  // Formulas and start screen are left unset, and a save then keeps the stored ones; the test that
  // moves formulas sets both. The loaded switch comes from the original settings, as if the
  // program had just been loaded.
  Source SourceWith(std::vector<program::ProgramCell> cells) {
    Source s;
    s.snap.settings = original.settings;
    s.snap.loaded_save_switch =
        original.settings.Word(program::settings_offset::kSaveParametersOff);
    s.snap.state = original.state;
    s.snap.strings = original.strings;
    s.snap.cells = std::move(cells);
    return s;
  }

  Bytes FileBytes() {
    std::string t = files.FileText(kPath).value_or("");
    return Bytes(t.begin(), t.end());
  }

  // Works on a copy of the file bytes, apart from whatever the program access holds open. The
  // stream is put at its end before the section is located, since the trailer with the section
  // length is the last thing in the file.
  program::OvrResult ReadFile(program::ProgramSection& out) {
    program::testing::MemoryStream m(FileBytes());
    m.file.Seek(m.file.Size());
    program::LocatedSection at;
    if (program::OvrResult r = program::LocateSection(m.file, program::SectionKind::kProgram, at);
        !r)
      return r;
    return program::ReadProgramSection(m.file, at, out);
  }
};

TEST_F(ParameterSaverTest, SameContentKeepsSizeAndTrailer) {
  Source s = SourceWith(program::testing::SampleCells());
  ASSERT_TRUE(saver.SaveParameters(s));
  EXPECT_EQ(messages.shown.front(), "status 15");
  EXPECT_EQ(FileBytes().size(), original_bytes.size());
  program::ProgramSection back;
  ASSERT_TRUE(ReadFile(back));
  EXPECT_EQ(back.cells, original.cells);
  EXPECT_EQ(back.texts, original.texts);
  EXPECT_EQ(back.formulas, original.formulas) << "formulas are never rewritten";
  EXPECT_EQ(program.State(), ProgramFileState::kReading) << "reopened for reading";
  std::vector<host::DirectoryEntry> entries;
  // Hidden files are listed too, so a leftover temporary file with that attribute would be
  // counted.
  files.FindFiles("C:\\APP\\*.*", host::kHidden, entries);
  ASSERT_EQ(entries.size(), 1u) << "nothing left beside the program";
}

// One record less makes the new content shorter, yet the file is not cut. The last 8 bytes stay as
// they were, so the section is still found from the end, and the length in the settings has to
// agree with the one in the trailer.
TEST_F(ParameterSaverTest, FewerCellsLeaveTheOldTrailerBehindTheNewEnd) {
  std::vector<program::ProgramCell> cells = program::testing::SampleCells();
  cells.erase(cells.begin() + 1);
  Source s = SourceWith(cells);
  ASSERT_TRUE(saver.SaveParameters(s));
  Bytes now = FileBytes();
  EXPECT_EQ(now.size(), original_bytes.size());
  EXPECT_EQ(Bytes(now.end() - 8, now.end()), Bytes(original_bytes.end() - 8, original_bytes.end()));
  program::ProgramSection back;
  ASSERT_TRUE(ReadFile(back));
  EXPECT_EQ(back.cells.size(), original.cells.size() - 1);
  EXPECT_EQ(back.texts[1].text, "");  // row 3 of column A, now second
  EXPECT_EQ(back.settings.Long(program::settings_offset::kSectionLength),
            program::LoadU32Le(&now[now.size() - 8]));
}

TEST_F(ParameterSaverTest, MoreCellsGrowTheFileAndMoveTheTrailer) {
  std::vector<program::ProgramCell> cells = program::testing::SampleCells();
  // Rows 10 to 399 give 390 records. Row 10 goes in at index 6 and row 399 at index 395, so they
  // stand in row order between the first six sample records and the rest.
  for (int row = 10; row < 400; ++row)
    cells.insert(cells.begin() + 6 + (row - 10),
                 {2, static_cast<int16_t>(row), 0x0600, 0, "label " + std::to_string(row * 7919)});
  Source s = SourceWith(cells);
  s.snap.strings.SetSlot(program::StringSlots::kHeaderLine, "Page #");
  ASSERT_TRUE(saver.SaveParameters(s));
  Bytes now = FileBytes();
  EXPECT_GT(now.size(), original_bytes.size());
  program::ProgramSection back;
  ASSERT_TRUE(ReadFile(back));
  EXPECT_EQ(back.settings.Long(program::settings_offset::kSectionLength),
            program::LoadU32Le(&now[now.size() - 8]));
  // The length counts from the first byte behind the 300 filler bytes to 7 bytes before the end of
  // the file. A stored length of 5000 would go with a file of 5307 bytes.
  EXPECT_EQ(program::LoadU32Le(&now[now.size() - 8]) + 7 + 300, now.size());
  EXPECT_EQ(back.texts.size(), original.texts.size() + 390);
  EXPECT_EQ(back.strings.Slot(program::StringSlots::kHeaderLine), "Page #");
  // The snapshot brought no start screen, so the saver itself must have carried the stored one
  // over to its new place.
  EXPECT_EQ(back.start_screen, original.start_screen);
}

// After rows were inserted or deleted the formula records lie at new rows, so the formulas are
// written again with them; a longer formula stream moves the start screen and the rest behind it.
TEST_F(ParameterSaverTest, MovedFormulasAreWrittenWithTheStartScreenBehindThem) {
  // With no formulas the loop below would change nothing, and the test would pass without testing
  // a move.
  ASSERT_FALSE(original.formulas.empty());
  std::vector<program::StoredFormula> moved = original.formulas;
  for (program::StoredFormula& f : moved) {
    // Each formula grows by 3000 bytes of changing value. For i = 1, 7919 >> 3 is 989, stored as
    // 221; for i = 2 it is 1979, stored as 187.
    for (int i = 0; i < 3000; ++i) f.bytes.push_back(static_cast<uint8_t>(i * 7919 >> 3));
  }
  Source s = SourceWith(program::testing::SampleCells());
  s.snap.formulas = moved;
  s.snap.start_screen = original.start_screen;
  ASSERT_TRUE(saver.SaveParameters(s));
  program::ProgramSection back;
  ASSERT_TRUE(ReadFile(back));
  EXPECT_EQ(back.formulas, moved);
  EXPECT_EQ(back.start_screen, original.start_screen);
  EXPECT_EQ(back.cells, original.cells);
  EXPECT_EQ(back.texts, original.texts);
  EXPECT_GT(FileBytes().size(), original_bytes.size());

  // A save without moved rows leaves the formulas the last one wrote.
  if (!program.IsOpen()) {
    ASSERT_TRUE(program.Open(kPath, 0));
  }
  Source t = SourceWith(program::testing::SampleCells());
  ASSERT_TRUE(saver.SaveParameters(t));
  ASSERT_TRUE(ReadFile(back));
  EXPECT_EQ(back.formulas, moved);
}

// Values that only reflect this run must not reach the file. Display flags that were zero when
// loaded are written as zero again, and the switch goes back to its loaded -1 although it is 0
// now, while the changed interface style is stored.
TEST_F(ParameterSaverTest, DisplayFlagsAndTheSwitchAreSavedAsLoaded) {
  Source s = SourceWith(program::testing::SampleCells());
  s.snap.settings.SetWord(program::settings_offset::kVgaDisplay, -1);  // detected at this start
  s.snap.display_flags_were_zero = true;
  s.snap.settings.SetWord(program::settings_offset::kSaveParametersOff, 0);  // {SAVEOVRON} since
  s.snap.settings.SetWord(program::settings_offset::kInterfaceStyle, 1);     // a real change
  ASSERT_TRUE(saver.SaveParameters(s));
  program::ProgramSection back;
  ASSERT_TRUE(ReadFile(back));
  EXPECT_TRUE(back.settings.DisplayFlagsAllZero());
  EXPECT_EQ(back.settings.Word(program::settings_offset::kSaveParametersOff), -1);
  EXPECT_EQ(back.settings.Word(program::settings_offset::kInterfaceStyle), 1);
  // Stored flags that were not zero are saved as they are now.
  Source t = SourceWith(program::testing::SampleCells());
  t.snap.settings.SetWord(program::settings_offset::kEgaDisplay, -1);
  ASSERT_TRUE(saver.SaveParameters(t));
  ASSERT_TRUE(ReadFile(back));
  EXPECT_EQ(back.settings.Word(program::settings_offset::kEgaDisplay), -1);
}

// Lets change 0 fail, then change 1, and so on until a save succeeds. After each failed save the
// file must read back equal to the complete original, never to a mixture of old and new.
TEST_F(ParameterSaverTest, AFailureAtAnyChangeLeavesALoadableProgram) {
  std::vector<program::ProgramCell> cells = program::testing::SampleCells();
  for (int row = 10; row < 3000; ++row)
    cells.insert(cells.begin() + 6 + (row - 10),
                 {2, static_cast<int16_t>(row), 0x0600, 0, "x" + std::to_string(row)});
  int failures = 0;
  for (int k = 0;; ++k) {
    files.fail_at = k;
    files.changes = 0;
    messages.shown.clear();
    // A failed save leaves the program file closed, so the next round has to open it again. In the
    // first round it is still open from SetUp.
    if (!program.IsOpen()) {
      ASSERT_TRUE(program.Open(kPath, 0));
    }
    Source s = SourceWith(cells);
    bool saved = saver.SaveParameters(s);
    program::ProgramSection back;
    ASSERT_TRUE(ReadFile(back)) << "failing change " << k;
    if (saved) {
      EXPECT_EQ(back.cells.size(), cells.size() - 2) << "the two help records are not stored";
      break;
    }
    ++failures;
    EXPECT_EQ(back, original) << "failing change " << k;
    EXPECT_NE(std::find(messages.shown.begin(), messages.shown.end(), "msg 153 "),
              messages.shown.end());
    EXPECT_EQ(program.State(), ProgramFileState::kClosed);
  }
  // Keeps the loop from proving nothing: at least six different changes must have failed before a
  // save got through.
  EXPECT_GT(failures, 5);
}

TEST(ParameterSaverOnDisk, APlantedLinkBesideTheProgramIsNeverWrittenThrough) {
  namespace stdfs = std::filesystem;
  std::string pattern = (stdfs::temp_directory_path() / "sheetrun-params-XXXXXX").string();
  // mkdtemp writes the name it chose over the XXXXXX in place, so the pattern has to be a writable
  // string.
  const std::string dir = mkdtemp(pattern.data());
  const std::string victim = dir + "/victim";
  std::ofstream(victim) << "precious";
  // File names on Linux differ by case, so both spellings are planted. A save that opened one of
  // these names through its link would overwrite the victim.
  for (const char* planted : {"/budget.$$$", "/BUDGET.$$$", "/budget.$ol", "/BUDGET.$OL"}) {
    stdfs::create_symlink(victim, dir + planted);
  }
  program::testing::MemoryStream m;
  Bytes exe(300, 0x4D);
  m.file.Write(exe.data(), exe.size());
  program::ProgramSection written = program::testing::SampleSection();
  program::WriteProgramSection(m.file, written);
  m.file.Flush();
  std::ofstream(dir + "/budget.ovr", std::ios::binary)
      .write(reinterpret_cast<const char*>(m.bytes->data()),
             static_cast<std::streamsize>(m.bytes->size()));
  ASSERT_EQ(chmod((dir + "/budget.ovr").c_str(), 0750), 0) << "a stand-alone program keeps running";
  {
    // Drive 4 is D:. The file on disk is budget.ovr but is opened as BUDGET.OVR, so the lookup has
    // to disregard case.
    host::LinuxFileSystem files({{4, dir}});
    RecordedMessages messages;
    ProgramFileAccess program{files, messages};
    ParameterSaver saver{files, program, messages};
    ASSERT_TRUE(program.Open("D:\\BUDGET.OVR", 0));
    Source s;
    program::ProgramSection original = program::testing::SampleSection();
    s.snap.settings = original.settings;
    s.snap.settings.SetWord(program::settings_offset::kInterfaceStyle, 1);
    s.snap.loaded_save_switch =
        original.settings.Word(program::settings_offset::kSaveParametersOff);
    s.snap.state = original.state;
    s.snap.strings = original.strings;
    s.snap.cells = program::testing::SampleCells();
    ASSERT_TRUE(saver.SaveParameters(s));
  }
  // The inner block has ended, so the saver, the program access and the file system are gone, and
  // the checks see what they left on disk.
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  struct stat st {};
  ASSERT_EQ(stat((dir + "/budget.ovr").c_str(), &st), 0);
  // The mask drops the file type bits. A save that puts a new file in place of the old one has to
  // carry the mode over, or the program could no longer be run.
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  size_t files = 0;
  // Symbolic links are left out of the count, so it does not matter whether the planted ones are
  // still there.
  for (const auto& entry : stdfs::directory_iterator(dir)) files += !entry.is_symlink();
  EXPECT_EQ(files, 2u) << "the program and the victim; nothing left beside them";
  stdfs::remove_all(dir);
}

// The setting is stored the other way round: 0 means parameters are saved, -1 means they are not.
// For a runner, switching on reopens the file for update and switching off closes it; with false,
// switching on changes only the setting.
TEST_F(ParameterSaverTest, SaveSwitchReopensARunnersFileForUpdate) {
  program::SettingsBlock settings = original.settings;
  SaveOvrOn(settings, true, program);
  EXPECT_EQ(settings.Word(program::settings_offset::kSaveParametersOff), 0);
  EXPECT_EQ(program.State(), ProgramFileState::kUpdate);
  SaveOvrOff(settings, program);
  EXPECT_EQ(settings.Word(program::settings_offset::kSaveParametersOff), -1);
  EXPECT_EQ(program.State(), ProgramFileState::kClosed);
  ASSERT_TRUE(program.Open(kPath, 0));
  SaveOvrOn(settings, false, program);
  EXPECT_EQ(program.State(), ProgramFileState::kReading) << "stand-alone keeps its state";
}

TEST_F(ParameterSaverTest, OpeningForUpdateUsesTheNameKeptAfterClose) {
  program.Close();
  EXPECT_TRUE(program.OpenForUpdate());
  EXPECT_EQ(program.State(), ProgramFileState::kUpdate);
  // Another run holding it for update: the reason is shown and the state is 0, the name kept.
  program.Close();
  // A second access object on the same file system acts as the other run, so the sharing rules
  // apply between the two.
  ProgramFileAccess other{files, messages};
  ASSERT_TRUE(other.Open(kPath, 1));
  EXPECT_FALSE(program.OpenForUpdate());
  EXPECT_EQ(messages.shown.back(), std::string("err 33 ") + kPath);
  EXPECT_EQ(program.State(), ProgramFileState::kClosed);
  EXPECT_EQ(program.Path(), kPath);
}

TEST_F(ParameterSaverTest, OpeningReportsWhatWentWrong) {
  program.Close();
  EXPECT_FALSE(program.Open("C:\\APP\\NONE.OVR", 0));
  EXPECT_EQ(messages.shown.back(), "err 33 C:\\APP\\NONE.OVR");
  // 600 bytes of x can be opened but hold no program section, so the refusal is a message with a
  // number of its own. The missing file above is reported as an error text instead.
  files.AddFile("C:\\APP\\BAD.OVR", std::string(600, 'x'));
  EXPECT_FALSE(program.Open("C:\\APP\\BAD.OVR", 0));
  EXPECT_EQ(messages.shown.back(), "msg 105 C:\\APP\\BAD.OVR");
  EXPECT_EQ(program.State(), ProgramFileState::kClosed);
}

}  // namespace
}  // namespace sheetrun::start
