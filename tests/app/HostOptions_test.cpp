/*
 * Checks how ParseArguments separates the host's options from the other arguments, which are
 * joined by blanks, in their order, into the command tail for the program. A mistake comes back as
 * text in the error field, so tests of good input look at that field first. The usage, help and
 * version texts are checked by their fixed parts only, which leaves the rest of the wording free
 * to change.
 */
#include "app/HostOptions.h"

#include <gtest/gtest.h>

namespace sheetrun::app {
namespace {

TEST(HostOptions, AreTakenOffAndTheRestMakesTheCommandTail) {
  // Options and plain arguments are mixed on purpose, and values come both as the next argument
  // and after '='. In --drive=E=/tmp the first '=' ends the option's name and the second ends the
  // drive letter. A small drive letter is stored as a capital.
  ParsedArguments parsed =
      ParseArguments({"--headless", "BUDGET", "--keys", "{DOWN 3}~", "--screen-out=out.txt",
                      "DATA.WK1", "--drive", "d=/srv/data", "--drive=E=/tmp", "--cells-out",
                      "cells.csv", "--conventional-kb", "256", "--ems-kb=1024"});
  ASSERT_EQ(parsed.error, "");
  const HostOptions& options = parsed.options;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.keys_text, "{DOWN 3}~");
  EXPECT_FALSE(options.keys_file.has_value());
  EXPECT_EQ(options.screen_out, "out.txt");
  EXPECT_EQ(options.cells_out, "cells.csv");
  ASSERT_EQ(options.drives.size(), 2u);
  EXPECT_EQ(options.drives[0].letter, 'D');
  EXPECT_EQ(options.drives[0].directory, "/srv/data");
  EXPECT_EQ(options.drives[1].letter, 'E');
  EXPECT_EQ(options.drives[1].directory, "/tmp");
  EXPECT_EQ(options.conventional_kb, 256);
  EXPECT_EQ(options.ems_kb, 1024);
  EXPECT_EQ(parsed.command_tail, "BUDGET DATA.WK1");
}

TEST(HostOptions, KeysFromAFileAndTheEndOfHostOptions) {
  // A leading '@' makes the value a file name, and then keys_text stays unset. The "--" is dropped
  // itself, and what follows goes into the tail even if it looks like an option.
  ParsedArguments parsed = ParseArguments({"--keys", "@script.keys", "--", "--headless", "X"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.keys_file, "script.keys");
  EXPECT_FALSE(parsed.options.keys_text.has_value());
  EXPECT_FALSE(parsed.options.headless);
  EXPECT_EQ(parsed.command_tail, "--headless X");
}

TEST(HostOptions, NoArgumentsGiveAnEmptyTail) {
  ParsedArguments parsed = ParseArguments({});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.command_tail, "");
  EXPECT_FALSE(parsed.options.headless);
}

TEST(HostOptions, MalformedOptionsAreNamed) {
  // The limits are tried just outside: 0 and 641 for 1 to 640, and row 0 for a cell. IW is column
  // 9 * 26 + 23 = 257, one more than the worksheet has. A number with a letter after it is refused
  // rather than read as 12, and -1 is taken as the value of --ems-kb, not as another option.
  struct Case {
    std::vector<std::string> arguments;
    std::string error_contains;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--help=all"}, "--help takes no value"},
      {{"--set", "B4"}, "--set needs a cell, '=' and the entry"},
      {{"--set", "=5"}, "--set needs a cell, '=' and the entry"},
      {{"--cells-range", "A0..B2"}, "--cells-range needs a cell or a range"},
      {{"--cells-range", "IW1"}, "--cells-range needs a cell or a range"},
      {{"--keys"}, "--keys needs a value"},
      {{"--keys", "@"}, "needs a file name"},
      {{"--screen-out="}, "--screen-out needs a file name"},
      {{"--drive", "D"}, "--drive needs a drive letter"},
      {{"--drive", "1=/tmp"}, "--drive needs a drive letter"},
      {{"--drive", "D="}, "--drive needs a drive letter"},
      {{"--conventional-kb", "0"}, "from 1 to 640"},
      {{"--conventional-kb", "641"}, "from 1 to 640"},
      {{"--ems-kb", "12k"}, "from 0 to 32768"},
      {{"--ems-kb", "-1"}, "from 0 to 32768"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    ParsedArguments parsed = ParseArguments(c.arguments);
    EXPECT_NE(parsed.error.find(c.error_contains), std::string::npos) << parsed.error;
  }
}

TEST(HostOptions, UsageLineNamesTheArgumentsOfEachMode) {
  EXPECT_NE(UsageLine("sheetrun", true).find("sheetrun [--headless]"), std::string::npos);
  // Checking the end of the line shows that nothing follows the data file, and that a false second
  // argument leaves PROGRAM out.
  EXPECT_TRUE(UsageLine("sheetrun", true).ends_with("PROGRAM[.OVR] [DATAFILE]"));
  EXPECT_TRUE(UsageLine("budget", false).ends_with("--ems-kb N] [DATAFILE]"));
}

TEST(HostOptions, BatchEntriesKeepTheirOrderAndTheRangeIsNormalised) {
  ParsedArguments parsed =
      ParseArguments({"--set", "B4=2500", "--set=B5==1", "--cells-range", "c9:a1", "DEMO"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.sets, (std::vector<std::string>{"B4=2500", "B5==1"}));
  ASSERT_TRUE(parsed.options.cells_range.has_value());
  // The corners may come in either order, in small letters and with a colon; they are stored as
  // first column, first row, last column, last row, so c9:a1 becomes 1, 1, 3, 9.
  EXPECT_EQ(*parsed.options.cells_range, (cells::CellRange{1, 1, 3, 9}));
  EXPECT_EQ(parsed.command_tail, "DEMO");
}

TEST(HostOptions, HelpAndVersionAreTakenWhereverTheyStand) {
  // Parsing only records the two flags, and both may be set at once; a program name before them is
  // no obstacle.
  ParsedArguments parsed = ParseArguments({"budget", "--help", "--version"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.help);
  EXPECT_TRUE(parsed.options.version);
  const std::string help = HelpText("sheetrun", true);
  EXPECT_TRUE(help.starts_with(UsageLine("sheetrun", true) + "\n"));
  for (const char* option : {"--headless", "--keys", "--screen-out", "--cells-out", "--drive",
                             "--conventional-kb", "--ems-kb", "--help"}) {
    // The two blanks in front tie the match to the option's own line in the list; "[--headless]"
    // in the usage line would not satisfy it.
    EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
  }
  EXPECT_TRUE(VersionLine("budget").starts_with("budget ")) << VersionLine("budget");
}

}  // namespace
}  // namespace sheetrun::app
