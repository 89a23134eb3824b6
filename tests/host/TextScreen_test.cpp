/*
 * Checks that a text screen starts with 25 rows, takes a larger count its output can show, and
 * keeps its size when a switch is refused.
 */
#include "host/TextScreen.h"

#include <gtest/gtest.h>

namespace sheetrun::host {
namespace {

class FixedScreen : public TextScreen {
 public:
  int MaxRows() const override { return 43; }
  void Present() override {}
};

TEST(TextScreen, SwitchesOnlyToRowCountsTheOutputCanShow) {
  FixedScreen screen;
  EXPECT_EQ(screen.Rows(), 25);
  EXPECT_TRUE(screen.SetRows(43));
  EXPECT_EQ(screen.Cells().size(), 43u * 80u);
  EXPECT_FALSE(screen.SetRows(50));
  // 30 is under the limit of 43 and still refused: fitting is not enough.
  EXPECT_FALSE(screen.SetRows(30));
  EXPECT_EQ(screen.Rows(), 43);
}

}  // namespace
}  // namespace sheetrun::host
