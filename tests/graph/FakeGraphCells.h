#pragma once
// A small table of cells behind the graph drawing: numbers and labels by address, numbers shown
// as %g, titles naming a cell with a backslash resolved from the table.
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "graph/GraphCells.h"
#include "graph/GraphEdits.h"

namespace sheetrun::graph::testing {

class FakeGraphCells : public GraphCells {
 public:
  void Number(int column, int row, double value) {
    cells_[{column, row}] = {{GraphCell::Kind::kNumber, value}, Shown(value)};
  }
  void Label(int column, int row, std::string text) {
    cells_[{column, row}] = {{GraphCell::Kind::kLabel, 0}, std::move(text)};
  }
  void State(int column, int row, GraphCell::Kind kind) {
    cells_[{column, row}] = {{kind, 0}, kind == GraphCell::Kind::kErr ? "ERR" : ""};
  }
  // A column of numbers from a row down.
  void Column(int column, int row, std::initializer_list<double> values) {
    for (double v : values) Number(column, row++, v);
  }
  int reads = 0;

  GraphCell Read(int column, int row) override {
    ++reads;
    auto it = cells_.find({column, row});
    return it == cells_.end() ? GraphCell{} : it->second.first;
  }
  std::string ShownText(int column, int row) override {
    auto it = cells_.find({column, row});
    return it == cells_.end() ? std::string() : it->second.second;
  }
  std::string FormatNumber(double value, const ScaleFormat&) override { return Shown(value); }
  std::string Resolve(std::string_view text) override {
    if (text.empty() || text.front() != '\\') return std::string(text);
    for (const auto& [at, cell] : cells_) {
      if ("\\" + CellAddressText(at.first, at.second) == text) return cell.second;
    }
    return std::string(text.substr(1));
  }

 private:
  static std::string Shown(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
  }
  std::map<std::pair<int, int>, std::pair<GraphCell, std::string>> cells_;
};

}  // namespace sheetrun::graph::testing
