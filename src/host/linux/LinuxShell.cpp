#include "host/linux/LinuxShell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace sheetrun::host {

int LinuxShell::Run(const std::string& command) {
  const char* shell = std::getenv("SHELL");
  std::string program = shell != nullptr && *shell == '/' ? shell : "/bin/sh";
  terminal_.Suspend();
  pid_t child = fork();
  if (child == 0) {
    if (command.empty()) {
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    } else {
      execl(program.c_str(), program.c_str(), "-c", command.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int status = -1;
  if (child > 0) {
    int wait_status = 0;
    while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wait_status)) status = WEXITSTATUS(wait_status);
    if (status == 127) status = -1;  // the shell could not be started
  }
  terminal_.Resume();
  return status;
}

}  // namespace sheetrun::host
