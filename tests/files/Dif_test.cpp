// DIF items as written and read: the header, tuples, numbers in their 15-decimal form, quoted
// texts, and files that end early or carry what DIF readers do not know.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/DifReader.h"
#include "files/DifWriter.h"
#include "files/TextLines.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"

namespace sheetrun::files {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs fill on a writer over an in-memory file and returns the bytes as a string. The vector is
// shared with that file, so it outlives it.
template <typename Fill>
std::string Written(Fill fill) {
  auto bytes = std::make_shared<Bytes>();
  {
    // The block destroys the writer and then the file before the bytes are copied out, so output
    // made on their destruction is included.
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(bytes));
    DifWriter writer(file);
    fill(writer);
  }
  return std::string(bytes->begin(), bytes->end());
}

// Reads items until the first kind that is not a number, text, BOT, NA or ERR. That last item is
// kept, so back() tells why reading stopped. A bad header gives an empty list.
std::vector<DifItem> Items(const std::string& text, bool* header_ok = nullptr) {
  auto data = std::make_shared<Bytes>(text.begin(), text.end());
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>(data));
  TextLines lines(file);
  DifReader reader(lines);
  std::vector<DifItem> items;
  bool ok = reader.SkipHeader();
  // Set before the early return, so the caller also learns of a failed header.
  if (header_ok) *header_ok = ok;
  if (!ok) return items;
  for (;;) {
    DifItem item = reader.Next();
    items.push_back(item);
    if (item.kind != DifItem::Kind::kNumber && item.kind != DifItem::Kind::kText &&
        item.kind != DifItem::Kind::kBot && item.kind != DifItem::Kind::kNa &&
        item.kind != DifItem::Kind::kErr) {
      break;
    }
  }
  return items;
}

TEST(Dif, FileAsWritten) {
  std::string text = Written([](DifWriter& w) {
    w.Header(2, 1);
    w.BeginTuple();
    w.Number(1.5);
    w.Text("a, b");
    // An empty cell is written as a text item with "" for its text, which is why it reads back as
    // kText in the round trip below.
    w.Empty();
    w.Na();
    w.End();
  });
  // Header(2, 1) gives the 2 under VECTORS and the 1 under TUPLES. A number takes two lines, the
  // value and then V, and lines end in CR LF.
  EXPECT_EQ(text,
            "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,1\r\n\"\"\r\n"
            "DATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n0,1.500000000000000E+00\r\nV\r\n"
            "1,0\r\n\"a, b\"\r\n1,0\r\n\"\"\r\n0,0\r\nNA\r\n-1,0\r\nEOD\r\n");
}

TEST(Dif, NumbersInFifteenDecimals) {
  program::CodecFile file(std::make_unique<program::CodecMemoryFile>());
  DifWriter w(file);
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.000000000000000E+00"},
      {-2, "-2.000000000000000E+00"},
      {123456.789, "1.234567890000000E+05"},
      {1e-300, "1.000000000000000E-300"},
  };
  // The mantissa has one digit before the point and 15 after: 123456.789 becomes
  // 1.234567890000000E+05. The exponent has at least two digits and grows to three for 1e-300.
  for (const Case& c : cases) EXPECT_EQ(w.NumberText(c.value), c.text);
}

TEST(Dif, WrittenItemsReadBack) {
  std::string text = Written([](DifWriter& w) {
    w.Header(3, 1);
    w.BeginTuple();
    w.Number(-350);
    // Quotes and a comma inside the text must come back unchanged, although quotes also enclose
    // the text in the file.
    w.Text("say \"hi\", twice");
    w.Empty();
    w.Err();
    w.End();
  });
  std::vector<DifItem> items = Items(text);
  // The six are BOT, the number, two texts, ERR and EOD. ASSERT stops the test here, before a
  // short list could be indexed past its end.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].kind, DifItem::Kind::kBot);
  EXPECT_EQ(items[1].kind, DifItem::Kind::kNumber);
  EXPECT_EQ(items[1].number, -350);
  EXPECT_EQ(items[2].text, "say \"hi\", twice");
  EXPECT_EQ(items[3].kind, DifItem::Kind::kText);
  EXPECT_EQ(items[3].text, "");
  EXPECT_EQ(items[4].kind, DifItem::Kind::kErr);
  EXPECT_EQ(items[5].kind, DifItem::Kind::kEod);
}

TEST(Dif, ItemsFromOtherPrograms) {
  // Lines end in LF alone and the title is "x", unlike the writer's own CR LF and empty title; the
  // reader has to accept both forms.
  const std::string header =
      "TABLE\n0,1\n\"x\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n";
  struct Case {
    const char* what;
    std::string data;
    DifItem::Kind last;
  };
  // Each case is judged by its last item. A number followed by TRUE instead of V is a format
  // error, while data that stops after a complete number gives kEndOfFile.
  const Case cases[] = {
      {"plain", "-1,0\nBOT\n0,42\nV\n1,0\nbare text\n-1,0\nEOD\n", DifItem::Kind::kEod},
      {"other indicator", "-1,0\nBOT\n0,1\nTRUE\n", DifItem::Kind::kFormatError},
      {"unknown special", "-1,0\nXYZ\n", DifItem::Kind::kFormatError},
      {"not a number", "-1,0\nBOT\n0,abc\nV\n", DifItem::Kind::kFormatError},
      {"no EOD", "-1,0\nBOT\n0,1\nV\n", DifItem::Kind::kEndOfFile},
  };
  for (const Case& c : cases) {
    std::vector<DifItem> items = Items(header + c.data);
    ASSERT_FALSE(items.empty()) << c.what;
    EXPECT_EQ(items.back().kind, c.last) << c.what;
  }
  std::vector<DifItem> plain = Items(header + cases[0].data);
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_EQ(plain[1].number, 42);
  EXPECT_EQ(plain[2].text, "bare text");
}

TEST(Dif, AFileEndingInsideTheHeaderIsRefused) {
  // Starts as true, so the false expected below can only have been set by Items.
  bool ok = true;
  Items("TABLE\n0,1\n\"\"\nVECTORS\n", &ok);
  EXPECT_FALSE(ok);
}

// TypeOf takes the integer before the comma, skips a leading blank and gives 0 for text without
// digits. NumberOf takes what follows the comma and allows a trailing blank; "0" has no comma, so
// it returns false.
TEST(Dif, TypeNumbersReadLikeAtoi) {
  EXPECT_EQ(DifReader::TypeOf("-1,0"), -1);
  EXPECT_EQ(DifReader::TypeOf(" 0,12"), 0);
  EXPECT_EQ(DifReader::TypeOf("1,0"), 1);
  EXPECT_EQ(DifReader::TypeOf("x"), 0);
  double v = 0;
  EXPECT_TRUE(DifReader::NumberOf("0,1.500000000000000E+00", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_TRUE(DifReader::NumberOf("0,-2e-3 ", v));
  EXPECT_EQ(v, -0.002);
  EXPECT_FALSE(DifReader::NumberOf("0", v));
}

}  // namespace
}  // namespace sheetrun::files
