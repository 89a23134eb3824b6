#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formula/Readers.h"
#include "screen/LineEditorHooks.h"

namespace sheetrun::screen {
namespace {

// An edit that starts from a number's text and is left as it is must read back as the very same
// double, whatever the decimal point.
TEST(EditNumberText, ReadsBackAsTheSameNumber) {
  struct Case {
    double value;
    const char* text;  // with "." as the decimal point
  };
  const Case cases[] = {
      {123456789012.0, "123456789012"},
      {1.0 / 3.0, "0.3333333333333333"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-2.5e-7, "-2.5E-07"},
      {1e300, "1E+300"},
      {std::numeric_limits<double>::denorm_min(), "5E-324"},
      {-7.0, "-7"},
      {0.0, "0"},
  };
  for (const char point : {'.', ','}) {
    FormatSettings settings;
    settings.decimal_point_char = point;
    settings.thousands_char = point == '.' ? ',' : '.';
    formula::ReaderSettings readers;
    readers.decimal_point = settings.decimal_point_char;
    readers.thousands = settings.thousands_char;
    for (const Case& c : cases) {
      std::string expected = c.text;
      for (char& ch : expected)
        if (ch == '.') ch = point;
      const std::string text = EditNumberText(c.value, settings);
      EXPECT_EQ(text, expected) << c.text;
      const formula::Number back = formula::ReadNumber(text, readers);
      ASSERT_FALSE(back.IsErr()) << text;
      EXPECT_EQ(back.AsDouble(), c.value) << text;
    }
  }
}

}  // namespace
}  // namespace sheetrun::screen
