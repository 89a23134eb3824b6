#pragma once
// Graph definitions in an application source: "graph" lines edit a working graph (type, ranges,
// data labels, formats, texts, grid, colour, scales, skip), "graph name NAME" keeps a copy of it
// as a named graph, "graph reset" starts again from the defaults, and what the working graph is at
// the end of the source is the program's current graph. The listing writes them back.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "graph/GraphSettings.h"

namespace sheetrun::maker {

struct SourceGraphs {
  struct Named {
    std::string name;  // upper case, 1 to 15 characters
    graph::GraphSettings settings;
    int line = 0;
  };
  graph::GraphSettings working;
  // The texts the lines since the last reset gave the working graph (titles 0..3, legends 4..9):
  // those of the current graph take the place of its "set title-..." and "set legend-..." texts.
  std::array<bool, 10> texts_given{};
  std::vector<Named> named;
  bool any = false;
};

// The rest of one "graph" line; false with what is wrong.
bool ReadGraphLine(std::string_view rest, int line, SourceGraphs& graphs, std::string& error);

// Lines written by GraphLines (each "graph ..."); false when one does not read.
bool ReadGraphText(std::string_view text, SourceGraphs& graphs);

// The lines (without "graph reset" and "graph name") that make these settings from the defaults;
// with_texts: the titles and legends too.
std::string GraphLines(const graph::GraphSettings& settings, bool with_texts);

}  // namespace sheetrun::maker
