/*
 * Splits a command line into host options and the application's own arguments. One pass sorts each
 * argument, takes an option's value from behind its '=' or from the next argument, and hands it to
 * a small parser that checks its form and range. The first error ends the pass with its message
 * set and the options read so far still filled in, so a caller looks at the error before using
 * them. What is left over is joined into the command tail at the end.
 */
#include "app/HostOptions.h"

#include <cctype>
#include <charconv>

namespace sheetrun::app {
namespace {

// Limits of the memory a PC of the time could have: 640 KB of conventional memory and the 32 MB
// an expanded memory manager can hand out.
constexpr int kMaxConventionalKb = 640;
constexpr int kMaxEmsKb = 32768;

// The whole text must be the number: "64k" parses as 64 but stops before the end and is refused. A
// number too large for int fails by the error code. The value may be overwritten even when the
// result is false.
bool ParseKb(std::string_view text, int low, int high, int& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// "d=/srv/data" gives letter D and directory "/srv/data". The least length of three rules out an
// empty directory; whether the directory exists is not checked here.
bool ParseDrive(std::string_view text, DriveMapping& mapping) {
  if (text.size() < 3 || text[1] != '=') return false;
  char letter = text[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return false;
  mapping.letter = letter;
  mapping.directory = std::string(text.substr(2));
  return true;
}

// Column letters count in base 26 with A as 1: "AB12" gives 1 * 26 + 2 = 28 and row 12. "IV" gives
// 9 * 26 + 22 = 256, the last column accepted. A third letter is left to the digits and makes them
// fail, as does a missing row. Column and row are set only on success.
bool ParseCell(std::string_view text, int16_t& column, int16_t& row) {
  size_t letters = 0;
  int key = 0;
  while (letters < text.size() && letters < 2 &&
         std::isalpha(static_cast<unsigned char>(text[letters]))) {
    key = key * 26 + (std::toupper(static_cast<unsigned char>(text[letters])) - 'A' + 1);
    ++letters;
  }
  int number = 0;
  const std::string_view digits = text.substr(letters);
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (letters == 0 || key > 256 || error != std::errc() || end != digits.data() + digits.size() ||
      number < 1 || number > cells::kMaxWorksheetRow) {
    return false;
  }
  column = static_cast<int16_t>(key);
  row = static_cast<int16_t>(number);
  return true;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// "[PORT=]VALUE" for a parallel port, "PORT=VALUE" for a serial one.
bool ParsePrinterOption(std::string_view text, bool serial, PrinterOption& option) {
  // Only the first '=' divides, so "LPT1=a=b" names "a=b" on LPT1. A bare name that itself holds
  // an '=' therefore needs a port in front, or its beginning is taken for one and refused.
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    // A parallel option without a port means the first one, index 0; a serial option has no such
    // default.
    if (serial || text.empty()) return false;
    option = {0, std::string(text)};
    return true;
  }
  const std::string port = UpperAscii(text.substr(0, equals));
  const std::string_view value = text.substr(equals + 1);
  if (value.empty()) return false;
  if (serial) {
    if (port != "COM1" && port != "COM2") return false;
    // Ports are stored from 0, so the digit less '1' turns COM2 into 1.
    option = {port[3] - '1', std::string(value)};
    return true;
  }
  if (port == "PRN") {
    option = {0, std::string(value)};
    return true;
  }
  if (port.size() != 4 || port.compare(0, 3, "LPT") != 0 || port[3] < '1' || port[3] > '4') {
    return false;
  }
  option = {port[3] - '1', std::string(value)};
  return true;
}

}  // namespace

// Without a separator both corners are the same text, so "B4" is a range of one cell. With "..", a
// colon is not looked for. The range may be half written when the result is false, so use it only
// after true.
bool ParseCellsRange(std::string_view text, cells::CellRange& range) {
  std::string_view first = text, last = text;
  if (size_t dots = text.find(".."); dots != std::string_view::npos) {
    first = text.substr(0, dots);
    last = text.substr(dots + 2);
  } else if (size_t colon = text.find(':'); colon != std::string_view::npos) {
    first = text.substr(0, colon);
    last = text.substr(colon + 1);
  }
  if (!ParseCell(first, range.first_column, range.first_row) ||
      !ParseCell(last, range.last_column, range.last_row)) {
    return false;
  }
  range = cells::NormalizeRange(range);
  return true;
}

// Options that hold one value keep the last one given, while --set, --drive, --printer,
// --printer-file and --serial add to a list in the order given.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  HostOptions& options = parsed.options;
  std::vector<std::string> rest;
  bool host_options_ended = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An application argument does not end the host options: a "--" option after it is still taken
    // here. A single dash does not make a host option, so "-x" goes to the application.
    if (host_options_ended || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      rest.push_back(argument);
      continue;
    }
    if (argument == "--") {
      // The bare "--" is dropped; everything after it goes to the application, even what looks
      // like a host option.
      host_options_ended = true;
      continue;
    }
    std::string name = argument;
    std::optional<std::string> value;
    // Splitting at the first '=' keeps later ones in the value: "--set=B4=2500" gives the name
    // "--set" and the value "B4=2500".
    if (size_t equals = argument.find('='); equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    if (name == "--headless" || name == "--help" || name == "--version" || name == "--pic-png") {
      if (value) {
        parsed.error = name + " takes no value";
        return parsed;
      }
      // The last alternative stands for --pic-png, so a new flag must be added both to the test
      // above and to this choice, or it would switch that one on.
      bool& flag = name == "--headless"  ? options.headless
                   : name == "--help"    ? options.help
                   : name == "--version" ? options.version
                                         : options.pic_png;
      flag = true;
      continue;
    }
    // This list must agree with the branches below. The last branch treats whatever reaches it as
    // a memory size, so a name added here without a branch of its own would set the expanded
    // memory.
    const bool takes_value =
        name == "--keys" || name == "--screen-out" || name == "--cells-out" || name == "--drive" ||
        name == "--conventional-kb" || name == "--ems-kb" || name == "--set" ||
        name == "--cells-range" || name == "--printer" || name == "--printer-file" ||
        name == "--serial" || name == "--graph-out" || name == "--graph-display";
    if (!takes_value) {
      parsed.error = "unknown option " + name;
      return parsed;
    }
    // "--keys=" counts as having a value, an empty one, and takes nothing more. Without '=' the
    // next argument is the value whatever it looks like, even one that begins with "--".
    if (!value) {
      if (i + 1 >= arguments.size()) {
        parsed.error = name + " needs a value";
        return parsed;
      }
      value = arguments[++i];
    }
    if (name == "--keys") {
      // A leading '@' always means a file. Each form clears the other, so at most one of text and
      // file is set and the last --keys wins.
      if (!value->empty() && (*value)[0] == '@') {
        if (value->size() == 1) {
          parsed.error = "--keys @FILE needs a file name";
          return parsed;
        }
        options.keys_file = value->substr(1);
        options.keys_text.reset();
      } else {
        options.keys_text = *value;
        options.keys_file.reset();
      }
    } else if (name == "--screen-out" || name == "--cells-out" || name == "--graph-out") {
      if (value->empty()) {
        parsed.error = name + " needs a file name";
        return parsed;
      }
      (name == "--screen-out"  ? options.screen_out
       : name == "--cells-out" ? options.cells_out
                               : options.graph_out) = *value;
    } else if (name == "--set") {
      // Only the shape is checked: "=5" has no cell and is refused, while "B4=" passes with an
      // empty entry. The text is stored undivided, and the address is not examined here.
      const size_t equals = value->find('=');
      if (equals == std::string::npos || equals == 0) {
        parsed.error = "--set needs a cell, '=' and the entry, as in B4=2500";
        return parsed;
      }
      options.sets.push_back(*value);
    } else if (name == "--cells-range") {
      cells::CellRange range;
      if (!ParseCellsRange(*value, range)) {
        parsed.error = "--cells-range needs a cell or a range, as in A1..C9";
        return parsed;
      }
      options.cells_range = range;
    } else if (name == "--printer" || name == "--printer-file" || name == "--serial") {
      const bool serial = name == "--serial";
      PrinterOption option;
      if (!ParsePrinterOption(*value, serial, option)) {
        parsed.error = serial
                           ? "--serial needs COM1= or COM2= and a device, as in COM1=/dev/ttyUSB0"
                           : name + " needs a name, or LPT1= to LPT4= and a name";
        return parsed;
      }
      (serial                ? options.serial_devices
       : name == "--printer" ? options.printer_queues
                             : options.printer_files)
          .push_back(std::move(option));
    } else if (name == "--graph-display") {
      if (*value != "auto" && *value != "kitty" && *value != "sixel" && *value != "blocks") {
        parsed.error = "--graph-display takes auto, kitty, sixel or blocks";
        return parsed;
      }
      options.graph_display = *value;
    } else if (name == "--drive") {
      DriveMapping mapping;
      if (!ParseDrive(*value, mapping)) {
        parsed.error = "--drive needs a drive letter, '=' and a directory, as in D=/srv/data";
        return parsed;
      }
      options.drives.push_back(std::move(mapping));
    } else {
      const bool conventional = name == "--conventional-kb";
      int kb = 0;
      // Expanded memory may be 0, which is to have none; conventional memory starts at 1.
      const int low = conventional ? 1 : 0;
      const int high = conventional ? kMaxConventionalKb : kMaxEmsKb;
      if (!ParseKb(*value, low, high, kb)) {
        parsed.error = name + " needs a whole number of kilobytes from " + std::to_string(low) +
                       " to " + std::to_string(high);
        return parsed;
      }
      (conventional ? options.conventional_kb : options.ems_kb) = kb;
    }
  }
  // Arguments are joined by single blanks without quoting, so "APP" and "DATA" become "APP DATA",
  // and an argument that holds a blank can no longer be told from two.
  for (const std::string& argument : rest) {
    if (!parsed.command_tail.empty()) parsed.command_tail += ' ';
    parsed.command_tail += argument;
  }
  return parsed;
}

// Only runner mode shows a program argument; otherwise the data file is the sole argument of the
// application. The options are fixed text, so a change in ParseArguments has to be carried over
// here by hand.
std::string UsageLine(std::string_view program, bool runner_mode) {
  std::string line = "usage: ";
  line += program;
  line +=
      " [--headless] [--keys TEXT|@FILE] [--set ADDRESS=ENTRY] [--screen-out FILE]"
      " [--cells-out FILE|-] [--cells-range RANGE] [--drive D=DIR]"
      " [--printer [LPTn=]QUEUE] [--printer-file [LPTn=]FILE] [--serial COMn=DEVICE]"
      " [--graph-out FILE.png] [--pic-png] [--graph-display auto|kitty|sixel|blocks]"
      " [--conventional-kb N] [--ems-kb N] ";
  line += runner_mode ? "PROGRAM[.OVR] [DATAFILE]" : "[DATAFILE]";
  return line;
}

// Begins with the usage line, which has no line end of its own; the text that follows supplies it.
std::string HelpText(std::string_view program, bool runner_mode) {
  std::string text = UsageLine(program, runner_mode);
  text += runner_mode ? "\nRuns a worksheet application: its program file, with a data file.\n"
                      : "\nRuns this worksheet application, with a data file.\n";
  text +=
      "Host options come before the application's own arguments and never reach it:\n"
      "  --headless             no terminal: an in-memory screen and keyboard\n"
      "  --keys TEXT|@FILE      the keys typed, in macro key syntax (with --headless)\n"
      "  --screen-out FILE      the screen at the end, as text and attribute lines\n"
      "  --cells-out FILE|-     every worksheet cell at the end, as CSV (- standard output)\n"
      "  --cells-range RANGE    only the cells of RANGE (A1..C9) in --cells-out\n"
      "  --set ADDRESS=ENTRY    typed into the cell once the program has loaded (repeatable)\n"
      "  --drive D=DIR          DOS drive D: is the host directory DIR\n"
      "  --printer [LPTn=]QUEUE the print spooler's queue for a parallel port (else the default)\n"
      "  --printer-file [LPTn=]FILE  a file a parallel port's output is added to\n"
      "  --serial COMn=DEVICE   the serial device of COM1 or COM2 (/dev/ttyS0, /dev/ttyS1)\n"
      "  --conventional-kb N    conventional memory for the cells (up to 640)\n"
      "  --ems-kb N             expanded memory for the cells (up to 32768)\n"
      "  --help, --version      this text, or the version\n"
      "Exit status: 0 when the application ended, 1 when it could not run, 2 for a bad option.\n";
  return text;
}

std::string VersionLine(std::string_view program) {
  std::string line(program);
  line += " ";
  line += SHEETRUN_VERSION;
  return line;
}

}  // namespace sheetrun::app
