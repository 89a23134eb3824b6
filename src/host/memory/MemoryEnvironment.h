/*
 * Keeps variables in a map of its own, apart from the process's environment.
 */
#pragma once
// Environment variables set by the test.
#include <map>

#include "host/Environment.h"

namespace sheetrun::host {

class MemoryEnvironment : public Environment {
 public:
  std::optional<std::string> Get(std::string_view name) const override {
    auto found = values_.find(std::string(name));
    // A variable that is not set gives nullopt, while one set to empty text gives an empty string.
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  void Set(std::string_view name, std::string_view value) {
    values_[std::string(name)] = std::string(value);
  }
  void Unset(std::string_view name) { values_.erase(std::string(name)); }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace sheetrun::host
