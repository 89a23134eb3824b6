// Runs a fuzz target without libFuzzer, as a test: every file of its seed corpus, then a fixed
// number of mutations of them from a fixed seed. Under the sanitizer build a read past an input
// or a table, a wrong cast or a failed check in the target ends the run with the sanitizer's
// report. Before each input runs it is written to the keep file (in the current directory), so
// after a crash or a hang the input that did it is there to run again:
//   <target>_replay <keep file>
// The keep file is removed when every input has passed.
//
//   <target>_replay [--mutations N] [--seed S] [--dict FILE] [--keep FILE] SEED-DIR-OR-FILE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ReplayMutator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace sheetrun::fuzz {
namespace {

namespace fs = std::filesystem;

struct Options {
  long mutations = 5000;
  uint64_t seed = 0x5EED5EEDull;
  std::string dictionary;
  std::string keep;
  std::vector<std::string> paths;
};

bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--mutations" && has_value) {
      o.mutations = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--seed" && has_value) {
      o.seed = std::strtoull(argv[++i], nullptr, 0);
    } else if (a == "--dict" && has_value) {
      o.dictionary = argv[++i];
    } else if (a == "--keep" && has_value) {
      o.keep = argv[++i];
    } else if (a.starts_with("--")) {
      return false;
    } else {
      o.paths.push_back(a);
    }
  }
  return !o.paths.empty() && o.mutations >= 0;
}

// The files named, and every regular file of the directories named, in name order.
bool CollectSeeds(const std::vector<std::string>& paths, std::vector<Bytes>& seeds) {
  for (const std::string& p : paths) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      for (const fs::directory_entry& e : fs::directory_iterator(p, ec))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(p);
    }
    if (ec) {
      std::cerr << p << ": " << ec.message() << "\n";
      return false;
    }
    for (const fs::path& f : files) {
      std::string text;
      if (!ReadFile(f, text)) {
        std::cerr << f.string() << ": cannot read\n";
        return false;
      }
      seeds.emplace_back(text.begin(), text.end());
    }
  }
  return true;
}

class Replay {
 public:
  explicit Replay(std::string keep) : keep_(std::move(keep)) {}

  bool Run(const Bytes& input) {
    if (!Keep(input)) return false;
    // An allocation of exactly the input's size, so that a read one byte past it is caught.
    std::unique_ptr<uint8_t[]> data(new uint8_t[input.size()]);
    if (!input.empty()) std::memcpy(data.get(), input.data(), input.size());
    LLVMFuzzerTestOneInput(data.get(), input.size());
    return true;
  }
  void Done() { std::remove(keep_.c_str()); }

 private:
  bool Keep(const Bytes& input) {
    std::FILE* f = std::fopen(keep_.c_str(), "wb");
    if (!f) {
      std::cerr << keep_ << ": cannot write the keep file\n";
      return false;
    }
    bool ok = std::fwrite(input.data(), 1, input.size(), f) == input.size();
    return std::fclose(f) == 0 && ok;
  }

  std::string keep_;
};

int Main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::cerr << "usage: " << argv[0]
              << " [--mutations N] [--seed S] [--dict FILE] [--keep FILE] SEED-DIR-OR-FILE...\n";
    return 2;
  }
  std::string name = fs::path(argv[0]).filename().string();
  if (o.keep.empty()) o.keep = name + ".input";
  std::vector<Bytes> seeds;
  if (!CollectSeeds(o.paths, seeds)) return 2;
  if (seeds.empty()) {
    std::cerr << name << ": no seeds to start from\n";
    return 2;
  }
  std::vector<Bytes> words;
  if (!o.dictionary.empty()) {
    std::string text;
    if (!ReadFile(o.dictionary, text)) {
      std::cerr << o.dictionary << ": cannot read\n";
      return 2;
    }
    words = ReplayMutator::ReadDictionary(text);
  }
  std::cout << name << ": each input is kept in " << (fs::current_path() / o.keep).string()
            << " while it runs" << std::endl;
  Replay replay(o.keep);
  for (const Bytes& s : seeds)
    if (!replay.Run(s)) return 2;
  ReplayMutator mutator(o.seed, std::move(words));
  for (long i = 0; i < o.mutations; ++i)
    if (!replay.Run(mutator.Mutate(seeds))) return 2;
  replay.Done();
  std::cout << name << ": " << seeds.size() << " seeds and " << o.mutations
            << " mutations passed\n";
  return 0;
}

}  // namespace
}  // namespace sheetrun::fuzz

int main(int argc, char** argv) {
  return sheetrun::fuzz::Main(argc, argv);
}
