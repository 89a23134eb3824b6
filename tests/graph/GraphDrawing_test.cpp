// The drawing of each graph type, looked at in the PNG of the drawing: the frame, a bar's top, a
// symbol at its point, a pie's edge, a legend's key; and the graphs that cannot be drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/BarGeometry.h"
#include "graph/FakeGraphCells.h"
#include "graph/GraphDrawer.h"
#include "graph/GraphPictures.h"
#include "graph/PicWriter.h"
#include "host/PngImage.h"

namespace sheetrun::graph {
namespace {

using host::Rgb;
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
// Last pixel indexes, not sizes: the picture is 640 by 350.
constexpr int kLastX = 639, kLastY = 349;

// Each test starts from labels in column 1 and numbers in columns 2 and 3, with column 1 as X and
// column 2 as A. Laid gives the coordinates and Picture the pixels, each drawn up separately from
// s and cells, so a test has to finish its settings before it calls either.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    cells.Label(1, 1, "N");
    cells.Label(1, 2, "S");
    cells.Label(1, 3, "E");
    cells.Column(2, 1, {10, 20, 15});
    cells.Column(3, 1, {5, 8, 4});
    s.x = {1, 1, 1, 3};
    s.data[0] = {2, 1, 2, 3};
  }
  host::RgbImage Picture() {
    host::RgbImage image;
    std::optional<std::vector<uint8_t>> png = PngBytes(s, cells);
    // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and this function
    // has to return an image.
    EXPECT_TRUE(png);
    if (png) {
      EXPECT_TRUE(host::DecodePng(*png, image));
    }
    EXPECT_EQ(image.width, kLastX + 1);
    EXPECT_EQ(image.height, kLastY + 1);
    return image;
  }
  // What Prepare laid out for the PNG's canvas.
  GraphDrawer Laid() {
    GraphDrawer d(s, cells);
    EXPECT_TRUE(d.Prepare(kLastX, kLastY, ColourDepth::kSixteen));
    return d;
  }
  static int YOf(const GraphDrawer& d, double v) {
    const ClipRect p = d.Plot();
    const AxisScale& y = d.YScale();
    // Rows count downwards, so the lower limit lies at p.bottom. With limits 0 and 20 between rows
    // 300 and 100, the value 10 gives 300 - 10 * 200 / 20 = 200.
    return static_cast<int>(
        std::lround(p.bottom - (v - y.lower) * (p.bottom - p.top) / (y.upper - y.lower)));
  }
  static void ExpectFrame(const host::RgbImage& image, const GraphDrawer& d) {
    const ClipRect p = d.Plot();
    const int middle = static_cast<int>((p.top + p.bottom) / 2);
    EXPECT_EQ(image.At(static_cast<int>(p.left), middle), kWhite) << "the left edge";
    EXPECT_EQ(image.At(static_cast<int>(p.right), middle), kWhite) << "the right edge";
    EXPECT_EQ(image.At(static_cast<int>(p.left) + 30, static_cast<int>(p.bottom)), kWhite)
        << "the bottom edge";
  }

  testing::FakeGraphCells cells;
  GraphSettings s;
};

TEST_F(Drawing, BarsStandOnTheZeroLineUpToTheirValues) {
  s.type = GraphType::kBar;
  s.legends[0] = "Plan";
  const GraphDrawer d = Laid();
  const host::RgbImage image = Picture();
  ExpectFrame(image, d);
  const ClipRect p = d.Plot();
  const std::optional<BarGeometry> g =
      BarGeometry::Compute(3, static_cast<int>(p.left), static_cast<int>(p.right), 1);
  ASSERT_TRUE(g);
  // The second bar (20): its top side, and black just above it.
  const int left = static_cast<int>(g->Pixel(g->start + g->bar + g->gap));
  // The lower limit is not subtracted from 20, which is right only while that limit is 0. The row
  // is truncated, not rounded as in YOf; as the row above must be black, a top drawn one row too
  // high fails the test.
  const int top = static_cast<int>(
      std::trunc(p.bottom - 20 * (p.bottom - p.top) / (d.YScale().upper - d.YScale().lower)));
  EXPECT_EQ(image.At(left + 3, top), kWhite);
  EXPECT_EQ(image.At(left + 3, top - 1), kBlack);
  // The legend's key box, centred on the bottom line with its text 11 pixels on.
  const int key = (kLastX + 1 - (11 + 4 * 8)) / 2;
  // For "Plan" the key starts at (640 - 43) / 2 = 298, so the two pixels tested are (298, 342) and
  // (305, 348), opposite corners of the box.
  EXPECT_EQ(image.At(key, kLastY + 1 - 8), kWhite);
  EXPECT_EQ(image.At(key + 7, kLastY + 1 - 8 + 6), kWhite);
}

