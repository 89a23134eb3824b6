// Save and Get of a data file with 1,000,000 values, plain and packed: the record layer, the
// codec and the save/load rules over a dense worksheet, in memory and through a real file with
// the safe save (sync and rename). Where ssconvert is installed, its reading of the same plain
// file into CSV is timed in the same run for comparison.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/FileLinks.h"
#include "files/Reservation.h"
#include "files/WorksheetFiles.h"
#include "files/WorksheetLoader.h"
#include "files/WorksheetSaver.h"
#include "host/linux/LinuxFileSystem.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "start/FileOpen.h"
#include "start/OvrMessages.h"
#include "start/ProgramFileAccess.h"

namespace {

using namespace sheetrun;
using files::CellBlock;
using files::LoadValue;
using files::SaveCell;

// The filled part of the sheet. Columns and rows count from 1, and the blocks asked for may be
// larger, so DenseSheet clips to these sizes.
constexpr int kColumns = 100;
constexpr int kRows = 10000;  // 1,000,000 values

// Column-major dense values: whole numbers and fractions mixed, as a data file holds them.
class DenseSheet : public files::WorksheetCells {
 public:
  DenseSheet() : values_(static_cast<size_t>(kColumns) * kRows) {
    // Every third value is whole and stays below 30000, so it fits a signed 16-bit integer; the
    // others follow the fraction formula. The values start 0, 0.87, 1.24, 3.
    for (size_t i = 0; i < values_.size(); ++i) {
      values_[i] = (i % 3 == 0) ? static_cast<double>(i % 30000) : i * 0.37 + 0.5;
    }
  }
  int LastColumn() const override { return 256; }
  int LastRow() const override { return 32000; }
  std::vector<files::NamedBlock> RangeNames() override { return {}; }
  // Visits column by column, in the order the values lie in memory, and clips the block to the
  // filled part. One SaveCell is reused for all the calls, so a visitor must copy what it wants to
  // keep. The block must start at column and row 1 or higher, as Index subtracts 1 from both.
  void VisitCells(const CellBlock& block,
                  const std::function<void(const SaveCell&)>& visit) override {
    SaveCell cell;
    cell.content = SaveCell::Content::kNumber;
    for (int c = block.first_column; c <= std::min(block.last_column, kColumns); ++c) {
      for (int r = block.first_row; r <= std::min(block.last_row, kRows); ++r) {
        cell.column = c;
        cell.row = r;
        cell.number = values_[Index(c, r)];
        visit(cell);
      }
    }
  }
  files::TargetCell Target(int, int) override { return {}; }
  void EraseEntry(int, int) override {}
  void MarkOverridden(int, int) override {}
  // Writes into the vector already allocated, so a load costs no storage growth here. A cell
  // beyond the filled part is dropped but still reported as stored, and only the number of the
  // value is used.
  bool StoreLoaded(int c, int r, const LoadValue& v, bool) override {
    if (c <= kColumns && r <= kRows) values_[Index(c, r)] = v.number;
    return true;
  }
  int16_t GlobalProtection() const override { return 0; }
  void SetGlobalProtection(int16_t) override {}
  bool ParseAddress(std::string_view, CellBlock&) override { return false; }

 private:
  // Maps a 1-based cell to its place in the vector: column 1 row 1 is 0, column 2 row 1 is 10000,
  // and column 100 row 10000 is 999999, the last one.
  static size_t Index(int c, int r) { return static_cast<size_t>(c - 1) * kRows + (r - 1); }
  std::vector<double> values_;
};

// First column, first row, last column, last row. The far corner equals LastColumn and LastRow of
// DenseSheet, well past the filled cells.
const CellBlock kWhole{1, 1, 256, 32000};

// Runs the record writer straight over a memory file. The vector is shared between the file and
// the caller, so the bytes outlive the file object. Start must come before the records and Finish
// after them.
std::shared_ptr<std::vector<uint8_t>> SaveToMemory(DenseSheet& sheet, bool packed) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  // Room for 16 MiB up front, to keep regrowth of the vector out of most of the timing.
  bytes->reserve(16 << 20);
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
  files::WorksheetOutput out(file, packed);
  out.Start();
  files::WorksheetRecordWriter writer(out);
  files::WorksheetSaver::WriteRecords(writer, sheet, kWhole, files::SaveMode::kInput);
  out.Finish();
  return bytes;
}

