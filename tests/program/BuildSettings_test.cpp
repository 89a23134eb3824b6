/*
 * Tests the 32-byte block that carries an app name and a runner flag, and the patching that
 * rewrites such blocks inside an executable image. Single blocks are encoded, decoded and damaged
 * first, then patched in images built in memory, and last in a copy of the running test binary.
 */
#include "program/BuildSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace sheetrun::program {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(BuildSettings, AsCompiledTheExecutableIsTheRunner) {
  BuildSettings settings = BuildSettings::OfThisExecutable();
  EXPECT_EQ(settings.app_name, "SHEETRUN");
  EXPECT_TRUE(settings.runner_mode);
  EXPECT_EQ(settings.MessageText(), "SHEETRUN RUNNER");
  // The name is filled out to eight columns before the separating space, so BUDGET (six letters)
  // is followed by three spaces and SHEETRUN (eight) by one.
  EXPECT_EQ((BuildSettings{"BUDGET", false}).MessageText(), "BUDGET   STANDALONE");
}

TEST(BuildSettings, AppNamesAreDosFileNames) {
  for (std::string_view good : {"A", "BUDGET", "budget", "PAY_ROLL", "12345678", "$A-B(1)"}) {
    EXPECT_TRUE(BuildSettings::ValidAppName(good)) << good;
  }
  for (std::string_view bad : {"", "NINECHARS", "A.EXE", "A B", "A:B", "A\\B", "A/B", "A*"}) {
    EXPECT_FALSE(BuildSettings::ValidAppName(bad)) << bad;
  }
}

TEST(BuildSettings, BlocksRoundTripAndDamagedOnesAreRefused) {
  BuildSettings budget{"budget", false};
  std::vector<uint8_t> block = Bytes(*budget.EncodeBlock());
  ASSERT_EQ(block.size(), 32u);
  // Encoded from lower-case budget yet equal to BUDGET: the name comes back in upper case, so a
  // round trip need not return the text it was given.
  EXPECT_EQ(BuildSettings::DecodeBlock(block), (BuildSettings{"BUDGET", false}));
  EXPECT_FALSE((BuildSettings{"TOO.LONG.NAME", true}).EncodeBlock().has_value());

  struct Damage {
    int at;
    uint8_t value;
  } damages[] = {{0, 'X'}, {16, 2}, {17, 0}, {17, 9}, {18, ' '}, {26, 2}};
  for (const Damage& damage : damages) {
    // Each row changes one byte of a fresh copy, so a refusal can only come from that offset.
    std::vector<uint8_t> damaged = block;
    damaged[damage.at] = damage.value;
    EXPECT_FALSE(BuildSettings::DecodeBlock(damaged).has_value()) << damage.at;
  }
  EXPECT_FALSE(BuildSettings::DecodeBlock(std::span(block).first(31)).has_value());
}

TEST(BuildSettings, PatchingFindsTheOneBlockOfAnImage) {
  std::string runner_block = *BuildSettings{}.EncodeBlock();
  std::vector<uint8_t> image = Bytes("header" + runner_block + "trailer");
  ASSERT_EQ(PatchBuildSettings(image, {"BUDGET", false}), PatchResult::kPatched);
  EXPECT_EQ(BuildSettings::DecodeBlock(std::span(image).subspan(6)),
            (BuildSettings{"BUDGET", false}));
  EXPECT_EQ(std::string(image.end() - 7, image.end()), "trailer");

  std::vector<uint8_t> none = Bytes("no settings in here at all, none at all");
  EXPECT_EQ(PatchBuildSettings(none, {"BUDGET", false}), PatchResult::kNoBlock);
  std::vector<uint8_t> cut = Bytes(runner_block.substr(0, 20));
  EXPECT_EQ(PatchBuildSettings(cut, {"BUDGET", false}), PatchResult::kNoBlock);
  std::vector<uint8_t> bad_name = Bytes(runner_block);
  bad_name[18] = '.';
  EXPECT_EQ(PatchBuildSettings(bad_name, {"BUDGET", false}), PatchResult::kNoBlock);
  std::vector<uint8_t> twice = Bytes(runner_block + "-" + runner_block);
  // A block is 32 bytes and the dash one more, so the second copy starts at 33; both copies must
  // be patched.
  EXPECT_EQ(PatchBuildSettings(twice, {"BUDGET", false}), PatchResult::kPatched);
  EXPECT_EQ(BuildSettings::DecodeBlock(twice), (BuildSettings{"BUDGET", false}));
  EXPECT_EQ(BuildSettings::DecodeBlock(std::span(twice).subspan(33)),
            (BuildSettings{"BUDGET", false}));
  EXPECT_EQ(PatchBuildSettings(image, {"A.B", false}), PatchResult::kBadAppName);
}

TEST(BuildSettings, ARealExecutableCanBePatched) {
  std::ifstream file("/proc/self/exe", std::ios::binary);
  ASSERT_TRUE(file);
  // The extra parentheses keep this from being parsed as a function declaration. Patching changes
  // this vector only; the file on disk is opened just for reading.
  std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(PatchBuildSettings(image, {"PATCHED", true}), PatchResult::kPatched);
}

}  // namespace
}  // namespace sheetrun::program
