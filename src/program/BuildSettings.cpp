#include "program/BuildSettings.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sheetrun::program {
namespace {

constexpr int kMarkerSize = 16;
constexpr uint8_t kVersion = 1;
constexpr int kVersionAt = 16;
constexpr int kLengthAt = 17;
constexpr int kNameAt = 18;
constexpr int kRunnerAt = 26;

// The block of this executable, as compiled: the runner. Nothing may read it directly: every read
// goes through a volatile pointer, so that the compiler cannot fold the compiled values into the
// code and the values the maker writes into a copied file are the ones that count. For the same
// reason the marker exists only here; the maker's search reads it from this block.
[[gnu::used]] alignas(16) const uint8_t kSettingsBlock[BuildSettings::kBlockSize] = {
    0xF3,     'S', 'H', 'E', 'E', 'T', 'R', 'U', 'N', '.', 'B', 'U', 'I', 'L', 'D', 0x9C,  // marker
    kVersion, 8,   'S', 'H', 'E', 'E', 'T', 'R', 'U', 'N', 1,   0,   0,   0,   0,   0,
};

std::array<uint8_t, BuildSettings::kBlockSize> CompiledBlock() {
  std::array<uint8_t, BuildSettings::kBlockSize> bytes{};
  const volatile uint8_t* block = kSettingsBlock;
  for (int i = 0; i < BuildSettings::kBlockSize; ++i) bytes[i] = block[i];
  return bytes;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

BuildSettings BuildSettings::OfThisExecutable() {
  auto bytes = CompiledBlock();
  return DecodeBlock(bytes).value_or(BuildSettings{});
}

bool BuildSettings::ValidAppName(std::string_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(kMaxAppName)) return false;
  constexpr std::string_view kSpecial = "$#&@!%'()-_^~{}";
  return std::all_of(name.begin(), name.end(), [&](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kSpecial.find(c) != std::string_view::npos;
  });
}

std::optional<std::string> BuildSettings::EncodeBlock() const {
  if (!ValidAppName(app_name)) return std::nullopt;
  auto compiled = CompiledBlock();
  std::string block(kBlockSize, '\0');
  std::copy_n(compiled.begin(), kMarkerSize, block.begin());
  block[kVersionAt] = static_cast<char>(kVersion);
  block[kLengthAt] = static_cast<char>(app_name.size());
  for (size_t i = 0; i < app_name.size(); ++i) block[kNameAt + i] = Upper(app_name[i]);
  block[kRunnerAt] = runner_mode ? 1 : 0;
  return block;
}

std::optional<BuildSettings> BuildSettings::DecodeBlock(std::span<const uint8_t> block) {
  if (block.size() < static_cast<size_t>(kBlockSize)) return std::nullopt;
  auto compiled = CompiledBlock();
  if (!std::equal(compiled.begin(), compiled.begin() + kMarkerSize, block.begin())) {
    return std::nullopt;
  }
  if (block[kVersionAt] != kVersion) return std::nullopt;
  int length = block[kLengthAt];
  if (length < 1 || length > kMaxAppName) return std::nullopt;
  BuildSettings settings;
  settings.app_name.assign(reinterpret_cast<const char*>(block.data()) + kNameAt, length);
  if (!ValidAppName(settings.app_name)) return std::nullopt;
  for (char& c : settings.app_name) c = Upper(c);
  if (block[kRunnerAt] > 1) return std::nullopt;
  settings.runner_mode = block[kRunnerAt] == 1;
  return settings;
}

std::string BuildSettings::MessageText() const {
  std::string text = app_name;
  text.resize(kMaxAppName, ' ');
  text += runner_mode ? " RUNNER" : " STANDALONE";
  return text;
}

PatchResult PatchBuildSettings(std::span<uint8_t> image, const BuildSettings& settings) {
  std::optional<std::string> block = settings.EncodeBlock();
  if (!block) return PatchResult::kBadAppName;
  auto compiled = CompiledBlock();
  auto marker_end = compiled.begin() + kMarkerSize;
  // The loaded block is one copy; the debugging information may hold the compiled values as a
  // second one. Every copy that reads as a block gets the new settings.
  std::vector<size_t> places;
  for (auto found = image.begin();
       (found = std::search(found, image.end(), compiled.begin(), marker_end)) != image.end();
       ++found) {
    if (image.end() - found < BuildSettings::kBlockSize) break;
    if (BuildSettings::DecodeBlock(std::span(found, BuildSettings::kBlockSize))) {
      places.push_back(static_cast<size_t>(found - image.begin()));
    }
  }
  if (places.empty()) return PatchResult::kNoBlock;
  for (size_t place : places) std::copy(block->begin(), block->end(), image.begin() + place);
  return PatchResult::kPatched;
}

std::string_view PatchResultText(PatchResult result) {
  switch (result) {
    case PatchResult::kPatched:
      return "build settings written";
    case PatchResult::kBadAppName:
      return "the application name must be 1 to 8 letters, digits or DOS file-name characters";
    case PatchResult::kNoBlock:
      return "the executable holds no sheetrun build settings";
  }
  return "unknown result";
}

}  // namespace sheetrun::program
