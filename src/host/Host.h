#pragma once
// Every PC and DOS service of one run. LinuxHost serves a terminal and the real files;
// MemoryHost serves tests and headless runs from memory and lets them look inside.
#include "host/BreakSignal.h"
#include "host/Clock.h"
#include "host/CommandShell.h"
#include "host/DosFileSystem.h"
#include "host/Environment.h"
#include "host/ExpandedMemory.h"
#include "host/Graphics.h"
#include "host/Keyboard.h"
#include "host/Printer.h"
#include "host/Speaker.h"
#include "host/TextScreen.h"

namespace sheetrun::host {

class Host {
 public:
  virtual ~Host() = default;
  virtual TextScreen& Screen() = 0;
  virtual Keyboard& Keys() = 0;
  virtual BreakSignal& Break() = 0;
  virtual DosFileSystem& Files() = 0;
  virtual Environment& Env() = 0;
  virtual Clock& Time() = 0;
  virtual Speaker& Sound() = 0;
  virtual ParallelPrinter& Printers() = 0;
  virtual SerialPort& Serial() = 0;
  virtual ExpandedMemory& Ems() = 0;
  virtual Graphics& Graph() = 0;
  virtual CommandShell& Shell() = 0;
};

}  // namespace sheetrun::host
