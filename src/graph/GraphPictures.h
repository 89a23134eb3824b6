#pragma once
// The current graph as a file: the PIC records of one drawing on the 640 x 350 PIC canvas, a PNG
// of the same drawing in the sixteen EGA colours, and the one way such a file is written (a new
// file beside the old one, put in its place only when it is whole).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "graph/GraphCells.h"
#include "graph/GraphSettings.h"
#include "host/DosFileSystem.h"

namespace sheetrun::graph {

// Nothing when the graph has nothing to draw.
std::optional<std::vector<uint8_t>> PicBytes(const GraphSettings& settings, GraphCells& cells);
std::optional<std::vector<uint8_t>> PngBytes(const GraphSettings& settings, GraphCells& cells);

// The bytes as the file of that name: kNone, or the DOS error of the create, a write, a short
// write (a full disk: kWriteFault) or the commit. A file that fails is removed; the old one stays.
host::DosError WriteWholeFile(host::DosFileSystem& files, std::string_view name,
                              const std::vector<uint8_t>& bytes);

// The name with its extension replaced ("C:\A\SALES.PIC" -> "C:\A\SALES.PNG").
std::string WithExtension(std::string_view name, std::string_view extension);

}  // namespace sheetrun::graph
