#pragma once
// An application source as read from its text: the cells with their entries, the commands that
// give ranges their attributes, names, column widths, settings, the start screen, menu changes,
// and the exact-form lines that a listing uses for what has no readable form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maker/GraphSource.h"
#include "maker/SettingNames.h"

namespace sheetrun::maker {

struct SourceRange {
  int16_t first_column = 0, first_row = 0, last_column = 0, last_row = 0;  // key columns
};

// A cell's entry as typed (a label with or without its prefix, a number or a formula) lies in the
// source's text, or for a cell written in hexadecimal in its decoded bytes (AppSource::Entry): a
// source of half a million cells keeps them in its text rather than in a string each.
struct SourceCell {
  static constexpr uint32_t kDecoded = 0x80000000;  // entry_at: in AppSource::decoded

  int16_t column = 0, row = 0;
  int line = 0;
  uint32_t entry_at = 0;
  uint32_t entry_size = 0;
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

// A data command's remembered setting: `data NAME VALUE` (maker/DataStatements.h).
struct SourceDataSetting {
  std::string name;
  std::string value;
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
  std::string text;     // the source as read
  std::string decoded;  // the bytes of the entries written in hexadecimal
  std::vector<SourceCell> cells;
  std::vector<SourceRangeCommand> ranges;
  std::vector<SourceSetting> settings;
  std::vector<SourceDataSetting> data_settings;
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

  std::string_view Entry(const SourceCell& cell) const {
    const bool in_decoded = (cell.entry_at & SourceCell::kDecoded) != 0;
    return std::string_view(in_decoded ? decoded : text)
        .substr(cell.entry_at & ~SourceCell::kDecoded, cell.entry_size);
  }
};

struct SourceError {
  int line = 0;
  std::string message;
};

// Reads a source text; false with the first error. The source keeps the text (the cells' entries
// lie in it): ReadSourceText takes it over without a copy.
bool ReadSource(std::string_view text, AppSource& source, SourceError& error);
bool ReadSourceText(std::string&& text, AppSource& source, SourceError& error);

// Cell addresses as the worksheet writes them (A1, IV8192), and their reading.
std::string ColumnLetters(int key_column);
bool ParseAddress(std::string_view text, int16_t& column, int16_t& row);
bool ParseRange(std::string_view text, SourceRange& range);

// Texts in double quotes with \\, \" and \xHH escapes.
std::string QuoteText(std::string_view text);
bool UnquoteText(std::string_view text, std::string& out);

}  // namespace sheetrun::maker
