#pragma once
// Records the commands it is asked to run and answers with a set exit status.
#include <vector>

#include "host/CommandShell.h"

namespace sheetrun::host {

class MemoryShell : public CommandShell {
 public:
  int Run(const std::string& command) override {
    commands_.push_back(command);
    return status_;
  }
  const std::vector<std::string>& Commands() const { return commands_; }
  void SetStatus(int status) { status_ = status; }

 private:
  std::vector<std::string> commands_;
  int status_ = 0;
};

}  // namespace sheetrun::host
