#pragma once
// The host of a run in a terminal, made where nothing of the program's own screen layer is in
// sight (the curses headers have names of their own that clash with it).
#include <map>
#include <memory>
#include <string>

#include "host/Host.h"
#include "host/linux/PrinterRoutes.h"

namespace sheetrun::app {

// drives: drive number (4 = D:) -> host directory; graph_display: how graphs are shown (auto,
// kitty, sixel, blocks).
std::unique_ptr<host::Host> MakeTerminalHost(std::map<int, std::string> drives, int ems_pages,
                                             const host::PrinterRoutes& printers = {},
                                             const std::string& graph_display = "auto");

}  // namespace sheetrun::app
