#include "app/HostOptions.h"

#include <charconv>

namespace sheetrun::app {
namespace {

// Limits of the memory a PC of the time could have: 640 KB of conventional memory and the 32 MB
// an expanded memory manager can hand out.
constexpr int kMaxConventionalKb = 640;
constexpr int kMaxEmsKb = 32768;

bool ParseKb(std::string_view text, int low, int high, int& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool ParseDrive(std::string_view text, DriveMapping& mapping) {
  if (text.size() < 3 || text[1] != '=') return false;
  char letter = text[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return false;
  mapping.letter = letter;
  mapping.directory = std::string(text.substr(2));
  return true;
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  HostOptions& options = parsed.options;
  std::vector<std::string> rest;
  bool host_options_ended = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (host_options_ended || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      rest.push_back(argument);
      continue;
    }
    if (argument == "--") {
      host_options_ended = true;
      continue;
    }
    std::string name = argument;
    std::optional<std::string> value;
    if (size_t equals = argument.find('='); equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    if (name == "--headless" || name == "--pic-png") {
      if (value) {
        parsed.error = name + " takes no value";
        return parsed;
      }
      (name == "--headless" ? options.headless : options.pic_png) = true;
      continue;
    }
    const bool takes_value = name == "--keys" || name == "--screen-out" || name == "--cells-out" ||
                             name == "--drive" || name == "--conventional-kb" ||
                             name == "--ems-kb" || name == "--graph-out" ||
                             name == "--graph-display";
    if (!takes_value) {
      parsed.error = "unknown option " + name;
      return parsed;
    }
    if (!value) {
      if (i + 1 >= arguments.size()) {
        parsed.error = name + " needs a value";
        return parsed;
      }
      value = arguments[++i];
    }
    if (name == "--keys") {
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
  for (const std::string& argument : rest) {
    if (!parsed.command_tail.empty()) parsed.command_tail += ' ';
    parsed.command_tail += argument;
  }
  return parsed;
}

std::string UsageLine(std::string_view program, bool runner_mode) {
  std::string line = "usage: ";
  line += program;
  line +=
      " [--headless] [--keys TEXT|@FILE] [--screen-out FILE] [--cells-out FILE] [--drive D=DIR]"
      " [--graph-out FILE.png] [--pic-png] [--graph-display auto|kitty|sixel|blocks]"
      " [--conventional-kb N] [--ems-kb N] ";
  line += runner_mode ? "PROGRAM[.OVR] [DATAFILE]" : "[DATAFILE]";
  return line;
}

}  // namespace sheetrun::app
