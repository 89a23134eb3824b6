// The runner started as a user starts it, without a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "e2e/E2e.h"
#include "program/BuildSettings.h"

namespace sheetrun::e2e {
namespace {

// Starts the built runner as a separate process, each test in its own scratch directory, and
// judges it from outside by exit code, standard error and the screen file. A start that fails over
// its program name or file ends with 1 and leaves its reason on the screen, while malformed
// options end with 2 and a usage line. The later tests also run a patched copy of the runner and
// one program that does start, for contrast.
TEST(RunnerStart, NoArgumentsShowTheSyntaxLineAndTheRunFails) {
  ScratchDirectory scratch;
  ProgramRun run =
      RunProgram(SHEETRUN_BINARY, {"--headless", "--screen-out", "screen.txt"}, scratch.Path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.error_output, "sheetrun: Correct Syntax is SHEETRUN ProgramName [DataFileName]\n");
  std::vector<std::string> lines = ReadLines(scratch / "screen.txt");
  ASSERT_EQ(lines.size(), 50u);  // 25 rows of text, then 25 rows of attributes
  EXPECT_EQ(lines[0], "Correct Syntax is SHEETRUN ProgramName [DataFileName]");
  for (int row = 1; row < 25; ++row) EXPECT_EQ(lines[row], "") << row;
  // Each of the 80 columns takes two hex digits, hence 160 characters.
  EXPECT_EQ(lines[25].size(), 160u);
  EXPECT_EQ(lines[25].substr(0, 4), "7070");
  std::string normal;
  for (int column = 0; column < 80; ++column) normal += "07";
  // Row 1 has no text, so its attributes are 07 in all 80 columns; the message row above begins
  // with 70 instead.
  EXPECT_EQ(lines[26], normal);
}

TEST(RunnerStart, AMissingProgramFileIsNamedBeforeTheSyntaxLine) {
  ScratchDirectory scratch;
  ProgramRun run =
      RunProgram(SHEETRUN_BINARY, {"--headless", "--screen-out=s.txt", "nothere"}, scratch.Path());
  EXPECT_EQ(run.exit_code, 1);
  std::vector<std::string> lines = ReadLines(scratch / "s.txt");
  ASSERT_GE(lines.size(), 2u);
  // Only the two ends of the path are compared: the drive in front, and the name in capitals with
  // .OVR added to what was typed.
  EXPECT_TRUE(lines[0].starts_with("File not found: C:\\")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("\\NOTHERE.OVR")) << lines[0];
  EXPECT_EQ(lines[1], "Correct Syntax is SHEETRUN ProgramName [DataFileName]");
}

TEST(RunnerStart, AFileWithoutProgramDataIsRefusedAndTheRunEnds) {
  ScratchDirectory scratch;
  { std::ofstream(scratch / "junk.ovr") << "not a program"; }
  ProgramRun run =
      RunProgram(SHEETRUN_BINARY, {"--headless", "--screen-out=s.txt", "junk"}, scratch.Path());
  EXPECT_EQ(run.exit_code, 1);
  std::vector<std::string> lines = ReadLines(scratch / "s.txt");
  ASSERT_GE(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("Found Improper Version of C:\\")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("\\JUNK.OVR")) << lines[0];
}

TEST(RunnerStart, DrivesAreMappedAndAnUnmappedOneIsNotReady) {
  ScratchDirectory scratch;
  std::filesystem::create_directory(scratch / "d");
  const std::string drive = "D=" + (scratch / "d").string();
  // Directory d is left empty, so "File not found" shows that D: was resolved and searched; an
  // unmapped drive gives a different message.
  ProgramRun run = RunProgram(SHEETRUN_BINARY,
                              {"--headless", "--drive", drive, "--screen-out=s.txt", "d:\\budget"},
                              scratch.Path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(ReadLines(scratch / "s.txt").at(0), "File not found: D:\\BUDGET.OVR");
  // No --drive option names E: here, so the run stops at the drive before any file name is
  // reported.
  run = RunProgram(SHEETRUN_BINARY, {"--headless", "--screen-out=s.txt", "e:\\budget"},
                   scratch.Path());
  std::vector<std::string> lines = ReadLines(scratch / "s.txt");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Disk drive not ready");
  EXPECT_EQ(lines[1], "Correct Syntax is SHEETRUN ProgramName [DataFileName]");
  EXPECT_EQ(lines[2], "");
}

TEST(RunnerStart, MalformedHostOptionsGiveTheUsageLineAndCodeTwo) {
  ScratchDirectory scratch;
  // In order: an unknown option, an unknown key name, a drive without "=" and its directory, and
  // keys without --headless.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--nonsense"},
                                             {"--headless", "--keys", "{NOKEY}"},
                                             {"--drive", "D"},
                                             {"--keys", "x"}}) {
    ProgramRun run = RunProgram(SHEETRUN_BINARY, arguments, scratch.Path());
    EXPECT_EQ(run.exit_code, 2) << arguments.front();
    // A search rather than a comparison from the start, so other text may stand before the usage
    // line.
    EXPECT_NE(run.error_output.find("usage: sheetrun [--headless]"), std::string::npos)
        << run.error_output;
  }
}

TEST(RunnerStart, NoTerminalIsOneLineOnStandardErrorAndAFailure) {
  ScratchDirectory scratch;
  // Without --headless the runner needs a terminal, and it must say so in exactly one line.
  ProgramRun run = RunProgram(SHEETRUN_BINARY, {}, scratch.Path());
  EXPECT_NE(run.exit_code, 0);
  EXPECT_EQ(std::count(run.error_output.begin(), run.error_output.end(), '\n'), 1)
      << run.error_output;
}

// The maker sets the build settings in a copy of the runner; the copy is another program at once.
TEST(RunnerStart, PatchedCopiesCarryTheirOwnName) {
  ScratchDirectory scratch;
  std::filesystem::path copy = scratch / "budget";
  std::string image = ReadText(SHEETRUN_BINARY);
  // The patch is made in this copy in memory, so the runner the other tests start stays as built.
  std::vector<uint8_t> bytes(image.begin(), image.end());
  ASSERT_EQ(program::PatchBuildSettings(bytes, {"MYRUNNER", true}), program::PatchResult::kPatched);
  {
    // The block closes the stream before the copy is started: that flushes the last bytes, and
    // Linux refuses to execute a file still open for writing.
    std::ofstream out(copy, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A file written through a stream has no execute permission until it is given.
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  ProgramRun run = RunProgram(copy.string(), {"--headless", "--screen-out=s.txt"}, scratch.Path());
  EXPECT_EQ(run.exit_code, 1);
  // The file is called budget, yet the line says MYRUNNER: the name comes from the patched
  // settings, not from the file name.
  EXPECT_EQ(ReadLines(scratch / "s.txt").at(0),
            "Correct Syntax is MYRUNNER ProgramName [DataFileName]");
}

// A script tells a failed start by the exit code; whoever runs it reads why on standard error.
TEST(RunnerStart, AFailedStartEndsWithOneAndSaysWhyOnStandardError) {
  ScratchDirectory scratch;
  { std::ofstream(scratch / "junk.ovr") << "not a program"; }
  { std::ofstream(scratch / "form.src") << "A1: 'Form\n"; }
  // The one case expected to succeed needs a real program, so it is made first.
  ASSERT_EQ(RunProgram(SHEETMK_BINARY, {"form.src", "-o", "form.ovr"}, scratch.Path()).exit_code,
            0);
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string first_words;  // of the line on standard error; empty: nothing written there
  } cases[] = {
      {{"--headless", "missing"}, 1, "sheetrun: File not found: "},
      {{"--headless", "junk"}, 1, "sheetrun: Found Improper Version of "},
      {{"--headless"}, 1, "sheetrun: Correct Syntax is SHEETRUN"},
      {{"--headless", "form"}, 0, ""},
  };
  for (const Case& c : cases) {
    ProgramRun run = RunProgram(SHEETRUN_BINARY, c.arguments, scratch.Path());
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments.back();
    // Every string starts with an empty one, so the successful case needs its own exact comparison
    // to catch stray output.
    if (c.first_words.empty()) {
      EXPECT_EQ(run.error_output, "");
    } else {
      EXPECT_TRUE(run.error_output.starts_with(c.first_words)) << run.error_output;
      EXPECT_EQ(std::count(run.error_output.begin(), run.error_output.end(), '\n'), 1)
          << run.error_output;
    }
  }
}

}  // namespace
}  // namespace sheetrun::e2e
