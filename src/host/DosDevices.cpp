#include "host/DosDevices.h"

#include <array>
#include <cctype>
#include <string>

namespace sheetrun::host {
namespace {

struct DeviceName {
  std::string_view name;
  DosDevice device;
};

constexpr std::array<DeviceName, 8> kDeviceNames{{
    {"NUL", DosDevice::kNul},
    {"PRN", DosDevice::kLpt1},
    {"LPT1", DosDevice::kLpt1},
    {"LPT2", DosDevice::kLpt2},
    {"LPT3", DosDevice::kLpt3},
    {"LPT4", DosDevice::kLpt4},
    {"COM1", DosDevice::kCom1},
    {"COM2", DosDevice::kCom2},
}};

// How long a device write waits for a serial line that holds back, as DOS's device driver
// retried before it reported the device as not ready.
constexpr int kSerialWaitMs = 20000;
constexpr int kSerialPollMs = 10;

class NulFile : public DosFile {
 public:
  IoResult Read(std::span<uint8_t>) override { return {}; }
  IoResult Write(std::span<const uint8_t> bytes) override {
    return {static_cast<int64_t>(bytes.size())};
  }
  DosError Seek(int64_t) override { return DosError::kNone; }
  int64_t Tell() const override { return 0; }
  int64_t Size() const override { return 0; }
  DosError Truncate() override { return DosError::kNone; }
  DosError Sync() override { return DosError::kNone; }
  DosError Lock(int64_t, int64_t) override { return DosError::kNone; }
  DosError Unlock(int64_t, int64_t) override { return DosError::kNone; }
  bool IsDevice() const override { return true; }
};

constexpr uint8_t kPrinterFault = kPrinterTimeOut | kPrinterIoError | kPrinterOutOfPaper;

// LPTn: every byte through the printer service; a printer that reports a fault fails the write
// as DOS failed it, with a write fault. The job ends when the handle is closed.
class ParallelFile : public NulFile {
 public:
  ParallelFile(ParallelPrinter& printers, int port) : printers_(printers), port_(port) {}
  ~ParallelFile() override { printers_.EndJob(port_); }
  IoResult Write(std::span<const uint8_t> bytes) override {
    int64_t count = 0;
    for (uint8_t byte : bytes) {
      const uint8_t status = printers_.WriteByte(port_, byte);
      if ((status & kPrinterFault) != 0 || (status & kPrinterSelected) == 0) {
        return {count, DosError::kWriteFault};
      }
      ++count;
    }
    return {count};
  }

 private:
  ParallelPrinter& printers_;
  int port_;
};

// COMn: the line as it is set up when no program chose its settings (9600 baud, no parity,
// 8 data bits, 1 stop bit); bytes wait for the line as a device driver's did, up to its time-out.
class SerialFile : public NulFile {
 public:
  SerialFile(SerialPort& serial, Clock& clock) : serial_(serial), clock_(clock) {}
  ~SerialFile() override { serial_.Close(); }
  IoResult Write(std::span<const uint8_t> bytes) override {
    int64_t count = 0;
    for (uint8_t byte : bytes) {
      const int64_t start = clock_.MonotonicMilliseconds();
      while (!(serial_.PeerReady() && serial_.TransmitterEmpty())) {
        if (clock_.MonotonicMilliseconds() - start >= kSerialWaitMs) {
          return {count, DosError::kWriteFault};
        }
        clock_.Sleep(kSerialPollMs);
      }
      if (!serial_.SendByte(byte)) return {count, DosError::kWriteFault};
      ++count;
    }
    return {count};
  }

 private:
  SerialPort& serial_;
  Clock& clock_;
};

}  // namespace

DosDevice DeviceOfName(std::string_view path) {
  size_t start = path.find_last_of("\\/:");
  // "LPT1:" names the device with its colon; a colon elsewhere ends a drive part.
  if (start != std::string_view::npos && start + 1 == path.size() && path[start] == ':') {
    path.remove_suffix(1);
    start = path.find_last_of("\\/:");
  }
  std::string_view name = start == std::string_view::npos ? path : path.substr(start + 1);
  if (size_t dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name.size() < 3 || name.size() > 4) return DosDevice::kNone;
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const DeviceName& d : kDeviceNames) {
    if (d.name == upper) return d.device;
  }
  return DosDevice::kNone;
}

OpenResult DosDevices::Open(DosDevice device) {
  switch (device) {
    case DosDevice::kNone:
      return {nullptr, DosError::kFileNotFound};
    case DosDevice::kNul:
      return {std::make_unique<NulFile>()};
    case DosDevice::kLpt1:
    case DosDevice::kLpt2:
    case DosDevice::kLpt3:
    case DosDevice::kLpt4:
      return {std::make_unique<ParallelFile>(
          printers_, static_cast<int>(device) - static_cast<int>(DosDevice::kLpt1))};
    case DosDevice::kCom1:
    case DosDevice::kCom2: {
      const int port = device == DosDevice::kCom1 ? 0 : 1;
      if (!serial_.Open(port, SerialSettings{})) return {nullptr, DosError::kAccessDenied};
      return {std::make_unique<SerialFile>(serial_, clock_)};
    }
  }
  return {nullptr, DosError::kFileNotFound};
}

}  // namespace sheetrun::host
