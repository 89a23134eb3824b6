#pragma once
// A print as a user makes it: an application source made into a program, the runner started
// headless with the keys of a Print command, and the bytes that reached the print file or the
// printer's file afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "e2e/E2e.h"

namespace sheetrun::print_test {

class PrintRun : public ::testing::Test {
 protected:
  void Make(const std::string& source) {
    { std::ofstream(scratch / "app.src") << source; }
    e2e::ProgramRun made =
        e2e::RunProgram(SHEETMK_BINARY, {"app.src", "-o", "APP.OVR"}, scratch.Path());
    ASSERT_EQ(made.exit_code, 0) << made.error_output;
  }
  // The screen at the end of the run.
  std::vector<std::string> Run(const std::string& keys, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {"--headless", "--keys", keys, "--screen-out",
                                          "screen.txt"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("APP");
    e2e::ProgramRun run = e2e::RunProgram(SHEETRUN_BINARY, arguments, scratch.Path());
    EXPECT_EQ(run.exit_code, 0) << run.error_output;
    return e2e::ReadLines(scratch / "screen.txt");
  }
  std::string Bytes(const std::string& name) { return e2e::ReadText(scratch / name); }
  static bool Shows(const std::vector<std::string>& screen, const std::string& text) {
    return std::any_of(screen.begin(), screen.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }
  // Lines each ended by `end`.
  static std::string Lines(std::initializer_list<std::string> lines,
                           const std::string& end = "\r\n") {
    std::string out;
    for (const std::string& line : lines) out += line + end;
    return out;
  }
  static std::string Blank(int count, const std::string& end = "\r\n") {
    std::string out;
    for (int n = 0; n < count; ++n) out += end;
    return out;
  }

  e2e::ScratchDirectory scratch;
};

}  // namespace sheetrun::print_test
