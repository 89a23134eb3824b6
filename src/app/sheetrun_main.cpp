// The runner, and every stand-alone application made from it: host options off the command line,
// one Runtime over the terminal's host (or the in-memory one of --headless), the run, and the
// dumps of the end.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/GraphPictureFiles.h"
#include "app/HeadlessHost.h"
#include "app/HostOptions.h"
#include "app/KeyScript.h"
#include "app/Runtime.h"
#include "app/TerminalHost.h"
#include "host/linux/NewFileBeside.h"
#include "host/linux/TerminalUnavailable.h"
#include "program/BuildSettings.h"
#include "program/InternalError.h"

namespace {

using sheetrun::app::HostOptions;

// Lowers only A to Z, whatever the locale: Q is 81, and 81 - 65 + 97 gives 113, q. Other
// characters stay as they are.
std::string ProgramName(const sheetrun::program::BuildSettings& settings) {
  std::string name = settings.app_name;
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// Replaces what text held. If the file can't be opened, text is left alone; an empty file is a
// success with empty text.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// Commit comes last, so a file that couldn't be created or fully written returns false without
// being committed.
bool WriteFile(const std::string& path, const std::string& text) {
  sheetrun::host::NewFileBeside file;
  if (file.Create(path, O_WRONLY) != 0) return false;
  if (file.WriteAll(text.data(), text.size()) != 0) return false;
  return file.Commit() == 0;
}

// The DOS path of this executable: C: is the root of the host's files.
std::string OwnExecutable() {
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  // readlink adds no closing zero, so the string is built from the length. A failure gives an
  // empty path.
  if (length <= 0) return {};
  std::string path(buffer.data(), static_cast<size_t>(length));
  if (path.empty() || path.front() != '/') return {};
  std::string dos = "C:";
  // For example, /opt/app/run becomes C:\opt\app\run. The path must start at the root, or the
  // result would depend on a current directory.
  for (char c : path) dos += c == '/' ? '\\' : c;
  return dos;
}

// Where the printer ports lead: the options, else SHEETRUN_PRINTER (LPT1's spooler queue) and
// SHEETRUN_PRINTER_FILE (LPT1's file) from the environment.
sheetrun::host::PrinterRoutes PrinterRoutesOf(const HostOptions& options) {
  // The environment goes in first so that an option for the same port replaces it. It can fill
  // only slot 0, LPT1; the options reach other ports, with the port as the index counted from 0.
  // An empty variable counts as unset.
  sheetrun::host::PrinterRoutes routes;
  if (const char* queue = std::getenv("SHEETRUN_PRINTER"); queue != nullptr && *queue != '\0')
    routes.queue[0] = queue;
  if (const char* file = std::getenv("SHEETRUN_PRINTER_FILE"); file != nullptr && *file != '\0')
    routes.file[0] = file;
  for (const sheetrun::app::PrinterOption& o : options.printer_queues)
    routes.queue[static_cast<size_t>(o.port)] = o.value;
  for (const sheetrun::app::PrinterOption& o : options.printer_files)
    routes.file[static_cast<size_t>(o.port)] = o.value;
  for (const sheetrun::app::PrinterOption& o : options.serial_devices)
    routes.serial_device[static_cast<size_t>(o.port)] = o.value;
  return routes;
}

// Builds the host, runs the program and then writes the dumps. The texts are taken while the
// runtime still exists but written after it is gone, so that messages don't land on a screen still
// in use. Returns the program's exit code, or 1 when an output can't be written.
int Run(const std::string& program, const HostOptions& options, const std::string& tail,
        const sheetrun::program::BuildSettings& settings,
        const std::vector<sheetrun::app::ScriptedKey>& keys) {
  std::map<int, std::string> drives;
  for (const sheetrun::app::DriveMapping& drive : options.drives) {
    // D gives 68 - 65 + 1 = 4. The letter must be a capital, and a later mapping of the same
    // letter replaces the earlier one.
    drives[drive.letter - 'A' + 1] = drive.directory;
  }
  // A page is 16 KB and a remainder is dropped: 1000 KB gives 62 pages. Without the option there
  // are none.
  const int ems_pages = options.ems_kb.value_or(0) / 16;
  std::unique_ptr<sheetrun::host::Host> host;
  sheetrun::host::MemoryHost* memory = nullptr;
  if (options.headless) {
    auto headless = std::make_unique<sheetrun::app::HeadlessHost>(
        sheetrun::host::MemoryHostOptions{50, ems_pages}, drives, PrinterRoutesOf(options));
    // Taken before the move, and still good after it, because moving the unique_ptr leaves the
    // object where it is. It stays null for a terminal run.
    memory = &headless->Memory();
    host = std::move(headless);
  } else {
    host = sheetrun::app::MakeTerminalHost(drives, ems_pages, PrinterRoutesOf(options),
                                           options.graph_display);
  }
  std::optional<sheetrun::app::GraphPictureFiles> pictures;
  if (!options.graph_out.empty()) {
    // The sink refers to pictures, which is declared outside the runtime's block so that it
    // outlives the run that draws into it.
    pictures.emplace(options.graph_out);
    host->Graph().SetPictureSink([&pictures](sheetrun::host::GraphMode mode, int width, int height,
                                             std::span<const uint8_t> pixels) {
      pictures->Write(mode, width, height, pixels);
    });
  }
  int exit_code = 0;
  std::string failure;
  std::string screen_text;
  std::string cells_text;
  {
    sheetrun::app::Runtime runtime(std::move(host), memory, options, settings, keys);
    runtime.SetOwnExecutable(OwnExecutable());
    exit_code = runtime.Run(tail);
    // The screen and the cells below are collected after a failed run too, not just after a good
    // one.
    if (exit_code != 0) failure = runtime.FailureText();
    if (!options.screen_out.empty()) screen_text = runtime.FinalScreen().Text();
    if (!options.cells_out.empty()) {
      std::ostringstream cells;
      runtime.WriteCells(cells);
      cells_text = cells.str();
    }
  }  // the terminal is left here, and prints what the screen still shows
  // A script tells a failed start by the exit code, and its user by one line.
  if (exit_code != 0) {
    std::cerr << program << ": " << (failure.empty() ? "the program could not run" : failure)
              << "\n";
  }
  // A picture that couldn't be written turns even a successful run into exit code 1, and the
  // screen and cell dumps are then not written.
  if (pictures && !pictures->LastError().empty()) {
    std::cerr << program << ": cannot write " << pictures->LastError() << "\n";
    return 1;
  }
  // Written before the cells, so a failure here leaves the cells unwritten as well.
  if (!options.screen_out.empty() && !WriteFile(options.screen_out, screen_text)) {
    std::cerr << program << ": cannot write " << options.screen_out << ": " << std::strerror(errno)
              << "\n";
    return 1;
  }
  // "-" is standard output, for a batch run in a pipe.
  if (options.cells_out == "-") {
    std::cout << cells_text << std::flush;
  } else if (!options.cells_out.empty() && !WriteFile(options.cells_out, cells_text)) {
    std::cerr << program << ": cannot write " << options.cells_out << ": " << std::strerror(errno)
              << "\n";
    return 1;
  }
  return exit_code;
}

}  // namespace

// Settles everything that can be wrong with the command line and the key script before a host is
// made, so those errors print on an untouched terminal. Only then does Run start, with its
// exceptions turned into one line and exit code 1.
int main(int argc, char** argv) {
  const sheetrun::program::BuildSettings settings =
      sheetrun::program::BuildSettings::OfThisExecutable();
  const std::string program = ProgramName(settings);
  // With argc 0 there is no program name to skip, and the range stays empty.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  sheetrun::app::ParsedArguments parsed = sheetrun::app::ParseArguments(arguments);
  const HostOptions& options = parsed.options;
  // An error from the parser is kept; this one is set only when there is none.
  if (parsed.error.empty() && (options.keys_text || options.keys_file) && !options.headless) {
    parsed.error = "--keys needs --headless (in a terminal, type the keys)";
  }
  auto usage = [&](const std::string& problem) {
    std::cerr << program << ": " << problem << "\n"
              << sheetrun::app::UsageLine(program, settings.runner_mode) << "\n";
    return sheetrun::app::kUsageExitCode;
  };
  // Tested before help and version, so a faulty command line is reported even when it also asks
  // for those.
  if (!parsed.error.empty()) return usage(parsed.error);
  if (options.help) {
    std::cout << sheetrun::app::HelpText(program, settings.runner_mode);
    return 0;
  }
  if (options.version) {
    std::cout << sheetrun::app::VersionLine(program) << "\n";
    return 0;
  }

  std::vector<sheetrun::app::ScriptedKey> keys;
  if (options.keys_text || options.keys_file) {
    std::string text = options.keys_text.value_or("");
    // The file's text replaces that of keys_text, so the file wins when both are given.
    if (options.keys_file && !ReadFile(*options.keys_file, text)) {
      return usage("cannot read the key file " + *options.keys_file + ": " + std::strerror(errno));
    }
    sheetrun::app::KeyScript script = sheetrun::app::ParseKeyScript(text);
    if (!script.error.empty()) return usage("--keys: " + script.error);
    keys = std::move(script.keys);
  }

  // The runtime and its host are destroyed before a handler prints, as the stack unwinds first. An
  // exception also skips the dumps at the end of Run.
  try {
    return Run(program, options, parsed.command_tail, settings, keys);
  } catch (const sheetrun::host::TerminalUnavailable& error) {
    // The host's line names the program already.
    std::cerr << error.what() << "\n";
    return 1;
  } catch (const sheetrun::program::InternalError& error) {
    std::cerr << program << ": " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << "\n";
    return 1;
  }
}
