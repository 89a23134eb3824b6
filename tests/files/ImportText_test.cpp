// Import's reading of lines and its taking apart of a line into numbers and quoted labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/ImportLines.h"
#include "files/ImportScan.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::files {
namespace {

std::vector<std::string> LinesOf(const std::string& bytes) {
  auto data = std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end());
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(data));
  ImportLines lines(file);
  std::vector<std::string> out;
  std::string line;
  while (lines.Next(line) == ImportLines::Result::kLine) out.push_back(line);
  return out;
}

TEST(ImportLines, LineEndsTabsAndControlCharacters) {
  using V = std::vector<std::string>;
  EXPECT_EQ(LinesOf("one\r\ntwo\n"), (V{"one", "two"}));
  EXPECT_EQ(LinesOf("a\n\nb"), (V{"a", "", "b"}));  // an empty line, and a last line without LF
  EXPECT_EQ(LinesOf(""), V{});
  EXPECT_EQ(LinesOf("ab\tc"), (V{"ab      c"}));  // a tab in column 3: c lands in column 9
  EXPECT_EQ(LinesOf("12345678\tx"), (V{"12345678        x"}));
  EXPECT_EQ(LinesOf("a\x01\x1b"
                    "b\x7f"
                    "c\r"),
            (V{"abc"}));
}

TEST(ImportLines, LongLinesAreCutAndContinueOnTheNextLine) {
  std::vector<std::string> lines = LinesOf(std::string(600, 'x') + "\nlast\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 512u);
  EXPECT_EQ(lines[1].size(), 88u);
  EXPECT_EQ(lines[2], "last");
  // Exactly 512 characters and the line feed make one line, not a line and an empty one.
  EXPECT_EQ(LinesOf(std::string(512, 'y') + "\nz").size(), 2u);
  // The characters a line takes from the file count too, the dropped ones with them: a run of
  // zero bytes ends its line after 512 of them, as a long line of text does.
  EXPECT_EQ(LinesOf(std::string(1100, '\0')), (std::vector<std::string>{"", "", ""}));
  lines = LinesOf("ab" + std::string(600, '\r') + "cd\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ab");
  EXPECT_EQ(lines[1], "cd");
  // Tab expansion stops at the limit.
  lines = LinesOf(std::string(509, 'y') + "\tq");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(509, 'y') + "   ");
  EXPECT_EQ(lines[1], "q");
}

TEST(ImportScan, WhereANumberEnds) {
  struct Case {
    const char* text;
    size_t length;
  };
  const Case cases[] = {
      {"12 ", 2},   {"-3.5e+2 x", 7}, {"1.2.3", 3}, {".3", 2},     {".", 0},
      {".x", 0},    {"5e1234", 0},    {"5e123", 5}, {"e5", 0},     {"1e", 1},
      {"1ex", 1},   {"1e-", 2},       {"-", 0},     {"-.5", 3},    {"+5", 2},
      {"- 5", 0},   {"12%3", 3},      {"%", 1},     {"1e+.5", 3},  {"1.e5", 4},
      {"1e5e6", 3}, {"abc", 0},       {"1-2", 1},   {"3E-07x", 5}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberScan(c.text), c.length) << c.text;
}

struct Seen {
  std::vector<std::string> items;
};

Seen Parse(const char* line) {
  Seen seen;
  for (const ImportItem& item : ParseNumbersLine(line, formula::ReaderSettings{})) {
    switch (item.kind) {
      case ImportItem::Kind::kNumber: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", item.number.AsDouble());
        seen.items.push_back(buffer);
        break;
      }
      case ImportItem::Kind::kLabel:
        seen.items.push_back("'" + item.text);
        break;
      case ImportItem::Kind::kUnreadable:
        seen.items.push_back("?" + item.text);
        break;
    }
  }
  return seen;
}

TEST(ImportScan, LinesBecomeNumbersAndQuotedLabels) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Parse("12 -3.5e+2 \"abc\" 7").items, (V{"12", "-350", "'abc", "7"}));
  EXPECT_EQ(Parse("1.2.3").items, (V{"1.2", "0.3"}));
  EXPECT_EQ(Parse("5e1234").items, (V{"1234"}));
  EXPECT_EQ(Parse("a,b;1,234").items, (V{"1", "234"}));
  EXPECT_EQ(Parse("\"x\"\"\"5").items, (V{"'x", "'", "5"}));
  EXPECT_EQ(Parse("3 \"no end").items, (V{"3"}));
  EXPECT_EQ(Parse("50%").items, (V{"0.5"}));
  // The scan takes "1e" and "1e+" here, which the number reader refuses: the import stops.
  EXPECT_EQ(Parse("4 1e- 5").items, (V{"4", "?1e"}));
  EXPECT_EQ(Parse("1e+.5").items, (V{"?1e+"}));
  EXPECT_EQ(Parse("7 % 8").items, (V{"7", "?%"}));
  EXPECT_EQ(Parse("").items, V{});
}

}  // namespace
}  // namespace sheetrun::files
