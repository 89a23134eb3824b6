#pragma once
// The parallel ports on Linux. A port whose route names a spooler queue, or names nothing, sends
// each job to the print spooler through its `lp` client, raw, run with an argument vector (never
// a shell) and its input fed through a socket; the job ends (and the spooler takes it) when the
// print destination is closed. A port whose route names a file, or any port while no spooler is
// installed and a file is named, adds its jobs to that file. The spooler's answer is the port's
// status: a client that cannot be started, refuses the job or stops reading reports an I/O
// error, as a printer that is off line.
#include <sys/types.h>

#include <array>
#include <string>
#include <vector>

#include "host/Printer.h"
#include "host/linux/PrinterRoutes.h"

namespace sheetrun::host {

class LinuxPrinter : public ParallelPrinter {
 public:
  static constexpr uint8_t kNotConnected = kPrinterTimeOut | kPrinterIoError;

  explicit LinuxPrinter(PrinterRoutes routes = {});
  ~LinuxPrinter() override;
  LinuxPrinter(const LinuxPrinter&) = delete;
  LinuxPrinter& operator=(const LinuxPrinter&) = delete;

  uint8_t Initialise(int port) override;
  uint8_t Status(int port) override;
  uint8_t WriteByte(int port, uint8_t byte) override;
  uint8_t EndJob(int port) override;

  // Whether the spooler's client is installed (found along PATH).
  bool SpoolerInstalled() const { return !client_path_.empty(); }

 private:
  enum class Route { kNone, kSpooler, kFile };
  struct Job {
    bool open = false;
    bool failed = false;
    int fd = -1;
    pid_t pid = -1;
    std::vector<uint8_t> pending;
  };

  Route RouteOf(int port) const;
  bool Start(int port, Job& job);
  bool Flush(Job& job);
  // Closes the job's input and waits for the client's answer; false when it refused the job.
  bool Finish(Job& job);
  // A client that has already ended with an error: the job failed.
  void LookAtClient(Job& job);

  PrinterRoutes routes_;
  std::string client_path_;
  std::array<Job, kPorts> jobs_{};
};

}  // namespace sheetrun::host
