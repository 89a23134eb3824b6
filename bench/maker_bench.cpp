// sheetmk making W1 at 10,000, 100,000 and 250,000 rows from a source file, as a user runs it:
// the time of the whole make (read, compile, order, write), and in the counter "peak_kb" the
// largest memory the make needs, measured as a run of its own (this program started again to
// make the one program, its peak resident size as the system reports it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "W1Source.h"
#include "maker/Maker.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMakeOnly = "--make-only";

std::string SourcePath(int rows) {
  return (fs::temp_directory_path() /
          ("sheetmk_bench_" + std::to_string(getpid()) + "_" + std::to_string(rows) + ".src"))
      .string();
}

// The source written once per size.
std::string Source(int rows) {
  const std::string path = SourcePath(rows);
  if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << sheetrun::bench::W1Source(rows);
  return path;
}

int Make(const std::string& source, const std::string& output) {
  std::ostringstream out, err;
  const int status = sheetrun::maker::MakerMain({source, "-o", output}, "", out, err);
  if (status != 0) std::cerr << err.str();
  return status;
}

// The peak resident size of a run that only makes the program, in kB; 0 when it failed.
long PeakOfOwnRun(const std::string& source, const std::string& output) {
  const pid_t child = fork();
  if (child == 0) {
    execl("/proc/self/exe", "maker_bench", kMakeOnly, source.c_str(), output.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return 0;
  return usage.ru_maxrss;
}

void BM_SheetmkW1(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string source = Source(rows);
  const std::string output = source + ".ovr";
  for (auto _ : state) {
    if (Make(source, output) != 0) state.SkipWithError("the make failed");
  }
  state.counters["peak_kb"] = static_cast<double>(PeakOfOwnRun(source, output));
  state.counters["program_bytes"] = static_cast<double>(fs::file_size(output));
  fs::remove(output);
  fs::remove(source);
}
BENCHMARK(BM_SheetmkW1)->Arg(10000)->Arg(100000)->Arg(250000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], kMakeOnly) == 0) return Make(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
