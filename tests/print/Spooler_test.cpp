// Printing to the real print spooler: a CUPS scheduler of the test's own (its own socket, spool
// and configuration in a scratch directory) with one raw queue whose back end adds each job to a
// file; the runner prints to LPT1 with --printer naming that queue, and the job's bytes must be
// those of the report. Skipped, saying why, where CUPS is not installed or will not start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "print/PrintRun.h"

namespace sheetrun::print_test {
namespace {

namespace fs = std::filesystem;

// A private CUPS scheduler is built under the scratch directory, started as a child process and
// given one raw queue, and then the runner prints to it. SetUp must go in order: directories and
// configuration first, then the scheduler, then a wait for its socket, and only then the queue,
// which needs a scheduler that answers. The tests compare the bytes the queue's back end captured,
// or look for the error on the screen. TearDown stops the scheduler even after a skip.
bool Installed(const char* path) {
  return access(path, X_OK) == 0;
}

bool CanConnect(const std::string& socket_path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its closing zero must fit the fixed array, hence >= and not >. A longer path can
  // never connect, so SetUp ends in a skip.
  if (socket_path.size() >= sizeof address.sun_path) {
    close(fd);
    return false;
  }
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

// Without `wait` the result is the child's process id, which the caller must stop and reap. With
// it, the result is the exit code, or -1 if a signal ended the child.
int Spawn(const std::vector<std::string>& args, const fs::path& log, bool wait) {
  const pid_t child = fork();
  if (child == 0) {
    // Both streams append to one log, so neither overwrites what the other wrote.
    FILE* out = std::freopen(log.c_str(), "a", stdout);
    FILE* err = std::freopen(log.c_str(), "a", stderr);
    // _exit leaves the test process's exit handlers and copied output buffers alone; 127 says the
    // program could not be started.
    if (out == nullptr || err == nullptr) _exit(127);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (!wait) return child;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Spooler : public PrintRun {
 protected:
  void SetUp() override {
    for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lp"}) {
      if (!Installed(tool))
        GTEST_SKIP() << tool << " is not installed (scripts/setup installs CUPS)";
    }
    root_ = scratch / "cups";
    // The scheduler's back ends run as its own user: they must reach the directories.
    for (const char* dir :
         {"", "/spool", "/tmp", "/cache", "/state", "/ppd", "/out", "/bin", "/bin/backend"}) {
      fs::create_directories(root_.string() + dir);
    }
    chmod(scratch.Path().c_str(), 0755);
    chmod(root_.c_str(), 0755);
    // Back ends under another user must create files here; the sticky bit keeps users from
    // removing each other's.
    chmod((root_ / "out").c_str(), 01777);
    chmod((root_ / "tmp").c_str(), 01777);
    socket_ = (root_ / "cups.sock").string();
    {
      // The inner block closes both files, so their text is on disk before the scheduler reads it.
      std::ofstream conf(root_ / "cupsd.conf");
      conf << "Listen " << socket_ << "\nLogLevel warn\n<Location />\n  Order allow,deny\n"
           << "  Allow all\n</Location>\n";
      std::ofstream files(root_ / "cups-files.conf");
      files << "ServerRoot " << root_.string() << "\nRequestRoot " << (root_ / "spool").string()
            << "\nTempDir " << (root_ / "tmp").string() << "\nCacheDir "
            << (root_ / "cache").string() << "\nStateDir " << (root_ / "state").string()
            << "\nErrorLog " << (root_ / "error_log").string() << "\nAccessLog "
            << (root_ / "access_log").string() << "\nPageLog " << (root_ / "page_log").string()
            << "\nServerBin " << (root_ / "bin").string() << "\n";
    }
    // The scheduler's own file: device sends a raw job without filters nowhere, so the queue's
    // back end is a file writer of the test's own, beside the installed helpers.
    for (const auto& entry : fs::directory_iterator("/usr/lib/cups")) {
      // "backend" is left out because a directory of that name already stands in bin, where the
      // link would fail.
      if (entry.path().filename() != "backend")
        fs::create_symlink(entry.path(), root_ / "bin" / entry.path().filename());
    }
    // The file name is also the scheme of the queue's address: "capture:/x/job.prn" runs this
    // script, which strips the scheme to get the output path.
    const fs::path backend = root_ / "bin" / "backend" / "capture";
    {
      // Called without arguments, a back end must list its devices. Otherwise the sixth argument
      // names the job's file, or the job comes on standard input. Appending makes a second job
      // show up as extra bytes.
      std::ofstream script(backend);
      script
          << "#!/bin/sh\n[ $# -eq 0 ] && { echo 'file capture \"Unknown\" \"Capture\"'; exit 0; }\n"
          << "out=\"${DEVICE_URI#capture:}\"\n"
          << "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n";
    }
    chmod(backend.c_str(), 0755);
    // With -f the scheduler stays in the foreground, so the id kept here is the one TearDown must
    // signal.
    scheduler_ = Spawn({"/usr/sbin/cupsd", "-f", "-c", (root_ / "cupsd.conf").string(), "-s",
                        (root_ / "cups-files.conf").string()},
                       root_ / "cupsd.log", false);
    // At most 100 tries, 100 ms apart: about ten seconds.
    for (int n = 0; n < 100 && !CanConnect(socket_); ++n) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!CanConnect(socket_)) {
      GTEST_SKIP() << "cupsd did not start: " << e2e::ReadText(root_ / "cupsd.log")
                   << e2e::ReadText(root_ / "error_log");
    }
    job_file_ = root_ / "out" / "job.prn";
    // -h names the socket because CUPS_SERVER is not set yet. -E after -p enables the queue and
    // lets it accept jobs.
    const int added = Spawn({"/usr/sbin/lpadmin", "-h", socket_, "-p", "sheetq", "-E", "-v",
                             "capture:" + job_file_.string(), "-m", "raw"},
                            root_ / "lpadmin.log", true);
    if (added != 0)
      GTEST_SKIP() << "lpadmin refused the queue: " << e2e::ReadText(root_ / "lpadmin.log");
    setenv("CUPS_SERVER", socket_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("CUPS_SERVER");
    // The id is still -1 when SetUp skipped before starting the scheduler.
    if (scheduler_ > 0) {
      kill(scheduler_, SIGTERM);
      waitpid(scheduler_, nullptr, 0);
    }
  }
  // The job reaches the file some time after the runner ends, so this polls for up to about ten
  // seconds. After that it returns whatever is there, and a short or missing job fails the
  // comparison.
  std::string Job(size_t expected_size) {
    for (int n = 0; n < 100; ++n) {
      std::error_code ignored;
      if (fs::exists(job_file_) && fs::file_size(job_file_, ignored) >= expected_size) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return e2e::ReadText(job_file_);
  }

  fs::path root_;
  fs::path job_file_;
  std::string socket_;
  pid_t scheduler_ = -1;
};

TEST_F(Spooler, APrintToLpt1BecomesOneRawJobOfTheQueueWithTheReportsBytes) {
  Make(
      "A1: 'Report\nB1: 42\nset printer = \"LPT1:\"\nset print-range = A1..B1\n"
      "set print-unformatted = yes\nset print-left-margin = 0\nset print-line-feed = yes\n"
      "set print-setup = \"\\\\027E\"\n");
  Run("/PPGQ", {"--printer", "sheetq"});
  // The literal is split because E is a hex digit and would otherwise join the \x1b escape.
  const std::string expected =
      "\x1b"
      "E"
      "Report         42\r\n";
  EXPECT_EQ(Job(expected.size()), expected) << e2e::ReadText(root_ / "error_log");
}

TEST_F(Spooler, AQueueTheSpoolerDoesNotKnowIsAPrinterError) {
  Make("A1: 'Report\nset printer = \"LPT1:\"\nset print-range = A1..A1\n");
  // The scheduler is running here, so the error comes from the queue's name.
  EXPECT_TRUE(Shows(Run("/PPGQ", {"--printer", "no-such-queue"}), "Printer error"));
}

}  // namespace
}  // namespace sheetrun::print_test