TEST_F(Drawing, LineSymbolsSitOnTheirPointsInTheRangesColours) {
  s.type = GraphType::kLine;
  s.data[1] = {3, 1, 3, 3};
  // B gets symbols without lines, so the yellow pixels tested below can only come from its plus
  // sign.
  s.formats = {range_format::kBoth, range_format::kSymbols, 3, 3, 3, 3};
  SetColour(s, true);
  const GraphDrawer d = Laid();
  const host::RgbImage image = Picture();
  ExpectFrame(image, d);
  const ClipRect p = d.Plot();
  // Point 2 of A (20) and of B (8): the square of A, the plus sign of B.
  const int x = static_cast<int>(std::lround(p.left + 3.0 * (p.right - p.left) / 6));
  const int ya = YOf(d, 20), yb = YOf(d, 8);
  EXPECT_EQ(image.At(x - 3, ya - 3), kWhite);  // A: entry 14, colour 15
  EXPECT_EQ(image.At(x + 3, ya + 3), kWhite);
  EXPECT_EQ(image.At(x - 3, yb), kYellow);  // B: entry 13, colour 14
  EXPECT_EQ(image.At(x, yb - 3), kYellow);
  EXPECT_EQ(image.At(x - 3, yb - 3), kBlack);  // a plus has no corners
}

TEST_F(Drawing, XYPointsGoWhereTheirXValuesAre) {
  s.type = GraphType::kXY;
  s.x = {2, 1, 2, 3};        // 10, 20, 15
  s.data[0] = {3, 1, 3, 3};  // 5, 8, 4
  s.formats[0] = range_format::kSymbols;
  const GraphDrawer d = Laid();
  const host::RgbImage image = Picture();
  ExpectFrame(image, d);
  const ClipRect p = d.Plot();
  // The third point (15, 4) comes last in the list but lies between the other two across the plot,
  // so placing points by their order instead of their X value would miss it.
  const AxisScale& xs = d.XScale();
  const int x = static_cast<int>(
      std::lround(p.left + (15 - xs.lower) * (p.right - p.left) / (xs.upper - xs.lower)));
  const int y = YOf(d, 4);
  EXPECT_EQ(image.At(x - 3, y - 3), kWhite);
  EXPECT_EQ(image.At(x + 3, y + 3), kWhite);
}

TEST_F(Drawing, StackedBarsEndAtTheSumOfTheirRanges) {
  s.type = GraphType::kStackedBar;
  s.data[1] = {3, 1, 3, 3};
  const GraphDrawer d = Laid();
  // The limits come from the running sums 10 .. 28: the 0 line lies below the plot, and the
  // bars still end where their sums are.
  EXPECT_GT(d.YScale().lower, 0);
  const host::RgbImage image = Picture();
  ExpectFrame(image, d);
  const ClipRect p = d.Plot();
  // The last argument stays 1 although two ranges are drawn, since stacked ranges share one bar at
  // each point.
  const std::optional<BarGeometry> g =
      BarGeometry::Compute(3, static_cast<int>(p.left), static_cast<int>(p.right), 1);
  ASSERT_TRUE(g);
  const int left = static_cast<int>(g->Pixel(g->start + (g->bar + g->gap)));
  const double unit = (p.bottom - p.top) / (d.YScale().upper - d.YScale().lower);
  // The row where the value 0 would be, below the plot. With limits 10 and 30 over 200 rows, a
  // unit is 10 rows and zero lies 100 rows under the bottom edge; a sum of 20 then ends 100 rows
  // above that edge.
  const double zero = p.bottom + d.YScale().lower * unit;
  const int a_top = static_cast<int>(std::trunc(zero - 20 * unit));
  // B is measured from A's already truncated top, not from the zero line, so a fraction is dropped
  // twice. Working from the sum 28 directly could give a neighbouring row.
  const int b_top = static_cast<int>(std::trunc(a_top - 8 * unit));
  EXPECT_EQ(image.At(left + 3, b_top), kWhite);
  EXPECT_EQ(image.At(left + 3, b_top - 1), kBlack);
  EXPECT_EQ(image.At(left + 3, a_top), kWhite);
}

