// The help file as outside input: pages and links read from a file as the maker writes it, and
// every way a file can lie (short header, an index or a page start outside the file, pages out of
// order, a line longer than its page) refused instead of read past.
#include "screen/HelpFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "program/CodecMemoryFile.h"

namespace sheetrun::screen {
namespace {

void U16(std::vector<uint8_t>& b, size_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(v >> 8 & 0xFF));
}
void U32(std::vector<uint8_t>& b, uint64_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i) & 0xFF));
}
void SetU32(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i) & 0xFF);
}

// A file of pages, each a list of raw line texts ("text\0digits" for a link), laid out as the
// maker lays it out: the pages, then the index in reverse order.
struct Built {
  std::vector<uint8_t> bytes;
  std::vector<size_t> starts;  // zero-based
  size_t index = 0;
};
Built Build(const std::vector<std::vector<std::string>>& pages) {
  Built b;
  U16(b.bytes, pages.size());
  U32(b.bytes, 0);
  for (const auto& page : pages) {
    b.starts.push_back(b.bytes.size());
    for (const std::string& line : page) {
      U16(b.bytes, line.size());
      b.bytes.insert(b.bytes.end(), line.begin(), line.end());
    }
  }
  b.index = b.bytes.size();
  SetU32(b.bytes, 2, b.index + 1);
  for (size_t p = pages.size(); p >= 1; --p) U32(b.bytes, b.starts[p - 1] + 1);
  return b;
}

HelpFile::Result OpenBytes(HelpFile& file, const std::vector<uint8_t>& bytes) {
  return file.Open(
      std::make_unique<program::CodecMemoryFile>(std::make_shared<std::vector<uint8_t>>(bytes)));
}

TEST(HelpFile, PagesAndLinksAsWritten) {
  using namespace std::string_literals;
  const Built b = Build({{"Index",
                          "Income\0"s
                          "2",
                          "Nowhere\0"s
                          "9",
                          "Odd\0"s
                          "x2",
                          "Plain"},
                         {},
                         {"Last page"}});
  HelpFile file;
  ASSERT_EQ(OpenBytes(file, b.bytes), HelpFile::Result::kLoaded);
  EXPECT_EQ(file.PageCount(), 3);
  std::vector<HelpLine> lines;
  ASSERT_EQ(file.LoadPage(1, lines), HelpFile::Result::kLoaded);
  EXPECT_EQ(lines, (std::vector<HelpLine>{
                       {"Index", 0}, {"Income", 2}, {"Nowhere", 0}, {"Odd", 0}, {"Plain", 0}}))
      << "a link outside the index, or no number, is plain text";
  EXPECT_EQ(file.LoadPage(2, lines), HelpFile::Result::kEmpty);
  ASSERT_EQ(file.LoadPage(3, lines), HelpFile::Result::kLoaded);
  EXPECT_EQ(lines, (std::vector<HelpLine>{{"Last page", 0}})) << "the index is not read as lines";
  EXPECT_EQ(file.LoadPage(4, lines), HelpFile::Result::kNoSuchPage);
  EXPECT_EQ(file.LoadPage(0, lines), HelpFile::Result::kNoSuchPage);
}

TEST(HelpFile, APageStopsAtTheNextPageAndAtEighteenLines) {
  std::vector<std::string> long_page;
  for (int i = 1; i <= 20; ++i) long_page.push_back("line " + std::to_string(i));
  const Built b = Build({{"one", "two"}, {"next page"}, long_page});
  HelpFile file;
  ASSERT_EQ(OpenBytes(file, b.bytes), HelpFile::Result::kLoaded);
  std::vector<HelpLine> lines;
  ASSERT_EQ(file.LoadPage(1, lines), HelpFile::Result::kLoaded);
  EXPECT_EQ(lines.size(), 2u);
  ASSERT_EQ(file.LoadPage(3, lines), HelpFile::Result::kLoaded);
  EXPECT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines.back().text, "line 18");
}

TEST(HelpFile, FilesThatLieAreRefused) {
  const Built good = Build({{"one"}, {"two", "three"}});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool opens;  // refused at the open, else when its page is read
    int page = 1;
  };
  std::vector<Case> cases;
  cases.push_back({"a short header", {2, 0, 9}, false});
  {
    Case c{"no pages", good.bytes, false};
    c.bytes[0] = c.bytes[1] = 0;
    cases.push_back(c);
  }
  {
    Case c{"an index past the end", good.bytes, false};
    SetU32(c.bytes, 2, c.bytes.size() - 2);
    cases.push_back(c);
  }
  {
    Case c{"a page count larger than the index", good.bytes, false};
    c.bytes[0] = 200;
    cases.push_back(c);
  }
  {
    Case c{"a page start past the end", good.bytes, false};
    SetU32(c.bytes, good.index, 1'000'000);  // page 2's entry
    cases.push_back(c);
  }
  {
    Case c{"a page start inside the header", good.bytes, false};
    SetU32(c.bytes, good.index + 4, 2);  // page 1's entry
    cases.push_back(c);
  }
  {
    Case c{"pages out of order", good.bytes, false};
    SetU32(c.bytes, good.index + 4, good.starts[1] + 3);
    cases.push_back(c);
  }
  {
    Case c{"a line longer than its page", good.bytes, true, 1};
    c.bytes[good.starts[0]] = 40;
    cases.push_back(c);
  }
  {
    Case c{"the last page's line running into the index", good.bytes, true, 2};
    c.bytes[good.starts[1] + 5] = 30;  // "three"'s length
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    HelpFile file;
    const HelpFile::Result opened = OpenBytes(file, c.bytes);
    if (!c.opens) {
      EXPECT_EQ(opened, HelpFile::Result::kDamaged) << c.what;
      EXPECT_FALSE(file.IsOpen()) << c.what;
      continue;
    }
    ASSERT_EQ(opened, HelpFile::Result::kLoaded) << c.what;
    std::vector<HelpLine> lines = {{"kept", 0}};
    EXPECT_EQ(file.LoadPage(c.page, lines), HelpFile::Result::kDamaged) << c.what;
    EXPECT_EQ(lines, (std::vector<HelpLine>{{"kept", 0}})) << c.what;
  }
}

}  // namespace
}  // namespace sheetrun::screen
