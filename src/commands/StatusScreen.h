#pragma once
// Worksheet Status: the screen is cleared and shows the memory of the cell store's three tiers,
// whether a maths coprocessor is there, the recalculation method, order and iterations, whether
// the worksheet is circular, and the global settings; a key brings the worksheet back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cells/TextBuilder.h"
#include "cells/VirtualMemory.h"
#include "formula/Recalculation.h"
#include "host/DosFileSystem.h"
#include "program/StateImage.h"
#include "screen/FormatSettings.h"
#include "screen/KeyInput.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "screen/WindowState.h"

namespace sheetrun::commands {

// One kind of memory: bytes free of the total; a kind that is not there has none.
struct MemoryFigure {
  bool present = false;
  uint64_t free = 0;
  uint64_t total = 0;
  // The share free, truncated to a whole percent (0 for an empty total).
  uint64_t PercentFree() const { return total == 0 ? 0 : free * 100 / total; }
};

struct MemoryFigures {
  MemoryFigure conventional;  // the page store's conventional memory
  MemoryFigure expanded;      // the expanded-memory pages
  // The free space of the disk that holds (or will hold) the swap file, plus the pages there.
  MemoryFigure disk;
};

MemoryFigures FiguresOf(const cells::VirtualMemory& memory, host::DosFileSystem& files);

class StatusScreen {
 public:
  struct Parts {
    screen::Video& video;
    cells::TextBuilder& text;
    screen::KeyInput& keys;
    const screen::VideoServices& services;  // the coprocessor test
    const formula::Recalculation& recalc;
    const program::StateImage& state;
    const program::StringSlots& strings;
    const screen::FormatSettings& format_settings;
    const screen::WindowSet& windows;
    std::function<MemoryFigures()> figures;
    std::function<void()> redraw;
  };
  explicit StatusScreen(Parts parts) : p_(std::move(parts)) {}

  // The status screen until a key; 1 (the command ran).
  int16_t Show();
  // Its lines from the top, in order (an empty text is an empty line).
  std::vector<std::string> Lines();

 private:
  std::string Message(int msg_no);
  std::string FigureText(const MemoryFigure& figure);

  Parts p_;
};

}  // namespace sheetrun::commands
