/*
 * Prints by collecting a port's bytes into a job that goes either to a file or to the standard
 * input of a spooler client. The first WriteByte starts the job, later ones fill a buffer that is
 * flushed in blocks, and EndJob flushes the rest, waits for the client and resets the slot. The
 * job's pid tells the kinds apart: zero or above is a running client, -1 none, -2 one already
 * reaped. A failure sticks to the job until EndJob clears it.
 */
#include "host/linux/LinuxPrinter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace sheetrun::host {
namespace {

constexpr size_t kFlushBytes = 4096;

// A name with a slash is checked as it stands, without a search. The result is empty when nothing
// fits.
std::string FindOnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    return access(program.c_str(), X_OK) == 0 ? program : std::string();
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // The test is <= so that an empty last entry counts too: "/bin:" gives "/bin" and then the
  // current directory.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir.push_back('.');
    std::string candidate = dir;
    candidate += '/';
    candidate += program;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return {};
}

bool WriteAll(int fd, const uint8_t* data, size_t size, bool socket) {
  while (size > 0) {
    // MSG_NOSIGNAL makes a closed peer an error return; otherwise SIGPIPE would by default end the
    // process. It works only on sockets, hence write for files.
    const ssize_t n = socket ? send(fd, data, size, MSG_NOSIGNAL) : write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

LinuxPrinter::LinuxPrinter(PrinterRoutes routes) : routes_(std::move(routes)) {
  client_path_ = FindOnPath(routes_.spooler_client);
}

LinuxPrinter::~LinuxPrinter() {
  for (Job& job : jobs_) {
    if (job.open) Finish(job);
  }
}

// With a client installed, a port goes to the spooler if it has a queue, even an empty name, or
// has no file. Without one, a file is the only route left.
LinuxPrinter::Route LinuxPrinter::RouteOf(int port) const {
  const size_t p = static_cast<size_t>(port);
  const bool file = !routes_.file[p].empty();
  if (SpoolerInstalled() && (routes_.queue[p] || !file)) return Route::kSpooler;
  return file ? Route::kFile : Route::kNone;
}

uint8_t LinuxPrinter::Initialise(int port) {
  return Status(port);
}

uint8_t LinuxPrinter::Status(int port) {
  if (port < 0 || port >= kPorts || RouteOf(port) == Route::kNone) return kNotConnected;
  Job& job = jobs_[static_cast<size_t>(port)];
  if (job.open) LookAtClient(job);
  return job.failed ? uint8_t{kPrinterIoError | kPrinterTimeOut} : kReady;
}

// Ready may mean only that the byte is buffered: a write error shows at the 4096th byte or at
// EndJob.
uint8_t LinuxPrinter::WriteByte(int port, uint8_t byte) {
  if (port < 0 || port >= kPorts || RouteOf(port) == Route::kNone) return kNotConnected;
  Job& job = jobs_[static_cast<size_t>(port)];
  if (!job.open && !job.failed && !Start(port, job)) job.failed = true;
  if (job.failed) return kPrinterIoError | kPrinterTimeOut;
  job.pending.push_back(byte);
  if (job.pending.size() >= kFlushBytes && !Flush(job)) job.failed = true;
  return job.failed ? uint8_t{kPrinterIoError | kPrinterTimeOut} : kReady;
}

uint8_t LinuxPrinter::EndJob(int port) {
  if (port < 0 || port >= kPorts) return kNotConnected;
  Job& job = jobs_[static_cast<size_t>(port)];
  bool ok = !job.failed;
  // Finish comes first in the expression, so that an earlier failure cannot skip the clean-up.
  if (job.open) ok = Finish(job) && ok;
  job = Job{};
  if (RouteOf(port) == Route::kNone) return kNotConnected;
  return ok ? kReady : uint8_t{kPrinterIoError | kPrinterTimeOut};
}

bool LinuxPrinter::Start(int port, Job& job) {
  const size_t p = static_cast<size_t>(port);
  if (RouteOf(port) == Route::kFile) {
    // O_APPEND puts each job after what the file already holds.
    job.fd =
        open(routes_.file[p].c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
    job.open = job.fd >= 0;
    return job.open;
  }
  int pair[2];
  // Close-on-exec keeps our end out of the client; if it held a copy, it would never see its input
  // end. The copy made on descriptor 0 loses the flag and survives.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  // The job's bytes go as they are (raw), and the client says nothing on the terminal.
  std::vector<std::string> args{client_path_, "-s", "-o", "raw", "-t", "sheetrun"};
  // An empty queue name leaves out -d, so the client chooses the destination.
  if (routes_.queue[p] && !routes_.queue[p]->empty()) {
    args.push_back("-d");
    args.push_back(*routes_.queue[p]);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, client_path_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pair[1]);
  if (spawned != 0) {
    close(pair[0]);
    return false;
  }
  job.fd = pair[0];
  job.pid = pid;
  job.open = true;
  return true;
}

// The buffer is emptied even when the write fails, so lost bytes are not sent again.
bool LinuxPrinter::Flush(Job& job) {
  if (job.pending.empty()) return true;
  const bool ok = WriteAll(job.fd, job.pending.data(), job.pending.size(), job.pid >= 0);
  job.pending.clear();
  return ok;
}

void LinuxPrinter::LookAtClient(Job& job) {
  if (job.pid < 0 || job.failed) return;
  int status = 0;
  // WNOHANG keeps a status query from blocking. A client that exits while its input is still open
  // counts as failed, whatever its exit status.
  const pid_t done = waitpid(job.pid, &status, WNOHANG);
  if (done == job.pid) {
    job.pid = -2;  // reaped: its answer was no
    job.failed = true;
  }
}

bool LinuxPrinter::Finish(Job& job) {
  bool ok = Flush(job) && !job.failed;
  if (job.fd >= 0) {
    // The client must see the end of its input before the wait below, or both sides would wait for
    // each other.
    if (job.pid >= 0) shutdown(job.fd, SHUT_WR);
    // For a file, close can report a late write error, so it counts; for a client the exit status
    // decides.
    if (close(job.fd) != 0 && job.pid < 0) ok = false;
  }
  if (job.pid >= 0) {
    int status = 0;
    pid_t done;
    do {
      done = waitpid(job.pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    ok = ok && done == job.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else if (job.pid == -2) {
    ok = false;
  }
  job.open = false;
  job.fd = -1;
  job.pid = -1;
  return ok;
}

}  // namespace sheetrun::host
