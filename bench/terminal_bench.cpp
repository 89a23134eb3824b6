// What the terminal front end sends for the worksheet display's changes, through a real
// terminal session on a pseudo-terminal (xterm-256color, 80 x 50): a pointer move in READY mode,
// a move that scrolls the window by a row, and a full redraw (as after a resize). Times include
// the comparison and the write to the terminal; the counter "bytes" is what the terminal
// receives per change, "cells" the changed cells the screen sent. The bytes of the first two are
// printed once, readable, on standard error.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>
#include <string>

#include "BenchStore.h"
#include "cells/CellAddress.h"
#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/linux/LinuxTextScreen.h"
#include "host/linux/PseudoTerminal.h"
#include "host/linux/Terminal.h"
#include "host/memory/MemoryHost.h"
#include "screen/StoreDisplayCells.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "screen/WorksheetDisplay.h"

namespace {

using namespace sheetrun;

using sheetrun::bench::QuietReporter;

constexpr int kColumns = 10;
constexpr int kRows = 400;

// A worksheet of numbers with thousands separators and two decimals and a label column, in the
// colours of a colour screen, shown in a terminal.
struct TerminalSheet {
  TerminalSheet() : store(host.Files(), host.Ems(), reporter, text) {
    store.StoreInit("");
    bench::FillNumberSheet(store, kColumns, kRows);
    const uint8_t colours[] = {0x17, 0x1F, 0x70, 0x7F, 0x70, 0x17, 0x30, 0x30,
                               0x17, 0x1F, 0x1E, 0x4F, 0x70, 0x17, 0x1C, 0x1A,
                               0x1B, 0x74, 0x1E, 0x17, 0x1F, 0x70, 0x17, 0x17};
    for (int slot = 0; slot < 24; ++slot) video.colours.Set(slot, colours[slot]);
    video.last_screen_row = 49;
    display.RedrawScreen();
    screen.Present();
    pty.TakeOutput();
  }
  ~TerminalSheet() {
    for (host::ScreenCell& cell : screen.Cells()) cell = host::ScreenCell{};
  }

  // Sends the change and reports what it cost.
  struct Cost {
    size_t bytes = 0;
    int cells = 0;
  };
  Cost Send() {
    const size_t before = pty.BytesSent();
    screen.Present();
    last_sent = pty.TakeOutput(20);
    return {pty.BytesSent() - before, screen.CellsSentLastTime()};
  }
  std::string last_sent;

  host::PseudoTerminal pty{50, 80};
  host::Terminal terminal{{pty.ProgramFd(), pty.ProgramFd(), "xterm-256color"}};
  host::LinuxTextScreen screen{terminal};
  host::MemoryHost host;
  cells::ValueStack stack;
  cells::TextBuilder text{stack};
  QuietReporter reporter;
  cells::CellStore store;
  cells::CellAddressReader addresses{store, text};
  screen::StoreDisplayCells source{store, addresses, text};
  screen::Video video{screen, host.Graph(), text};
  screen::VideoServices services{host.Time(), host.Break()};
  screen::DisplayInputWords inputs;
  screen::FormatSettings settings;
  screen::WorksheetDisplay display{video, text, services, source, inputs, settings};
};

// The bytes as a person reads them: ESC as \e, other control bytes in hexadecimal.
std::string Readable(const std::string& bytes) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0x1B) {
      out += "\\e";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// What a change sends, once, for whoever makes it smaller.
void Show(const char* what, const TerminalSheet& sheet, const TerminalSheet::Cost& cost) {
  static std::set<std::string> shown;
  if (!shown.insert(what).second) return;
  std::fprintf(stderr, "%s, %zu bytes: %s\n", what, cost.bytes, Readable(sheet.last_sent).c_str());
}

void Report(benchmark::State& bench, const TerminalSheet::Cost& cost) {
  bench.counters["bytes"] = static_cast<double>(cost.bytes);
  bench.counters["cells"] = cost.cells;
}

void BM_TerminalPointerMove(benchmark::State& bench) {
  TerminalSheet sheet;
  sheet.display.MovePointerTo({2, 10});
  sheet.Send();
  sheet.display.MovePointerTo({3, 10});
  const TerminalSheet::Cost cost = sheet.Send();
  Show("one pointer move", sheet, cost);
  int16_t column = 3;
  for (auto _ : bench) {
    column = column == 2 ? 3 : 2;
    sheet.display.MovePointerTo({column, 10});
    sheet.screen.Present();
  }
  sheet.pty.TakeOutput();
  Report(bench, cost);
}
BENCHMARK(BM_TerminalPointerMove);

void BM_TerminalPointerMoveDown(benchmark::State& bench) {
  TerminalSheet sheet;
  sheet.display.MovePointerTo({3, 10});
  sheet.Send();
  sheet.display.MovePointerTo({3, 11});
  const TerminalSheet::Cost cost = sheet.Send();
  Show("one pointer move down a row", sheet, cost);
  int16_t row = 11;
  for (auto _ : bench) {
    row = row == 10 ? 11 : 10;
    sheet.display.MovePointerTo({3, row});
    sheet.screen.Present();
  }
  sheet.pty.TakeOutput();
  Report(bench, cost);
}
BENCHMARK(BM_TerminalPointerMoveDown);

void BM_TerminalPointerMoveScrollingOneRow(benchmark::State& bench) {
  TerminalSheet sheet;
  const int lines = sheet.display.windows.Current().ScrollLines();
  sheet.display.MovePointerTo({2, static_cast<int16_t>(lines)});
  sheet.Send();
  sheet.display.MovePointerTo({2, static_cast<int16_t>(lines + 1)});
  const TerminalSheet::Cost cost = sheet.Send();
  Show("one pointer move that scrolls a row", sheet, cost);
  int16_t row = static_cast<int16_t>(lines + 1);
  for (auto _ : bench) {
    if (++row > kRows) {
      bench.PauseTiming();
      row = static_cast<int16_t>(lines + 1);
      sheet.display.MovePointerTo({2, 1});
      sheet.display.MovePointerTo({2, static_cast<int16_t>(lines)});
      sheet.Send();
      bench.ResumeTiming();
    }
    sheet.display.MovePointerTo({2, row});
    sheet.screen.Present();
    // Keeps the pseudo-terminal from filling up.
    if ((row & 15) == 0) {
      bench.PauseTiming();
      sheet.pty.TakeOutput(5);
      bench.ResumeTiming();
    }
  }
  sheet.pty.TakeOutput();
  Report(bench, cost);
}
BENCHMARK(BM_TerminalPointerMoveScrollingOneRow);

void BM_TerminalFullRedraw80x50(benchmark::State& bench) {
  TerminalSheet sheet;
  sheet.terminal.Invalidate();
  const TerminalSheet::Cost cost = sheet.Send();
  for (auto _ : bench) {
    sheet.terminal.Invalidate();
    sheet.screen.Present();
    bench.PauseTiming();
    sheet.pty.TakeOutput(5);
    bench.ResumeTiming();
  }
  Report(bench, cost);
}
BENCHMARK(BM_TerminalFullRedraw80x50);

}  // namespace

BENCHMARK_MAIN();
