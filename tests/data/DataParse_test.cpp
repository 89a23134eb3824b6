/*
 * Checks how lines of text are cut into cells under a format line, first as plain functions on
 * strings and then as the command on a worksheet. A format line is told from a label by its '|'
 * prefix and holds for the lines below it until the next one. Go writes the fields of each text
 * line into one output row, from the output's first cell on. The fixture starts with A1..A8 as
 * input and C1 as output, and tests that need other ranges change the settings.
 */
#include "data/DataParse.h"

#include "data/DataFixture.h"

namespace sheetrun::data {
namespace {

using testing::R;

TEST(ParseFields, FormatLinesThatHoldTogether) {
  struct Case {
    const char* pattern;
    bool valid;
  };
  // A '>' must carry on a field, so it fails at the start, after '*' and after a space. Letters
  // may stand side by side without any '>', but an unknown one such as x fails.
  const Case cases[] = {{"L>>>>*V>>", true}, {"", true},    {"S>*D>>T", true}, {"L> V", false},
                        {">L", false},       {"*>", false}, {"L>x", false},    {"VVV>>", true}};
  for (const Case& c : cases) EXPECT_EQ(ValidFormatLine(c.pattern), c.valid) << c.pattern;
}

TEST(ParseFields, TheFieldsOfALineUnderItsFormatLine) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* line;
    std::vector<std::string> fields;  // each as its kind letter and its text
  };
  const Case cases[] = {
      {"a label and a value", "L>>>>*V>>", "Smith 12", {"L:Smith", "V:12"}},
      {"a label ends before the next field's word",
       "L>>>>*V>>",
       "Smith Brown",
       {"L:Smith", "V:Brown"}},
      {"one label takes the whole line", "L>>", "Long line of text", {"L:Long line of text"}},
      {"a value, then the rest of the line", "V>", "12 abc", {"V:12", "L: abc"}},
      {"a word left of the first field: the whole line", "**L>>", "ab xyz", {"L:ab xyz"}},
      {"a skipped field", "S>>*L>>", "abc def", {"L:def"}},
      {"a word begun left of its field is taken whole",
       "L>*V>>",
       "ab  12345",
       {"L:ab", "V: 12345"}},
      {"no format at all", "", "plain", {"L:plain"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    // Positions count from 1, and the call itself moves this one past the field it returns.
    int position = 1;
    while (std::optional<ParseField> f = NextParseField(c.line, c.pattern, position)) {
      const char kind = f->kind == ParseField::Kind::kValue  ? 'V'
                        : f->kind == ParseField::Kind::kDate ? 'D'
                        : f->kind == ParseField::Kind::kTime ? 'T'
                                                             : 'L';
      got.push_back(std::string(1, kind) + ":" + f->text);
      // Ends the test if the position ever stopped moving, which would otherwise loop forever.
      ASSERT_LT(got.size(), 10u);
    }
    EXPECT_EQ(got, c.fields);
  }
}

TEST(ParseFields, CreateNamesEachWordByWhatItReadsAs) {
  const formula::ReaderSettings readers;
  EXPECT_EQ(FormatLineFor("Smith Jones", readers), "L>>>>*L>>>>");
  // A word gives its letter and a '>' for each further character, and a space gives '*': the nine
  // characters of 25-Dec-95 become D and eight '>', and the two spaces after Smith become "**".
  EXPECT_EQ(FormatLineFor("Smith  12 25-Dec-95 10:30", readers), "L>>>>**V>*D>>>>>>>>*T>>>>");
}

class DataParseTest : public testing::DataFixture {
 protected:
  ParseSettings settings{R(1, 1, 1, 8), R(3, 1, 3, 1)};
  DataParse parse{DataParse::Parts{cells, screen, screen, settings, engine.Recalc(),
                                   [] { return formula::ReaderSettings{}; }}};
  // The entry is passed with its own prefix, '|' for a format line or an apostrophe for a label,
  // which is why Label is not used here.
  void Line(int row, const std::string& entry) {
    ASSERT_EQ(cells.StoreEntry(1, row, entry::EntryValue::Text(entry)),
              entry::StoreOutcome::kStored);
  }
};

TEST_F(DataParseTest, GoStoresTheFieldsOfEachLineAcrossTheOutputRows) {
  Line(1, "|L>>>>*V>>");
  Line(2, "'Smith 12");
  Line(3, "'Smith Brown");
  Number(1, 4, 5);  // no text: passed over
  Line(5, "|v>");   // a second format line, read in upper case
  Line(6, "'12 abc");
  Line(7, "|D>>>>>>>>");
  Line(8, "'25-Dec-95");
  EXPECT_TRUE(parse.Go());
  EXPECT_EQ(Column(3, 1, 4), (std::vector<std::string>{"'Smith", "'Smith", "12", "35058"}));
  EXPECT_EQ(Column(4, 1, 3), (std::vector<std::string>{"12", "'Brown", "' abc"}));
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(DataParseTest, FormatLinesAndOutputThatDoNotFitSayWhy) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    cells::CellRange output;
    int message;
    std::vector<std::string> column_c;  // C1..C2 after
  };
  const Case cases[] = {
      {"no format line at the top",
       {"'Smith 12"},
       R(3, 1, 3, 1),
       DataParse::kMsgNoFormatLine,
       {"-", "-"}},
      {"an invalid one at the top",
       {"|L >", "'a b"},
       R(3, 1, 3, 1),
       DataParse::kMsgInvalidFormat,
       {"-", "-"}},
      {"an invalid one further down",
       {"|L>", "'ab", "|>>", "'cd"},
       R(3, 1, 3, 1),
       DataParse::kMsgInvalidFormat,
       {"'ab", "-"}},
      {"output over the lines to come",
       {"|L>", "'ab", "'cd"},
       R(1, 3, 1, 3),
       DataParse::kMsgInvalidOutput,
       {"-", "-"}},
      {"past the last column",
       {"|L>*L>", "'ab cd"},
       R(256, 1, 256, 1),
       DataParse::kMsgInvalidOutput,
       {"-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the input, column C and column 256, so a longer case before this one leaves no lines
    // to be read and no output to be compared.
    store().DeleteCells(1, 256, 1, 10);
    for (size_t i = 0; i < c.lines.size(); ++i) Line(static_cast<int>(i) + 1, c.lines[i]);
    settings.output = c.output;
    screen.messages.clear();
    parse.Go();
    EXPECT_EQ(screen.messages, (std::vector<int>{c.message}));
    EXPECT_EQ(Column(3, 1, 2), c.column_c);
  }
  // The last case needs columns 256 and 257 for its two fields. The first is written before the
  // second is refused, and the clearing at the top of the loop does not run again.
  EXPECT_EQ(Shown(256, 1), "'ab") << "the field that fits is kept";
  // Without both ranges, a beep.
  settings.output = {};
  EXPECT_FALSE(parse.Go());
  // One beep in total also shows that the cases above gave messages and no beep.
  EXPECT_EQ(screen.beeps, 1);
}

TEST_F(DataParseTest, CreateInsertsAFormatLineAboveTheLineItDescribes) {
  Line(2, "'Smith Jones");
  Line(3, "'next");
  parse.CreateFormatLine(1, 2);
  EXPECT_EQ(Column(1, 2, 5),
            (std::vector<std::string>{"'L>>>>*L>>>>", "'Smith Jones", "'next", "-"}));
  // Shown puts an apostrophe before any text, so the '|' that makes this a format line has to be
  // checked on the cell itself.
  EXPECT_EQ(At(1, 2).prefix, '|');
  // A free row is needed below; without one, a beep and nothing moves.
  store().SetLastRow(4);
  Line(5, "'x");
  Line(4, "'y");
  // Row 4 is now the last row and is taken, so the lines cannot move down.
  parse.CreateFormatLine(1, 3);
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_EQ(Shown(1, 3), "'Smith Jones");
  // A cell that is no text: a beep.
  Number(2, 2, 1);
  parse.CreateFormatLine(2, 2);
  // The count runs on from the beep before, so 2 means one more.
  EXPECT_EQ(screen.beeps, 2);
}

TEST_F(DataParseTest, TheMenuKeepsTheRangesUntilGo) {
  Line(1, "|L>");
  Line(2, "'ab");
  // Drops the ranges the fixture starts with, so Go can work only with those chosen in the menu.
  settings = {};
  screen.menus = {2, 3, 5};
  screen.ranges = {R(1, 1, 1, 2), R(5, 5, 6, 6)};
  EXPECT_TRUE(parse.Run());
  EXPECT_EQ(Shown(5, 5), "'ab");
  EXPECT_EQ(settings.input, R(1, 1, 1, 2));
  // Choice 4 empties the settings and choice 6 ends the menu, so the ranges kept after Go are
  // gone.
  screen.menus = {4, 6};
  EXPECT_TRUE(parse.Run());
  EXPECT_EQ(settings, ParseSettings{});
}

}  // namespace
}  // namespace sheetrun::data
