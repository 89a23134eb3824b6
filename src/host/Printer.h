#pragma once
// Output devices of the print layer: the parallel ports (what the BIOS printer service offered)
// and the serial ports (a line set up for a serial printer). How a port reaches a printer is the
// host's: a spooler, a file, a serial device.
#include <cstdint>
#include <span>

namespace sheetrun::host {

// BIOS printer status bits (interrupt 17h, AH).
enum PrinterStatus : uint8_t {
  kPrinterTimeOut = 0x01,
  kPrinterIoError = 0x08,
  kPrinterSelected = 0x10,
  kPrinterOutOfPaper = 0x20,
  kPrinterAcknowledge = 0x40,
  kPrinterNotBusy = 0x80,
};

class ParallelPrinter {
 public:
  static constexpr int kPorts = 4;  // LPT1 (PRN) to LPT4
  static constexpr uint8_t kReady = kPrinterSelected | kPrinterNotBusy;

  virtual ~ParallelPrinter() = default;
  // port: 0 = LPT1 (PRN) .. 3 = LPT4. Each returns the status byte after the call.
  virtual uint8_t Initialise(int port) = 0;
  virtual uint8_t Status(int port) = 0;
  virtual uint8_t WriteByte(int port, uint8_t byte) = 0;
  // The job is complete: a spooler takes it now. The status after it, an error status when the
  // spooler refused the job.
  virtual uint8_t EndJob(int port) = 0;
};

struct SerialSettings {
  int baud = 9600;
  char parity = 'N';  // N none, E even, O odd, S space, M mark
  int data_bits = 8;  // 5 to 8
  int stop_bits = 1;  // 1, 2, or 3 for one and a half
  friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

// One serial port at a time, as the print layer opens it. The waits and their time-outs are the
// caller's: nothing here blocks.
class SerialPort {
 public:
  static constexpr int kPorts = 2;  // COM1, COM2

  virtual ~SerialPort() = default;
  // port: 0 = COM1, 1 = COM2. False when the port is not there.
  virtual bool Open(int port, const SerialSettings& settings) = 0;
  virtual void Close() = 0;
  // The peer has raised CTS or DSR (a line without modem status lines counts as raised).
  virtual bool PeerReady() = 0;
  // The line takes another byte now.
  virtual bool TransmitterEmpty() = 0;
  // False when the byte could not be sent.
  virtual bool SendByte(uint8_t byte) = 0;
  // Bytes received since the last call (the peer's XON and XOFF among them).
  virtual int Read(std::span<uint8_t> buffer) = 0;
};

}  // namespace sheetrun::host
