/*
 * Turns named text settings into DataSettings fields and back again. A single table of Statement
 * entries drives both directions: each entry pairs a reader with a writer, so a setting is added
 * in one place and the two forms stay together. ApplyDataStatement splits the value into words,
 * finds the entry by name and lets its reader store the result. ListDataStatements runs the
 * writers in table order and skips those that return an empty string. Stored tables stand outside
 * the table, because their statement may be repeated and each one appends to a list.
 */
#include "maker/DataStatements.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <optional>
#include <vector>

#include "maker/AppSource.h"

namespace sheetrun::maker {

namespace {

using cells::CellRange;
using cells::CellRef;
using data::DataSettings;

// Splits at runs of blanks and tabs, so " B  descending " gives "B" and "descending". The words
// are views into s and must not outlive its text.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t end = i;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    // After trailing blanks i and end both stand at the end of the text; the test keeps an empty
    // word from being added.
    if (end > i) words.push_back(s.substr(i, end - i));
    i = end;
  }
  return words;
}

// Copies the parsed corners into the cell type that the settings use; no value means that
// ParseRange refused the text.
std::optional<CellRange> RangeOf(std::string_view text) {
  SourceRange r;
  if (!ParseRange(text, r)) return std::nullopt;
  return CellRange{r.first_column, r.first_row, r.last_column, r.last_row};
}

std::optional<CellRef> CellOf(std::string_view text) {
  CellRef c;
  if (!ParseAddress(text, c.column, c.row)) return std::nullopt;
  return c;
}

// Reads a column by making it an address in row 1: "B" is parsed as "B1" and only the column is
// kept.
std::optional<int16_t> ColumnOf(std::string_view text) {
  int16_t column, row;
  if (text.empty() || text.size() > 2 || !ParseAddress(std::string(text) + "1", column, row))
    return std::nullopt;
  return column;
}

std::optional<double> NumberOf(std::string_view text) {
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole word must be used, so "12x" is refused because parsing stops at the x. from_chars
  // also reads "inf" and "nan"; v - v is NaN for both, which differs from 0, so only finite
  // numbers pass.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v - v != 0) return std::nullopt;
  return v;
}

// A range of one cell is written as A1, not A1..A1; the reader takes both forms for a range.
std::string RangeText(const CellRange& r) {
  std::string s = ColumnLetters(r.first_column) + std::to_string(r.first_row);
  if (r.first_column == r.last_column && r.first_row == r.last_row) return s;
  return s + ".." + ColumnLetters(r.last_column) + std::to_string(r.last_row);
}

std::string NumberText(double v) {
  char buffer[32];
  // to_chars without a precision gives the shortest text that reads back as the same double, 0.1
  // as "0.1", and 32 characters are enough for it. It adds no terminator, so the string ends at
  // r.ptr.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::string OrderText(data::SortOrder o) {
  return o == data::SortOrder::kDescending ? "descending" : "ascending";
}

std::string KindText(data::TableKind k) {
  return k == data::TableKind::kOneWay ? "one" : k == data::TableKind::kTwoWay ? "two" : "none";
}

// One named setting: how its words are read, and how it is written back (empty: as none).
struct Statement {
  // The key that ApplyDataStatement compares exactly, upper and lower case apart.
  std::string_view name;
  std::string_view form;  // what the problem names as expected
  // Returns false when the words do not fit. The readers below check everything before they store,
  // so a refused statement leaves the settings as they were.
  std::function<bool(const std::vector<std::string_view>&, DataSettings&)> read;
  std::function<std::string(const DataSettings&)> write;
};

// Field is a generic lambda that returns a reference to one member. Called with a const
// DataSettings it gives a const reference, so the same accessor serves both the reader and the
// writer.
template <typename Field>
Statement Range(std::string_view name, Field field) {
  return {name, "a cell or range (A1 or A1..B5)",
          [field](const std::vector<std::string_view>& w, DataSettings& s) {
            if (w.size() != 1) return false;
            const std::optional<CellRange> r = RangeOf(w[0]);
            if (r) field(s) = *r;
            return r.has_value();
          },
          [field](const DataSettings& s) {
            const CellRange& r = field(s);
            // An unset range gives the empty string, which leaves the statement out of the
            // listing.
            return data::IsSet(r) ? RangeText(r) : std::string();
          }};
}

template <typename Field>
Statement Number(std::string_view name, Field field) {
  return {name, "a number",
          [field](const std::vector<std::string_view>& w, DataSettings& s) {
            if (w.size() != 1) return false;
            const std::optional<double> v = NumberOf(w[0]);
            if (v) field(s) = *v;
            return v.has_value();
          },
          [field](const DataSettings& s) {
            const double v = field(s);
            // Zero counts as none: "fill-step 0" is accepted when read, but gets no line when
            // listed.
            return v == 0 ? std::string() : NumberText(v);
          }};
}

