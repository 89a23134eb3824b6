#pragma once
// The host options: the arguments that start with "--" and steer the Linux side of a run (no
// terminal, scripted keys, dumps at the end, drive mapping, memory sizes). They are taken off the
// command line before the DOS command line is made from what is left, so the application never
// sees them. "--" alone ends the host options; every later argument goes to the application.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheetrun::app {

struct DriveMapping {
  char letter = 'D';      // upper case, A to Z
  std::string directory;  // a host directory
};

struct HostOptions {
  bool headless = false;
  // --keys TEXT, or --keys @FILE (keys_file then names the file and keys_text is empty).
  std::optional<std::string> keys_text;
  std::optional<std::string> keys_file;
  std::string screen_out;
  std::string cells_out;
  std::vector<DriveMapping> drives;
  std::optional<int> conventional_kb;
  std::optional<int> ems_kb;
  // Each graph shown is written as a PNG: the first to this file, the n-th beside it with "-n"
  // before the extension.
  std::string graph_out;
  // Graph Save writes a PNG of the graph beside each PIC file.
  bool pic_png = false;
  // How a terminal shows graphs: "auto" (the best the terminal has), "kitty", "sixel", "blocks".
  std::string graph_display = "auto";
};

struct ParsedArguments {
  HostOptions options;
  // The DOS command tail: the remaining arguments joined by blanks.
  std::string command_tail;
  // Empty when the arguments were good; else what was wrong, for the usage report.
  std::string error;
};

// Takes the host options off argv[1..]; both "--option VALUE" and "--option=VALUE" are read.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// The one usage line printed with a malformed option, for the program named `program`.
std::string UsageLine(std::string_view program, bool runner_mode);

// The exit code of a run stopped by a malformed host option.
constexpr int kUsageExitCode = 2;

}  // namespace sheetrun::app
