// Save and Get of a data file with 1,000,000 values, plain and packed, into and out of a vector of
// doubles (DenseSheet.h) rather than the cell store: the record layer, the codec and the save and
// load rules alone, in memory and through a real file with the safe save (sync and rename), which
// a real run cannot separate from the cell store's part. worksheet_file_bench times the same
// files loaded and saved by a whole run. Where ssconvert is installed, its reading of the same
// plain file into CSV is timed in the same run for comparison.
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

#include "DenseSheet.h"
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
using bench::DenseSheet;
using bench::kDenseColumns;
using bench::kDenseRows;
using bench::kWhole;
using bench::SaveToMemory;
using files::CellBlock;

void SaveInMemory_VectorOfDoubles(benchmark::State& state, bool packed) {
  DenseSheet sheet;
  size_t size = 0;
  for (auto _ : state) size = SaveToMemory(sheet, packed)->size();
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = size / 1e6;
  state.counters["values"] = static_cast<double>(kDenseColumns) * kDenseRows;
}

void GetInMemory_VectorOfDoubles(benchmark::State& state, bool packed) {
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
  static std::string MakeRoot() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sheetrun-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
  }
  explicit RealFiles(bool packed) {
    settings.SetWord(program::settings_offset::kCompatibleFiles, packed ? -1 : 0);
    name = packed ? "D:\\DATA.QSF" : "D:\\DATA.WK1";
  }
  ~RealFiles() { std::filesystem::remove_all(root); }
  std::string root = MakeRoot();
  std::string name;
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
  std::string HostPath() const {
    return root + (name == "D:\\DATA.QSF" ? "/data.qsf" : "/data.wk1");
  }
};

void SaveFile_VectorOfDoubles(benchmark::State& state, bool packed) {
  RealFiles real(packed);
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

void GetFile_VectorOfDoubles(benchmark::State& state, bool packed) {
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
  const files::AddressReader read = [](std::string_view text, CellBlock& block) {
    const int i = std::stoi(std::string(text));
    const int column = 1 + i % kDenseColumns, row = 1 + (i * 97) % kDenseRows;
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
  real.wf.SaveFile(real.name, true, kWhole, files::SaveMode::kInput);
  real.reservation.Release();
  std::string command = "ssconvert -T Gnumeric_stf:stf_csv '" + real.HostPath() + "' '" +
                        real.root + "/out.csv' >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("ssconvert failed");
  }
  auto size = std::filesystem::file_size(real.HostPath());
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
}

BENCHMARK_CAPTURE(SaveInMemory_VectorOfDoubles, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveInMemory_VectorOfDoubles, packed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GetInMemory_VectorOfDoubles, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GetInMemory_VectorOfDoubles, packed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveFile_VectorOfDoubles, plain, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(SaveFile_VectorOfDoubles, packed, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(GetFile_VectorOfDoubles, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GetFile_VectorOfDoubles, packed, true)->Unit(benchmark::kMillisecond);
BENCHMARK(LinkedValues)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(SsconvertReadsPlainFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
