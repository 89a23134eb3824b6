#pragma once
// The terminal cannot be used (no tty, unknown terminal type). main shows the message as one
// line on stderr and ends with a non-zero exit code.
#include <stdexcept>
#include <string>

namespace sheetrun::host {

class TerminalUnavailable : public std::runtime_error {
 public:
  explicit TerminalUnavailable(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sheetrun::host
