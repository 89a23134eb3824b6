#pragma once
// Output devices of the print layer: the parallel ports (BIOS printer service) and the serial
// ports (a UART set up for a serial printer).
#include <cstdint>
#include <span>
#include <string>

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
  virtual ~ParallelPrinter() = default;
  // port: 0 = LPT1 (PRN), 1 = LPT2. Each returns the status byte after the call.
  virtual uint8_t Initialise(int port) = 0;
  virtual uint8_t Status(int port) = 0;
  virtual uint8_t WriteByte(int port, uint8_t byte) = 0;
  // The job is complete: a spooler sends it on now.
  virtual void EndJob(int port) = 0;
};

struct SerialSettings {
  int baud = 9600;
  char parity = 'N';  // N, E or O
  int data_bits = 8;
  int stop_bits = 1;
  bool xon_xoff = false;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // port: 0 = COM1, 1 = COM2. False when the port is not there.
  virtual bool Open(int port, const SerialSettings& settings) = 0;
  virtual void Close() = 0;
  // Bytes sent; fewer when the peer holds the line (XOFF) past the timeout.
  virtual int Write(std::span<const uint8_t> bytes, int timeout_ms) = 0;
  // Bytes received since the last call (XON/XOFF among them when the peer sends them).
  virtual int Read(std::span<uint8_t> buffer) = 0;
};

}  // namespace sheetrun::host
