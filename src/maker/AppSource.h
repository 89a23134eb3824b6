#pragma once
// An application source as read from its text: the cells with their entries, the commands that
// give ranges their attributes, names, column widths, settings, the start screen, menu changes,
// and the exact-form lines that a listing uses for what has no readable form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maker/GraphSource.h"
#include "maker/SettingNames.h"

namespace sheetrun::maker {

struct SourceRange {
  int16_t first_column = 0, first_row = 0, last_column = 0, last_row = 0;  // key columns
};

struct SourceCell {
  int16_t column = 0, row = 0;
  std::string entry;  // as typed: a label with or without its prefix, a number or a formula
  int line = 0;
};

enum class RangeCommand { kFormat, kUnprotect, kProtect, kInput, kTypeOver, kHide, kTabStop };

struct SourceRangeCommand {
  RangeCommand command;
  SourceRange range;
  std::vector<std::string> words;  // the format words, or the fill of an input range
  int line = 0;
};

struct SourceSetting {
  const SettingName* name = nullptr;
  std::string value;  // as written; texts unquoted and unescaped
  int line = 0;
};

struct SourceRaw {
  bool state = false;  // the state image, else the settings block
  int offset = 0;
  std::vector<uint8_t> bytes;
  int line = 0;
};

enum class MenuChange { kRemove, kRename, kDescribe };

struct SourceMenuChange {
  MenuChange change;
  int menu = 0;
  int code = 0;
  std::string text;
  int line = 0;
};

struct SourceExact {
  int16_t column = 0, row = 0;
  std::optional<uint16_t> flags;                 // the flags word as it is
  std::optional<std::vector<uint8_t>> code;      // the stored formula bytes as they are
  std::optional<std::array<uint16_t, 3>> words;  // the cell's attribute words as they are
  int line = 0;
};

struct SourceWidth {
  int16_t column = 0;  // key column
  int width = -1;      // -1: unchanged
  bool hidden = false;
  int line = 0;
};

struct SourceName {
  std::string name;
  SourceRange range;
  int line = 0;
};

// A record with no other form in a source (tables of other parts, runs, kept as they are).
struct SourceRecord {
  int16_t column = 0, row = 0;
  uint16_t flags = 0;
  uint16_t run_count = 0;
  std::string text;
  int line = 0;
};

struct AppSource {
  std::string file;
  std::vector<SourceCell> cells;
  std::vector<SourceRangeCommand> ranges;
  std::vector<SourceSetting> settings;
  std::vector<SourceRaw> raws;
  std::vector<SourceMenuChange> menus;
  std::vector<SourceExact> exacts;
  std::vector<SourceWidth> widths;
  std::vector<SourceName> names;
  std::vector<SourceRecord> records;
  std::array<std::optional<std::string>, 25> screen;
  std::vector<std::array<uint16_t, 3>> attributes;  // the attribute table in order, when given
  int attributes_line = 0;
  SourceGraphs graphs;  // the current graph and the named graphs
};

struct SourceError {
  int line = 0;
  std::string message;
};

// Reads a source text; false with the first error.
bool ReadSource(std::string_view text, AppSource& source, SourceError& error);

// Cell addresses as the worksheet writes them (A1, IV8192), and their reading.
std::string ColumnLetters(int key_column);
bool ParseAddress(std::string_view text, int16_t& column, int16_t& row);
bool ParseRange(std::string_view text, SourceRange& range);

// Texts in double quotes with \\, \" and \xHH escapes.
std::string QuoteText(std::string_view text);
bool UnquoteText(std::string_view text, std::string& out);

}  // namespace sheetrun::maker
