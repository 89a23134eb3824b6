// The folders of src/ are layers in the order the build links them: a file includes only its own
// folder and the ones below. The linker refuses calls into a higher layer; this also catches the
// includes of a higher layer's headers that need nothing from it at link time (types, inline
// code), which would tie the layers in a circle all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Layers() {
  std::vector<std::string> layers;
  std::stringstream list(SHEETRUN_LAYERS);
  for (std::string layer; std::getline(list, layer, ',');) layers.push_back(layer);
  return layers;
}

TEST(LayerOrder, EveryIncludeReachesItsOwnLayerOrOneBelow) {
  const std::vector<std::string> layers = Layers();
  std::map<std::string, size_t> rank;
  for (size_t n = 0; n < layers.size(); ++n) rank[layers[n]] = n;
  const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/)re");
  std::vector<std::string> against;
  const fs::path src = fs::path(SHEETRUN_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string folder = fs::relative(entry.path(), src).begin()->string();
    ASSERT_TRUE(rank.contains(folder)) << folder << " is not a layer of the build";
    std::ifstream file(entry.path());
    int number = 0;
    for (std::string line; std::getline(file, line);) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      if (!rank.contains(target)) continue;  // a test's or a library's own folder
      if (rank[target] > rank[folder]) {
        against.push_back(fs::relative(entry.path(), src).string() + ":" + std::to_string(number) +
                          " includes " + target + "/");
      }
    }
  }
  EXPECT_TRUE(against.empty()) << ::testing::PrintToString(against);
}

}  // namespace