// One statement fills two members, the column and its order. Both words are checked before either
// member is stored, so "B upward" changes neither.
template <typename Column, typename Order>
Statement Key(std::string_view name, Column column, Order order) {
  return {name, "a column and ascending or descending (B descending)",
          [column, order](const std::vector<std::string_view>& w, DataSettings& s) {
            if (w.empty() || w.size() > 2) return false;
            const std::optional<int16_t> c = ColumnOf(w[0]);
            if (!c) return false;
            // The order may be left out: "B" alone means B ascending. The writer spells the order
            // out in both cases.
            data::SortOrder o = data::SortOrder::kAscending;
            if (w.size() == 2) {
              if (w[1] == "descending")
                o = data::SortOrder::kDescending;
              else if (w[1] != "ascending")
                return false;
            }
            column(s) = *c;
            order(s) = o;
            return true;
          },
          [column, order](const DataSettings& s) {
            // Column 0 marks a key that is not set; its order is then not listed either.
            if (column(s) == 0) return std::string();
            return ColumnLetters(column(s)) + " " + OrderText(order(s));
          }};
}

template <typename Field>
Statement Cell(std::string_view name, Field field) {
  return {name, "a cell (A1)",
          [field](const std::vector<std::string_view>& w, DataSettings& s) {
            if (w.size() != 1) return false;
            const std::optional<CellRef> c = CellOf(w[0]);
            if (c) field(s) = *c;
            return c.has_value();
          },
          [field](const DataSettings& s) {
            const CellRef& c = field(s);
            // Column 0 stands for no cell, so the row is not looked at in that case.
            return c.column == 0 ? std::string() : ColumnLetters(c.column) + std::to_string(c.row);
          }};
}

const std::vector<Statement>& Statements() {
  using DS = DataSettings;
  // Built once, on the first call, and shared by reading and listing. The order of the entries is
  // the order of the listed lines. The names must differ, since the search stops at the first
  // match.
  static const std::vector<Statement> kStatements = {
      Range(
          "fill-range", [](auto& s) -> auto& { return s.fill.range; }),
      Number(
          "fill-start", [](auto& s) -> auto& { return s.fill.start; }),
      Number(
          "fill-step", [](auto& s) -> auto& { return s.fill.step; }),
      Number(
          "fill-stop", [](auto& s) -> auto& { return s.fill.stop; }),
      Range(
          "sort-range", [](auto& s) -> auto& { return s.sort.range; }),
      Key(
          "sort-primary", [](auto& s) -> auto& { return s.sort.primary_column; },
          [](auto& s) -> auto& { return s.sort.primary_order; }),
      Key(
          "sort-secondary", [](auto& s) -> auto& { return s.sort.secondary_column; },
          [](auto& s) -> auto& { return s.sort.secondary_order; }),
      Range(
          "query-input", [](auto& s) -> auto& { return s.query.input; }),
      Range(
          "query-criteria", [](auto& s) -> auto& { return s.query.criteria; }),
      Range(
          "query-output", [](auto& s) -> auto& { return s.query.output; }),
      {"query-repeat", "find, extract, unique or delete",
       [](const std::vector<std::string_view>& w, DS& s) {
         static const std::pair<std::string_view, data::QueryOperation> kOps[] = {
             {"find", data::QueryOperation::kFind},
             {"extract", data::QueryOperation::kExtract},
             {"unique", data::QueryOperation::kUnique},
             {"delete", data::QueryOperation::kDelete}};
         if (w.size() != 1) return false;
         // The comma stores the operation first and then returns true.
         for (const auto& [word, op] : kOps)
           if (w[0] == word) return s.query.last = op, true;
         return false;
       },
       [](const DS& s) -> std::string {
         switch (s.query.last) {
           case data::QueryOperation::kFind:
             return "find";
           case data::QueryOperation::kExtract:
             return "extract";
           case data::QueryOperation::kUnique:
             return "unique";
           case data::QueryOperation::kDelete:
             return "delete";
           // Another value, such as one for no operation yet, has no word and so gives no line.
           default:
             return "";
         }
       }},
      {"table", "a range and one, two or none (B2..D9 one)",
       [](const std::vector<std::string_view>& w, DS& s) {
         if (w.size() != 2) return false;
         const std::optional<CellRange> r = RangeOf(w[0]);
         // One row or one column is too small for a data table: B2..D9 passes, B2..B9 does not.
         if (!r || r->last_row == r->first_row || r->last_column == r->first_column) return false;
         // An unknown word also ends up as kNone here; the next test tells it from a real "none".
         const data::TableKind kind = w[1] == "one"   ? data::TableKind::kOneWay
                                      : w[1] == "two" ? data::TableKind::kTwoWay
                                                      : data::TableKind::kNone;
         if (kind == data::TableKind::kNone && w[1] != "none") return false;
         s.tables.Single() = {*r, kind};
         return true;
       },
       [](const DS& s) {
         const data::TableEntry& e = s.tables.Single();
         // The range decides whether there is a line. A table with a range but no kind is still
         // listed, as "B2..D9 none".
         return data::IsSet(e.range) ? RangeText(e.range) + " " + KindText(e.kind) : std::string();
       }},
      Cell(
          "table-input-1", [](auto& s) -> auto& { return s.tables.input1; }),
      Cell(
          "table-input-2", [](auto& s) -> auto& { return s.tables.input2; }),
      Range(
          "invert", [](auto& s) -> auto& { return s.matrix.invert; }),
      Range(
          "invert-output", [](auto& s) -> auto& { return s.matrix.invert_output; }),
      Range(
          "multiply-first", [](auto& s) -> auto& { return s.matrix.multiply_first; }),
      Range(
          "multiply-second", [](auto& s) -> auto& { return s.matrix.multiply_second; }),
      Range(
          "multiply-output", [](auto& s) -> auto& { return s.matrix.multiply_output; }),
      Range(
          "regression-x", [](auto& s) -> auto& { return s.regression.x; }),
      Range(
          "regression-y", [](auto& s) -> auto& { return s.regression.y; }),
      Range(
          "regression-output", [](auto& s) -> auto& { return s.regression.output; }),
      {"regression-intercept", "compute or zero",
       [](const std::vector<std::string_view>& w, DS& s) {
         if (w.size() != 1 || (w[0] != "compute" && w[0] != "zero")) return false;
         s.regression.intercept =
             w[0] == "zero" ? data::Intercept::kZero : data::Intercept::kCompute;
         return true;
       },
       [](const DS& s) {
         // Only zero is written. "compute" can be read but is left out of the listing.
         return s.regression.intercept == data::Intercept::kZero ? std::string("zero")
                                                                 : std::string();
       }},
      Range(
          "parse-input", [](auto& s) -> auto& { return s.parse.input; }),
      Range(
          "parse-output", [](auto& s) -> auto& { return s.parse.output; }),
      Range(
          "distribution-values", [](auto& s) -> auto& { return s.distribution.values; }),
      Range(
          "distribution-bins", [](auto& s) -> auto& { return s.distribution.bins; }),
  };
  return kStatements;
}

}  // namespace