TEST_F(Drawing, APieIsRoundOnTheScreenAndItsSlicesLabelled) {
  s.type = GraphType::kPie;
  const host::RgbImage image = Picture();
  const int cx = kLastX / 2, cy = kLastY / 2;
  // The radius is 120 pixels across but 120 * 350 / 640 * 4 / 3 = 87.5 rows down, because 640 by
  // 350 pixels on a 4:3 screen are taller than they are wide. The top edge is then row 174 - 87.5
  // = 86.5, rounded to 87.
  const double ry = 120.0 * (kLastY + 1) / (kLastX + 1) * 4 / 3;
  EXPECT_EQ(image.At(cx, static_cast<int>(std::lround(cy - ry))), kWhite) << "the top edge";
  EXPECT_EQ(image.At(cx + 120, cy), kWhite) << "the right edge";
  EXPECT_EQ(image.At(cx + 125, cy + 20), kBlack) << "outside";
  EXPECT_EQ(image.At(cx, cy), kWhite) << "the centre, where the slices meet";
}

TEST_F(Drawing, GraphsThatCannotBeDrawnAreRefusedBeforeAnythingIsDrawn) {
  struct Case {
    const char* what;
    GraphType type;
    cells::CellRange x, a;
    // A 0 gives range A neither lines nor symbols, which leaves a line graph with nothing to draw.
    int16_t format_a;
    bool drawable;
  };
  const cells::CellRange none{};
  const cells::CellRange one{2, 1, 2, 1};
  const Case cases[] = {
      {"no type", GraphType::kNone, {1, 1, 1, 3}, {2, 1, 2, 3}, 3, false},
      {"a line graph with no range taking part",
       GraphType::kLine,
       {1, 1, 1, 3},
       {2, 1, 2, 3},
       0,
       false},
      {"a stacked bar graph with no range", GraphType::kStackedBar, {1, 1, 1, 3}, none, 3, false},
      {"a bar graph of one point divides by N - 1", GraphType::kBar, none, one, 3, false},
      {"a stacked bar graph of one point as well", GraphType::kStackedBar, none, one, 3, false},
      {"a line graph of one point is drawn", GraphType::kLine, none, one, 3, true},
      {"an X range alone has no data", GraphType::kBar, {1, 1, 1, 3}, none, 3, false},
  };
  for (const Case& c : cases) {
    s.type = c.type;
    s.x = c.x;
    s.data[0] = c.a;
    s.formats[0] = c.format_a;
    GraphDrawer d(s, cells);
    EXPECT_EQ(d.Prepare(kLastX, kLastY, ColourDepth::kSixteen), c.drawable) << c.what;
    // PicBytes has to agree with Prepare: a refused graph yields no bytes at all, not a PIC cut
    // short.
    EXPECT_EQ(PicBytes(s, cells).has_value(), c.drawable) << c.what;
  }
}

TEST_F(Drawing, NegativeSlicesCountAsNothingAndAZeroPieHasNoSlice) {
  s.type = GraphType::kPie;
  s.data[0] = {4, 1, 4, 3};
  cells.Column(4, 1, {-5, 1, 1});
  auto moves_to_centre = [&] {
    std::optional<std::vector<uint8_t>> pic = PicBytes(s, cells);
    EXPECT_TRUE(pic);
    // Each slice begins with a move to the pie's centre, so counting those moves counts the
    // slices.
    const PicPoint c = PicWriter::Convert(319, 174);
    int n = 0;
    for (size_t i = 0; pic && i + 4 < pic->size(); ++i) {
      // A move is the byte A0 followed by x and y as words, high byte first. The scan tries each
      // byte position instead of walking through the records.
      if ((*pic)[i] == 0xA0 && (*pic)[i + 1] == c.x >> 8 && (*pic)[i + 2] == (c.x & 0xFF) &&
          (*pic)[i + 3] == c.y >> 8 && (*pic)[i + 4] == (c.y & 0xFF))
        ++n;
    }
    return n;
  };
  EXPECT_EQ(moves_to_centre(), 2);
  cells.Column(4, 1, {0, 0, -1});
  // A total of 0 still gives a picture, as the lambda expects bytes both times; only the slices
  // are left out.
  EXPECT_EQ(moves_to_centre(), 0);
}

TEST_F(Drawing, RangesOfMillionsOfCellsAreCountedIn64Bits) {
  s.type = GraphType::kLine;
  // Without an X range, A is the only range read, so the number of reads can be compared with the
  // number of points: 256 * 32000 = 8,192,000, nearly all of them blank cells.
  s.x = {};
  s.data[0] = {1, 1, 256, 32000};
  GraphDrawer d(s, cells);
  // Only the point count matters here: the cells are read lazily point by point.
  cells.reads = 0;
  EXPECT_TRUE(d.Prepare(kLastX, kLastY, ColourDepth::kSixteen));
  EXPECT_EQ(d.PointCount(), 256LL * 32000);
  EXPECT_EQ(cells.reads, 256LL * 32000);  // each point read once for the limits
}

}  // namespace
}  // namespace sheetrun::graph
