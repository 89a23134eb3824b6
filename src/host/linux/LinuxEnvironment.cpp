/*
 * Looks a variable up in the process environment and rewrites the two path variables into DOS
 * form, the list entry by entry through DosPathOf.
 */
#include "host/linux/LinuxEnvironment.h"

#include <cstdlib>

namespace sheetrun::host {

std::string LinuxEnvironment::DosPathOf(std::string_view host_path) {
  std::string dos = host_path.starts_with('/') ? "C:" : "";
  for (char c : host_path) dos += c == '/' ? '\\' : c;
  return dos;
}

std::string LinuxEnvironment::DosPathListOf(std::string_view host_list) {
  std::string dos;
  while (!host_list.empty()) {
    const size_t end = host_list.find(':');
    const std::string_view entry = host_list.substr(0, end);
    // Empty entries are dropped, so "/bin::/x" gives "C:\bin;C:\x".
    if (!entry.empty()) {
      if (!dos.empty()) dos += ';';
      dos += DosPathOf(entry);
    }
    if (end == std::string_view::npos) break;
    host_list.remove_prefix(end + 1);
  }
  return dos;
}

std::optional<std::string> LinuxEnvironment::Get(std::string_view name) const {
  const char* value = std::getenv(std::string(name).c_str());
  // An unset variable gives nullopt, one set to nothing an empty string.
  if (value == nullptr) return std::nullopt;
  if (name == "PATH") return DosPathListOf(value);
  if (name == "VMPATH") return DosPathOf(value);
  return std::string(value);
}

}  // namespace sheetrun::host