// Each iteration allocates and frees its own output vector, and that is part of the time. The
// throughput counts bytes of the file produced, so plain and packed rates are over different
// sizes; compare their times instead.
void SaveInMemory(benchmark::State& state, bool packed) {
  DenseSheet sheet;
  size_t size = 0;
  for (auto _ : state) size = SaveToMemory(sheet, packed)->size();
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = size / 1e6;
  state.counters["values"] = static_cast<double>(kColumns) * kRows;
}

// The file is made once, outside the timed loop. Each iteration opens it anew and loads it over
// the same sheet it was saved from, so the sheet needs no reset between rounds.
void GetInMemory(benchmark::State& state, bool packed) {
  DenseSheet sheet;
  auto bytes = SaveToMemory(sheet, packed);
  for (auto _ : state) {
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    files::WorksheetInput in(file, packed);
    files::LoadRequest request;
    files::WorksheetLoader loader(sheet, request);
    if (loader.Load(in) != files::LoadResult::kOk) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes->size()) * state.iterations());
  state.counters["file_MB"] = bytes->size() / 1e6;
}

// Stands in for the user: messages vanish and every yes/no question is answered yes, so that no
// command waits for a key.
struct NoMessages : files::FileMessages {
  void ShowMessage(int, std::string_view) override {}
  void ShowError(int, std::string_view) override {}
  bool ShowFileErrorText() override { return false; }
  void ErrorBeep() override {}
  bool AskYesNo(int, bool) override { return true; }
};
struct NoOvrMessages : start::OvrMessages {
  void ShowMessage(int, std::string_view) override {}
  void ShowErrorText(int, std::string_view) override {}
  void ShowFileError(host::DosError) override {}
  void ShowStatus(int) override {}
  void RedrawMessageArea() override {}
};
struct NoChange : files::ChangeState {
  void Saved() override {}
  void Changed() override {}
};

// The whole command path over a real directory: create beside, write, sync, rename over, reserve.
struct RealFiles {
  // mkdtemp replaces the XXXXXX in place, which is why it needs a writable string; the result is
  // copied into the returned string before the pattern goes away.
  static std::string MakeRoot() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sheetrun-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
  }
  // Runs after all the members below are built, so the setting is written into a block that wf has
  // already been given. The setting and the file name's extension are chosen together and must
  // agree.
  explicit RealFiles(bool packed) {
    settings.SetWord(program::settings_offset::kCompatibleFiles, packed ? -1 : 0);
    name = packed ? "D:\\DATA.QSF" : "D:\\DATA.WK1";
  }
  // The body runs before the members are destroyed, so the directory goes while the file objects
  // still exist.
  ~RealFiles() { std::filesystem::remove_all(root); }
  // The members are initialized in the order declared, and later ones take references to earlier
  // ones: root before fs, fs before opener, and wf last. Keep this order when adding or moving
  // members.
  std::string root = MakeRoot();
  std::string name;
  // Drive 4 is D:, the drive in name, and its files land in root.
  std::unique_ptr<host::LinuxFileSystem> fs =
      std::make_unique<host::LinuxFileSystem>(std::map<int, std::string>{{4, root}});
  start::FileErrors errors;
  start::FileOpener opener{*fs, errors};
  NoOvrMessages ovr;
  start::ProgramFileAccess program{*fs, ovr};
  std::string data_file;
  files::Reservation reservation{*fs, opener, errors, program, data_file};
  NoMessages messages;
  DenseSheet sheet;
  program::SettingsBlock settings;
  NoChange change;
  files::WorksheetFiles wf{*fs, opener, errors, reservation, messages, sheet, settings, change};
  // The host file carries the lower-case name: D:\DATA.QSF is data.qsf in root.
  std::string HostPath() const {
    return root + (name == "D:\\DATA.QSF" ? "/data.qsf" : "/data.wk1");
  }
};

