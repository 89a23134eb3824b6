#pragma once
// Records the commands it is asked to run, with the notices shown before them, and answers with a
// set exit status (CommandShell::kCouldNotStart for an interpreter that cannot be started).
#include <string>
#include <vector>

#include "host/CommandShell.h"

namespace sheetrun::host {

class MemoryShell : public CommandShell {
 public:
  int Run(const std::string& command, const std::string& notice) override {
    commands_.push_back(command);
    notices_.push_back(notice);
    return status_;
  }
  const std::vector<std::string>& Commands() const { return commands_; }
  const std::vector<std::string>& Notices() const { return notices_; }
  void SetStatus(int status) { status_ = status; }

 private:
  std::vector<std::string> commands_;
  std::vector<std::string> notices_;
  int status_ = 0;
};

}  // namespace sheetrun::host
