#pragma once
// The process environment.
#include <cstdlib>
#include <string>

#include "host/Environment.h"

namespace sheetrun::host {

class LinuxEnvironment : public Environment {
 public:
  std::optional<std::string> Get(std::string_view name) const override {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }
};

}  // namespace sheetrun::host