void SaveFile(benchmark::State& state, bool packed) {
  RealFiles real(packed);
  // From the second save on, the file is already there, and this answers the question with
  // Replace.
  real.wf.GetHooks().ask_existing = [] { return files::ExistingChoice::kReplace; };
  for (auto _ : state) {
    if (!real.wf.SaveFile(real.name, true, kWhole, files::SaveMode::kInput)) {
      state.SkipWithError("save failed");
    }
  }
  auto size = std::filesystem::file_size(real.HostPath());
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = size / 1e6;
}

// The file is saved once before timing. The reservation is released after that save and again
// after each Retrieve, so every round starts without one; the release is inside the timed loop.
// Retrieve returns 0 on success.
void GetFile(benchmark::State& state, bool packed) {
  RealFiles real(packed);
  real.wf.GetHooks().ask_existing = [] { return files::ExistingChoice::kReplace; };
  real.wf.SaveFile(real.name, true, kWhole, files::SaveMode::kInput);
  real.reservation.Release();
  for (auto _ : state) {
    if (real.wf.Retrieve(real.name, files::LoadRequest{}) != 0) state.SkipWithError("get failed");
    real.reservation.Release();
  }
  auto size = std::filesystem::file_size(real.HostPath());
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = size / 1e6;
}

// ssconvert reading the same plain file to CSV, timed once per iteration.
// Link-Refresh's reading of one linked file: the 1,000,000-value plain file read for as many
// links as the argument says, each naming another cell.
void LinkedValues(benchmark::State& state) {
  DenseSheet sheet;
  auto bytes = SaveToMemory(sheet, false);
  const int links = static_cast<int>(state.range(0));
  std::vector<std::string> references;
  for (int i = 0; i < links; ++i) references.push_back(std::to_string(i));
  // The references are plain numbers, not addresses, and this turns number i into a single cell: 0
  // gives column 1 row 1, 1 gives column 2 row 98, 104 gives column 5 row 89. As 97 shares no
  // factor with 10000, the rows do not repeat within the 1000 links used.
  const files::AddressReader read = [](std::string_view text, CellBlock& block) {
    const int i = std::stoi(std::string(text));
    const int column = 1 + i % kColumns, row = 1 + (i * 97) % kRows;
    block = {column, row, column, row};
    return true;
  };
  std::vector<files::LinkValue> values;
  for (auto _ : state) {
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    files::WorksheetInput in(file, false);
    if (files::ReadLinkedValues(in, references, read, values) != files::LoadResult::kOk)
      state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes->size()) * state.iterations());
}

void SsconvertReadsPlainFile(benchmark::State& state) {
  if (std::system("command -v ssconvert >/dev/null 2>&1") != 0) {
    state.SkipWithError("ssconvert is not installed");
    return;
  }
  RealFiles real(false);
  // No answer for an existing file is set up here, as the directory is new and this is its only
  // save.
  real.wf.SaveFile(real.name, true, kWhole, files::SaveMode::kInput);
  real.reservation.Release();
  // The CSV goes into root too, so the destructor of RealFiles removes it. The quotes keep a
  // temporary path with spaces in one piece.
  std::string command = "ssconvert -T Gnumeric_stf:stf_csv '" + real.HostPath() + "' '" +
                        real.root + "/out.csv' >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("ssconvert failed");
  }
  auto size = std::filesystem::file_size(real.HostPath());
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
}

BENCHMARK_CAPTURE(SaveInMemory, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveInMemory, packed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GetInMemory, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GetInMemory, packed, true)->Unit(benchmark::kMillisecond);
// Real time, because waiting for the disk in a sync does not show up as processor time.
BENCHMARK_CAPTURE(SaveFile, plain, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SaveFile, packed, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(GetFile, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GetFile, packed, true)->Unit(benchmark::kMillisecond);
// One link against 1000 over the same file separates the cost of reading the records from that of
// matching the links.
BENCHMARK(LinkedValues)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);
// The work is done in a child process, whose processor time is not counted as this one's, hence
// real time.
BENCHMARK(SsconvertReadsPlainFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