bool ApplyDataStatement(std::string_view name, std::string_view value, DataSettings& settings,
                        std::string& problem) {
  const std::vector<std::string_view> words = Words(value);
  if (name == "stored-table") {
    // One statement for each stored table, in the order of the list.
    data::TableList& t = settings.tables;
    // Checked before the value is parsed, so a full list gives this message even for a malformed
    // range.
    if (t.count >= data::TableList::kMaxTables)
      return problem = "at most nine stored tables", false;
    std::optional<CellRange> r = words.size() == 2 ? RangeOf(words[0]) : std::nullopt;
    const bool two = words.size() == 2 && words[1] == "two";
    // r is empty unless there are exactly two words, so !r must come first: it keeps words[1] from
    // being read when it does not exist. Column A is refused for both kinds, and row 1 for a
    // two-way table. C2..E9 passes either way, while C1..E9 passes only with "one".
    if (!r || (!two && words[1] != "one") || r->last_row == r->first_row ||
        r->last_column == r->first_column || r->first_column < 2 || (two && r->first_row < 2))
      return problem =
                 "a range of two rows and two columns at least, with room for its input-cell "
                 "labels, and one or two (C2..E9 one)",
             false;
    // Appends and counts in one step; the limit tested above keeps the index inside the array.
    t.entries[static_cast<size_t>(t.count++)] = {
        *r, two ? data::TableKind::kTwoWay : data::TableKind::kOneWay};
    return true;
  }
  for (const Statement& s : Statements()) {
    if (s.name != name) continue;
    // The entry's form becomes the message, for example "a number expected".
    if (!s.read(words, settings)) return problem = std::string(s.form) + " expected", false;
    return true;
  }
  problem = "unknown data setting \"" + std::string(name) + "\"";
  return false;
}

std::string ListDataStatements(const DataSettings& settings) {
  std::string out;
  for (const Statement& s : Statements()) {
    const std::string value = s.write(settings);
    // The listed line begins with the word "data", which ApplyDataStatement does not expect: its
    // caller passes name and value already separated.
    if (!value.empty()) out += "data " + std::string(s.name) + " " + value + "\n";
  }
  const data::TableList& t = settings.tables;
  // Starts at index 1, so the entry at index 0 gets no stored-table line.
  for (int i = 1; i < t.count; ++i) {
    const data::TableEntry& e = t.entries[static_cast<size_t>(i)];
    out += "data stored-table " + RangeText(e.range) + " " + KindText(e.kind) + "\n";
  }
  return out;
}

}  // namespace sheetrun::maker
