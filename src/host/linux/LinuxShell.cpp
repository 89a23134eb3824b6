/*
 * Runs the user's shell as a child process and returns its exit status, 128 plus the signal number
 * if a signal ended it, or kCouldNotStart when the pipe, fork or exec fails. Run suspends the
 * terminal, writes the notice, forks with breaks ignored, then waits first for the exec report and
 * next for the child's end. The terminal is resumed on each of these outcomes.
 */
#include "host/linux/LinuxShell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace sheetrun::host {

namespace {

std::string ShellProgram() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A failed write drops the rest of the text without a report, so a lost notice does not stop
    // the shell from running.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Ctrl+C and Ctrl+\ ignored for as long as it lives, the dispositions before it put back after.
class IgnoredBreaks {
 public:
  IgnoredBreaks() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~IgnoredBreaks() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  IgnoredBreaks(const IgnoredBreaks&) = delete;
  IgnoredBreaks& operator=(const IgnoredBreaks&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

// In the child, before exec: the signals as a fresh program has them, the terminal as its
// standard files.
void PrepareChild(int input_fd, int output_fd) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  // Ignored signals stay ignored across exec, so the SIG_IGN inherited from the parent has to be
  // undone here.
  sigaction(SIGINT, &standard, nullptr);
  sigaction(SIGQUIT, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (input_fd != STDIN_FILENO) dup2(input_fd, STDIN_FILENO);
  if (output_fd != STDOUT_FILENO) dup2(output_fd, STDOUT_FILENO);
  if (output_fd != STDERR_FILENO && output_fd != STDOUT_FILENO) dup2(output_fd, STDERR_FILENO);
}

}  // namespace

int LinuxShell::Run(const std::string& command, const std::string& notice) {
  const std::string program = ShellProgram();
  std::vector<char*> argv;
  // The vector holds bare pointers into program and command, which both have to stay unchanged
  // until the exec.
  argv.push_back(const_cast<char*>(program.c_str()));
  if (!command.empty()) {
    argv.push_back(const_cast<char*>("-c"));
    argv.push_back(const_cast<char*>(command.c_str()));
  }
  argv.push_back(nullptr);

  const int input_fd = terminal_ != nullptr ? terminal_->InputFd() : STDIN_FILENO;
  const int output_fd = terminal_ != nullptr ? terminal_->OutputFd() : STDOUT_FILENO;
  if (terminal_ != nullptr) terminal_->Suspend();
  if (!notice.empty()) WriteAll(output_fd, notice + "\r\n");

  // The child says through this pipe why exec failed; a successful exec closes it unwritten.
  int report[2];
  int status = kCouldNotStart;
  if (pipe2(report, O_CLOEXEC) == 0) {
    // In force before the fork and until the child has been waited for, so no break reaches the
    // parent at its default in between.
    IgnoredBreaks ignored;
    const pid_t child = fork();
    if (child == 0) {
      PrepareChild(input_fd, output_fd);
      execvp(program.c_str(), argv.data());
      const int reason = errno;
      (void)!write(report[1], &reason, sizeof reason);
      // _exit leaves out the exit handlers and the stdio buffers copied from the parent, which
      // would otherwise run or be written twice.
      _exit(127);
    }
    // The parent's own write end has to go first, or the read below would never see the end of the
    // pipe.
    close(report[1]);
    if (child > 0) {
      int reason = 0;
      ssize_t got;
      do {
        got = read(report[0], &reason, sizeof reason);
      } while (got < 0 && errno == EINTR);
      int wait_status = 0;
      pid_t waited;
      do {
        waited = waitpid(child, &wait_status, 0);
      } while (waited < 0 && errno == EINTR);
      // A reason read from the pipe means exec failed, so the child's 127 is not taken for a
      // result; a 127 from a shell that did start is returned as it is.
      if (got <= 0 && waited == child) {
        if (WIFEXITED(wait_status)) status = WEXITSTATUS(wait_status);
        // A child killed by signal 9 gives 137.
        if (WIFSIGNALED(wait_status)) status = 128 + WTERMSIG(wait_status);
      }
    }
    close(report[0]);
  }
  if (terminal_ != nullptr) terminal_->Resume();
  return status;
}

}  // namespace sheetrun::host
