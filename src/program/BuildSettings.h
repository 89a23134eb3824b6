#pragma once
// The build settings of an executable: the application's name and whether the executable is a
// runner (its first argument names a program file) or a stand-alone application (its own file
// carries the program). They live in a fixed 32-byte block in the executable's data, so that the
// application maker can copy the runner and set them in the copy without compiling anything:
//
//   bytes  0-15  marker (the block is found by it)
//   byte     16  layout version, 1
//   byte     17  length of AppName, 1 to 8
//   bytes 18-25  AppName in upper case, padded with zero bytes
//   byte     26  RunnerMode: 1 set, 0 clear
//   bytes 27-31  zero
//
// As compiled, the block says AppName "SHEETRUN" with RunnerMode set: the runner.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sheetrun::program {

struct BuildSettings {
  static constexpr int kMaxAppName = 8;
  static constexpr int kBlockSize = 32;

  std::string app_name = "SHEETRUN";
  bool runner_mode = true;

  bool operator==(const BuildSettings&) const = default;

  // The settings of the running executable, read from its own block. A block that does not
  // decode (a damaged patch) gives the runner's settings.
  static BuildSettings OfThisExecutable();

  // A name DOS accepts as a file name without extension: 1 to 8 letters, digits or the
  // characters $ # & @ ! % ' ( ) - _ ^ ~ { } (any case).
  static bool ValidAppName(std::string_view name);

  // The block's bytes for these settings (AppName upper-cased); nothing for an invalid name.
  std::optional<std::string> EncodeBlock() const;
  // Reads a block; nothing when the marker, version, length or name are wrong.
  static std::optional<BuildSettings> DecodeBlock(std::span<const uint8_t> block);

  // What text 0 of the message table carries: AppName padded with blanks to 8 characters,
  // a blank, then "RUNNER" or "STANDALONE".
  std::string MessageText() const;
};

enum class PatchResult {
  kPatched,
  kBadAppName,  // the name is not 1 to 8 DOS file-name characters
  kNoBlock,     // the image holds no settings block (not a sheetrun executable)
};

// For the application maker: writes `settings` into the settings block of an executable image
// (the bytes of a copied sheetrun executable), and into every other copy of the block that the
// image holds (debugging information keeps one). The image is changed only on kPatched.
PatchResult PatchBuildSettings(std::span<uint8_t> image, const BuildSettings& settings);

// A line for the maker's error report.
std::string_view PatchResultText(PatchResult result);

}  // namespace sheetrun::program
