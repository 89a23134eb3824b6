/*
 * Puts the drives, EMS pages, printer routes and graph display of a run into one set of options
 * and makes from them a LinuxHost that the caller owns.
 */
#include "app/TerminalHost.h"

#include "host/linux/LinuxHost.h"

namespace sheetrun::app {

std::unique_ptr<host::Host> MakeTerminalHost(std::map<int, std::string> drives, int ems_pages,
                                             const host::PrinterRoutes& printers,
                                             const std::string& graph_display) {
  host::LinuxHostOptions options;
  options.graph_display = graph_display;
  options.drives = std::move(drives);
  options.ems_pages = ems_pages;
  options.printers = printers;
  return std::make_unique<host::LinuxHost>(options);
}

}  // namespace sheetrun::app
