#include "app/HeadlessHost.h"

#include <chrono>
#include <ctime>

namespace sheetrun::app {
namespace {

// The clock of a headless run starts at the real local time and then moves only with the
// scripted pauses and the program's own waits, so that a run does not depend on how fast it is.
host::DateTime LocalTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 /
      10;
  host::DateTime time;
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = local.tm_sec;
  time.hundredths = static_cast<int>(hundredths);
  return time;
}

}  // namespace

HeadlessHost::HeadlessHost(const host::MemoryHostOptions& options,
                           std::map<int, std::string> drives, const host::PrinterRoutes& printers)
    : memory_(options),
      files_(std::move(drives)),
      printer_(printers),
      serial_(printers.serial_device),
      devices_(printer_, serial_, memory_.Time()) {
  files_.SetDevices(&devices_);
  memory_.Time().Set(LocalTimeNow());
}

}  // namespace sheetrun::app
