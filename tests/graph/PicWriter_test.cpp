#include "graph/PicWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "graph/FakeGraphCells.h"
#include "graph/GraphPictures.h"

namespace sheetrun::graph {
namespace {

constexpr uint8_t kHeader[17] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44,
                                 0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06};

// One PIC record as read back from the bytes: its operation and its fields.
struct PicRecord {
  int op = 0;
  std::vector<int> fields;  // words, bytes and points in file order
  std::string text;
  std::string Describe() const {
    std::ostringstream out;
    out << std::hex << "op " << op << std::dec;
    for (int f : fields) out << " " << f;
    if (!text.empty()) out << " \"" << text << "\"";
    return out.str();
  }
  friend bool operator==(const PicRecord&, const PicRecord&) = default;
};

int Word(const std::vector<uint8_t>& b, size_t at) {
  return (b[at] << 8) | b[at + 1];
}

// Reads every record after the header; a record that runs past the end fails the test.
std::vector<PicRecord> Records(const std::vector<uint8_t>& b) {
  std::vector<PicRecord> out;
  size_t at = 17;
  auto need = [&](size_t n) {
    EXPECT_LE(at + n, b.size()) << "a record runs past the end at " << at;
    return at + n <= b.size();
  };
  while (at < b.size()) {
    PicRecord r;
    r.op = b[at++];
    if (r.op >= 0xB0 && r.op <= 0xBF) {
    } else if (r.op == 0xA0 || r.op == 0xA2 || r.op == 0xAC) {
      if (!need(4)) break;
      r.fields = {Word(b, at), Word(b, at + 2)};
      at += 4;
    } else if (r.op == 0x30) {
      if (!need(17)) break;
      r.fields.push_back(b[at]);
      for (int i = 0; i < 8; ++i) r.fields.push_back(Word(b, at + 1 + 2 * i));
      at += 17;
    } else if (r.op == 0xA7) {
      if (!need(1)) break;
      r.fields = {b[at++]};
    } else if (r.op == 0xA8) {
      if (!need(1)) break;
      r.fields = {b[at++]};
      while (at < b.size() && b[at] != 0) r.text += static_cast<char>(b[at++]);
      if (!need(1)) break;
      ++at;
    } else if (r.op == 0x60) {
    } else {
      ADD_FAILURE() << "unknown record " << r.op << " at " << at - 1;
      break;
    }
    out.push_back(r);
  }
  return out;
}

TEST(PicWriter, PointsBecomeThePicSpaceAndOutsidePointsZero) {
  struct Case {
    double x, y;
    PicPoint pic;
  };
  const Case cases[] = {
      {0, 349, {0, 7}},  {639, 0, {3195, 2311}}, {320, 8, {1600, 2259}},
      {641, 0, {0, 0}},  {-1, 10, {0, 0}},       {10, -1, {0, 0}},
      {10, 351, {0, 0}}, {640, 350, {3200, 0}},  {1e9, 1e9, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicWriter::Convert(c.x, c.y), c.pic) << c.x << "," << c.y;
  }
}

TEST(PicWriter, ColoursMapAndRepeatOnlyWhenTheyChange) {
  const int graph[] = {0, 1, 8, 9, 10, 11, 12, 13, 14, 15};
  const int code[] = {15, 0, 0, 3, 6, 5, 4, 2, 1, 0};
  for (size_t i = 0; i < std::size(graph); ++i) EXPECT_EQ(PicWriter::ColourCode(graph[i]), code[i]);
  PicWriter w;
  w.BeginPic();
  w.Line(0, 0, 10, 10, 15);
  w.Line(0, 0, 10, 10, 15);
  w.Line(0, 0, 10, 10, 9);
  const std::vector<PicRecord> r = Records(w.Bytes());
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[0].op, 0xB0);  // 15 after the header's 0
  EXPECT_EQ(r[1].op, 0xA0);
  EXPECT_EQ(r[3].op, 0xA0);  // the second line: no colour record
  EXPECT_EQ(r[5].op, 0xB3);  // colour 9
}

GraphSettings KnownBarGraph(testing::FakeGraphCells& cells) {
  GraphSettings s;
  s.type = GraphType::kBar;
  s.titles[GraphSettings::kFirstTitle] = "SALES";
  s.titles[GraphSettings::kYTitle] = "Units";
  s.legends[0] = "Plan";
  s.x = {1, 1, 1, 3};
  s.data[0] = {2, 1, 2, 3};
  cells.Label(1, 1, "N");
  cells.Label(1, 2, "S");
  cells.Label(1, 3, "E");
  cells.Column(2, 1, {10, 20, 15});
  return s;
}

