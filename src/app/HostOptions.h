#pragma once
// The host options: the arguments that start with "--" and steer the Linux side of a run (no
// terminal, scripted keys, dumps at the end, drive mapping, memory sizes). They are taken off the
// command line before the DOS command line is made from what is left, so the application never
// sees them. "--" alone ends the host options; every later argument goes to the application.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cells/CellTypes.h"

namespace sheetrun::app {

struct DriveMapping {
  char letter = 'D';      // upper case, A to Z
  std::string directory;  // a host directory
};

// --printer [PORT=]QUEUE, --printer-file [PORT=]FILE, --serial PORT=DEVICE: PORT is LPT1 to
// LPT4 (PRN is LPT1) or COM1 and COM2; without one, a queue or file is LPT1's.
struct PrinterOption {
  int port = 0;  // 0..3 LPT1..LPT4, or 0..1 COM1..COM2
  std::string value;
};

struct HostOptions {
  // --help and --version: the text is printed and nothing runs.
  bool help = false;
  bool version = false;
  bool headless = false;
  // --keys TEXT, or --keys @FILE (keys_file then names the file and keys_text is empty).
  std::optional<std::string> keys_text;
  std::optional<std::string> keys_file;
  std::string screen_out;
  std::string cells_out;
  std::vector<DriveMapping> drives;
  std::optional<int> conventional_kb;
  std::optional<int> ems_kb;
  // --set ADDRESS=ENTRY, in the order given: typed into the cells once the program is loaded.
  std::vector<std::string> sets;
  // --cells-range: the cells --cells-out writes (all when unset).
  std::optional<cells::CellRange> cells_range;
  std::vector<PrinterOption> printer_queues;
  std::vector<PrinterOption> printer_files;
  std::vector<PrinterOption> serial_devices;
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

// A cell or range as --cells-range gives it: "B4", "A1..C9" or "A1:C9", columns A to IV.
bool ParseCellsRange(std::string_view text, cells::CellRange& range);

// The one usage line printed with a malformed option, for the program named `program`.
std::string UsageLine(std::string_view program, bool runner_mode);
// What --help prints: the usage line and a line for each host option.
std::string HelpText(std::string_view program, bool runner_mode);
// What --version prints.
std::string VersionLine(std::string_view program);

// The exit code of a run stopped by a malformed host option.
constexpr int kUsageExitCode = 2;

}  // namespace sheetrun::app
