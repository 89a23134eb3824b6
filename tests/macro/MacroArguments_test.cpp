// Splitting the text of a brace item into arguments, their type suffixes and quotes, and reading
// brace items out of a macro cell's text.
#include "macro/MacroArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sheetrun::macro {
namespace {

// Renders a split as one string so a table row can hold the whole expected result: a value
// argument gets |V, a string argument |S, an untyped one no mark, and a final + says there were
// too many.
std::string Show(const SplitArguments& s) {
  std::string out;
  for (const MacroArgument& a : s.arguments) {
    out += "[" + a.text;
    if (a.type == ArgumentType::kValue) out += "|V";
    if (a.type == ArgumentType::kString) out += "|S";
    out += "]";
  }
  return s.too_many ? out + "+" : out;
}

// Empty text gives no argument, but a trailing separator gives an empty last one. A semicolon
// splits even when the separator is a comma, while a comma does not split when the separator is a
// period. Eight arguments are kept; a ninth is dropped and sets too_many.
TEST(MacroArguments, SplitsAtSeparatorsOutsideQuotesAndParentheses) {
  struct Case {
    const char* text;
    char separator;
    const char* parts;
  };
  const Case cases[] = {
      {"", ',', ""},
      {"A1", ',', "[A1]"},
      {"A1,5", ',', "[A1][5]"},
      {"A1;5", ',', "[A1][5]"},
      {"A1,", ',', "[A1][]"},
      {"A1,@IF(B1>2,1,0)", ',', "[A1][@IF(B1>2,1,0)]"},
      {"A1,\"x,y\"", ',', "[A1][x,y]"},
      {"A1,\"say \"\"hi\"\"\"", ',', "[A1][say \"hi\"]"},
      // A quoted stretch that does not enclose the whole argument stays as written.
      {"\"a\"=\"a\"", ',', "[\"a\"=\"a\"]"},
      {"a)),b", ',', "[a))][b]"},  // the depth never goes below 0
      {"a.b,c", '.', "[a][b,c]"},
      {"1,2,3,4,5,6,7,8", ',', "[1][2][3][4][5][6][7][8]"},
      {"1,2,3,4,5,6,7,8,9", ',', "[1][2][3][4][5][6][7][8]+"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(Split(c.text, c.separator)), c.parts) << c.text;
}

// What follows the last colon is the suffix, so 12:30:v keeps 12:30 as its text. A bare colon, or
// a word longer than VALUE such as VALUES, stays part of the argument.
TEST(MacroArguments, TypeSuffixesAreBeginningsOfTwoOrMoreCharacters) {
  struct Case {
    const char* text;
    const char* parts;
  };
  const Case cases[] = {
      {"A1,5:VAL", "[A1][5|V]"},       {"A1,5:v", "[A1][5|V]"},
      {"A1,5:VALUE", "[A1][5|V]"},     {"A1,5:VALUES", "[A1][5:VALUES]"},
      {"A1,x:s", "[A1][x|S]"},         {"A1,x:String", "[A1][x|S]"},
      {"A1,a:b", "[A1][a:b]"},         {"A1,5:", "[A1][5:]"},
      {"A1,12:30:v", "[A1][12:30|V]"}, {"A1:v", "[A1|V]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(Split(c.text, ',')), c.parts) << c.text;
  // The texts a call passes keep their ":" parts.
  EXPECT_EQ(Show(Split("5:v,x", ',', false)), "[5:v][x]");
}

// Starting and ending with a quote is not enough: in "a"&"b" the first quote closes early, so the
// text stays whole. A lone quote has no partner and stays too.
TEST(MacroArguments, QuotesComeOffOnlyAroundAWholeText) {
  EXPECT_EQ(Unquote("\"abc\""), "abc");
  EXPECT_EQ(Unquote("\"a\"\"b\""), "a\"b");
  EXPECT_EQ(Unquote("\"\""), "");
  EXPECT_EQ(Unquote("\"a\"&\"b\""), "\"a\"&\"b\"");
  EXPECT_EQ(Unquote("\""), "\"");
  EXPECT_EQ(Unquote("abc"), "abc");
  // The first character decides; an empty text or a character that cannot separate falls back to
  // the comma.
  EXPECT_EQ(ArgumentSeparatorOf(""), ',');
  EXPECT_EQ(ArgumentSeparatorOf(";.,"), ';');
  EXPECT_EQ(ArgumentSeparatorOf("x"), ',');
}

// The end is the index just past the closing brace, 12 for the LET item because the brace inside
// its quotes does not count. Without a closing brace it is the length of the text, and the name
// and arguments read so far are still given.
TEST(MacroArguments, BraceItemsEndAtTheirBraceOrAtTheEndOfTheCell) {
  struct Case {
    const char* text;
    BraceItem::Shape shape;
    const char* name;
    const char* arguments;
    size_t end;
  };
  using S = BraceItem::Shape;
  const Case cases[] = {
      {"{}x", S::kEmpty, "", "", 2},
      {"{{}x", S::kLiteral, "", "", 3},
      {"{~}", S::kLiteral, "", "", 3},
      {"{?}", S::kPause, "", "", 3},
      {"{down}", S::kNamed, "DOWN", "", 6},
      {"{DOWN 3}x", S::kNamed, "DOWN", "3", 8},
      {"{LET A1,\"}\"}y", S::kNamed, "LET", "A1,\"}\"", 12},
      {"{LET A1,5", S::kUnterminated, "LET", "A1,5", 9},
      {"{DOWN", S::kUnterminated, "DOWN", "", 5},
  };
  for (const Case& c : cases) {
    const BraceItem item = ReadBraceItem(c.text, 0);
    EXPECT_EQ(item.shape, c.shape) << c.text;
    EXPECT_EQ(item.name, c.name) << c.text;
    EXPECT_EQ(item.argument_text, c.arguments) << c.text;
    EXPECT_EQ(item.end, c.end) << c.text;
  }
}

}  // namespace
}  // namespace sheetrun::macro