TEST(PicWriter, AKnownGraphBeginsAsTheFormatSaysAndEndsWithTheEndRecord) {
  testing::FakeGraphCells cells;
  const GraphSettings s = KnownBarGraph(cells);
  std::optional<std::vector<uint8_t>> bytes = PicBytes(s, cells);
  ASSERT_TRUE(bytes);
  ASSERT_GT(bytes->size(), 17u + 36u);
  EXPECT_TRUE(std::equal(std::begin(kHeader), std::end(kHeader), bytes->begin()));
  // The first title of five letters, right after the header.
  const std::vector<uint8_t> title = {0xA7, 0x00, 0xAC, 0x00, 0x82, 0x00, 0x78,
                                      0xB0, 0xA0, 0x06, 0x40, 0x08, 0xD3, 0xA8,
                                      0x00, 'S',  'A',  'L',  'E',  'S',  0x00};
  EXPECT_TRUE(std::equal(title.begin(), title.end(), bytes->begin() + 17));
  EXPECT_EQ(bytes->back(), 0x60);

  const std::vector<PicRecord> records = Records(*bytes);
  // The Y-axis title goes upwards at x 8, y 175 (the PIC point 40, 1156), in the later size.
  auto vertical = std::find_if(records.begin(), records.end(), [](const PicRecord& r) {
    return r.op == 0xA8 && r.text == "Units";
  });
  ASSERT_NE(vertical, records.end());
  EXPECT_EQ(vertical->fields, std::vector<int>{0x10});
  EXPECT_EQ((vertical - 1)->fields, (std::vector<int>{40, 2311 - 175 * 2311 / 350}));
  EXPECT_NE(std::find(records.begin(), vertical, PicRecord{0xAC, {70, 60}, ""}), vertical);
  // One filled area per bar, in range A's colour (15: code 0), four corners each.
  int boxes = 0;
  for (const PicRecord& r : records) {
    if (r.op != 0x30) continue;
    ++boxes;
    ASSERT_EQ(r.fields.size(), 9u);
    EXPECT_EQ(r.fields[0], 3);
    EXPECT_EQ(r.fields[1], r.fields[7]);  // (x1, y1) (x2, y1) (x2, y2) (x1, y2)
    EXPECT_EQ(r.fields[2], r.fields[4]);
  }
  EXPECT_EQ(boxes, 3 + 1);  // three bars and the legend's key
}

TEST(PicWriter, AKnownGraphMatchesItsExpectedFileRecordByRecord) {
  testing::FakeGraphCells cells;
  const GraphSettings s = KnownBarGraph(cells);
  std::optional<std::vector<uint8_t>> bytes = PicBytes(s, cells);
  ASSERT_TRUE(bytes);
  const std::string path = std::string(SHEETRUN_SOURCE_DIR) + "/tests/graph/data/bar.pic";
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path;
  const std::vector<uint8_t> expected{std::istreambuf_iterator<char>(file),
                                      std::istreambuf_iterator<char>()};
  ASSERT_TRUE(std::equal(std::begin(kHeader), std::end(kHeader), expected.begin()));
  const std::vector<PicRecord> want = Records(expected);
  const std::vector<PicRecord> have = Records(*bytes);
  for (size_t i = 0; i < std::min(want.size(), have.size()); ++i) {
    ASSERT_EQ(have[i], want[i]) << "record " << i << ": " << have[i].Describe() << " instead of "
                                << want[i].Describe();
  }
  EXPECT_EQ(have.size(), want.size());
  EXPECT_EQ(*bytes, expected);
}

TEST(PicWriter, SlicesAreOutlinesAlongTheArcInRangeAsColour) {
  testing::FakeGraphCells cells;
  GraphSettings s;
  s.type = GraphType::kPie;
  s.data[0] = {1, 1, 1, 2};
  cells.Column(1, 1, {1, 3});
  std::optional<std::vector<uint8_t>> bytes = PicBytes(s, cells);
  ASSERT_TRUE(bytes);
  const std::vector<PicRecord> r = Records(*bytes);
  // Each slice: a move to the centre, then lines: to the start, along the arc every 0.01 radian,
  // to the end and back to the centre.
  const PicPoint centre = PicWriter::Convert(319, 174);
  int moves_to_centre = 0;
  size_t lines = 0;
  for (const PicRecord& x : r) {
    if (x.op == 0xA0 && x.fields == std::vector<int>{centre.x, centre.y}) ++moves_to_centre;
    if (x.op == 0xA2) ++lines;
  }
  EXPECT_EQ(moves_to_centre, 2);
  // A quarter and three quarters of the circle: about 157 and 471 arc steps.
  EXPECT_GE(lines, 157u + 471u);
  EXPECT_LE(lines, 157u + 471u + 2 * 4);
}

}  // namespace
}  // namespace sheetrun::graph
