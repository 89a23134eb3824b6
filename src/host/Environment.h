#pragma once
// The DOS environment ("PATH", "VMPATH"), read through the host so that tests can set it.
#include <optional>
#include <string>
#include <string_view>

namespace sheetrun::host {

class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> Get(std::string_view name) const = 0;
};

}  // namespace sheetrun::host
