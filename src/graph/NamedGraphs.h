#pragma once
// The named graphs: one inline-text record per graph in GraphColumn, rows 1..count in ascending
// order of name. A record's text is the name (1 to 15 characters) and 464 bytes: the settings
// block, the four titles each padded with zero bytes to 40, the six legends each padded to 20. The
// name's length is what the record's length leaves: the bytes after it are binary, not a text.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cells/CellStore.h"
#include "cells/TextBuilder.h"
#include "commands/RangeNames.h"
#include "graph/GraphSettings.h"

namespace sheetrun::graph {

enum class CreateResult { kCreated, kReplaced, kTableFull, kNoMemory, kBadName };

class NamedGraphs {
 public:
  static constexpr int kTail = 464;
  static constexpr int kTitlePad = 40;
  static constexpr int kLegendPad = 20;
  static constexpr int kMaxName = 15;
  static constexpr int kMaxGraphs = 32766;

  // The count lives with the range names' table search (RangeNames::graph_count).
  NamedGraphs(cells::CellStore& store, cells::TextBuilder& builder, commands::RangeNames& names)
      : store_(store), builder_(builder), names_(names) {}

  // The most named graphs Create makes (the store's limit; tests make it small).
  int max_graphs = kMaxGraphs;
  // Told after every change of the table (the count and the rows of the records).
  std::function<void()> on_change;

  static std::string RecordText(std::string_view upper_name, const GraphSettings& settings);
  // The settings of a record's text; nothing when it is too short to be one.
  static std::optional<GraphSettings> Decode(std::string_view record_text);
  static std::string NameOf(std::string_view record_text);

  int Count() const { return names_.graph_count; }
  // A name of 1 to 15 characters (upper-cased here); a full table refuses a new one.
  CreateResult Create(std::string_view name, const GraphSettings& settings);
  std::optional<GraphSettings> Use(std::string_view name);
  bool Delete(std::string_view name);
  void Reset();
  std::vector<std::string> Names();
  // The whole record text of a row; false when the row holds none.
  bool RecordAt(int row, std::string& text);
  // Rewrites a row's record with changed settings (its name kept).
  bool RewriteAt(int row, const GraphSettings& settings);

 private:
  bool Write(int row, std::string_view text, bool create);
  void Changed() {
    if (on_change) on_change();
  }

  cells::CellStore& store_;
  cells::TextBuilder& builder_;
  commands::RangeNames& names_;
};

}  // namespace sheetrun::graph
