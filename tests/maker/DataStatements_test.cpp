/*
 * Builds small application sources holding "data" lines and looks at the outcome from three sides:
 * the settings decoded from the program's state, the listing written from that state, and the
 * error when a line is refused. The listing is source text itself, so it goes back through the
 * same Build helper and must give an identical state. Refusals are compared by line number and
 * full message text, so a reworded message in the maker has to be changed here too.
 */
#include "maker/DataStatements.h"

#include <gtest/gtest.h>

#include "data/DataState.h"
#include "maker/AppSource.h"
#include "maker/Lister.h"
#include "maker/ProgramBuilder.h"

namespace sheetrun::maker {
namespace {

using cells::CellRange;

// The sort-secondary line leaves out its direction and so exercises the default. The two
// stored-table lines add to the table line before them instead of replacing it.
constexpr char kSource[] =
    "A1: 'Name\n"
    "data fill-range B2..B10\n"
    "data fill-start 1\n"
    "data fill-step 0.25\n"
    "data fill-stop 100\n"
    "data sort-range A2..D40\n"
    "data sort-primary B descending\n"
    "data sort-secondary C\n"
    "data query-input A1..D40\n"
    "data query-criteria F1..G2\n"
    "data query-output I1..L1\n"
    "data query-repeat extract\n"
    "data table B2..D5 one\n"
    "data table-input-1 A1\n"
    "data stored-table G2..H9 one\n"
    "data stored-table K3..M9 two\n"
    "data invert A1..C3\n"
    "data invert-output E1\n"
    "data regression-x B2..D20\n"
    "data regression-y E2..E20\n"
    "data regression-output G1\n"
    "data regression-intercept zero\n"
    "data parse-input A1..A50\n"
    "data parse-output C1\n"
    "data distribution-values A1..A20\n"
    "data distribution-bins C1..C5\n";

// BuildProgram runs only when the source could be read, so on failure the error comes from the
// first stage that refused.
bool Build(std::string_view text, BuiltProgram& built, SourceError& error) {
  AppSource source;
  return ReadSource(text, source, error) && BuildProgram(source, false, built, error);
}

TEST(DataStatements, AProgramShipsTheDataSettingsAndListsThemBack) {
  BuiltProgram built;
  SourceError error;
  ASSERT_TRUE(Build(kSource, built, error)) << error.line << ": " << error.message;
  const data::DataSettings s = data::ReadDataSettings(built.section.state);
  // Ranges are written as first column, first row, last column, last row, with A as 1: B2..B10
  // becomes {2, 2, 2, 10}.
  EXPECT_EQ(s.fill, (data::FillSettings{CellRange{2, 2, 2, 10}, 1, 0.25, 100}));
  EXPECT_EQ(s.sort, (data::SortSettings{CellRange{1, 2, 4, 40}, 2, 3, data::SortOrder::kDescending,
                                        data::SortOrder::kAscending}));
  EXPECT_EQ(s.query.last, data::QueryOperation::kExtract);
  // One "data table" line and two "data stored-table" lines make three. Single() must return the
  // first, and the last stored one, K3..M9, sits at index 2 as columns 11 to 13.
  ASSERT_EQ(s.tables.count, 3);
  EXPECT_EQ(s.tables.Single(), (data::TableEntry{CellRange{2, 2, 4, 5}, data::TableKind::kOneWay}));
  EXPECT_EQ(s.tables.entries[2],
            (data::TableEntry{CellRange{11, 3, 13, 9}, data::TableKind::kTwoWay}));
  EXPECT_EQ(s.tables.input1, (cells::CellRef{1, 1}));
  EXPECT_EQ(s.regression.intercept, data::Intercept::kZero);
  EXPECT_EQ(s.distribution.bins, (CellRange{3, 1, 3, 5}));

  const std::string listing = ListProgram(built.section, nullptr);
  // The listing spells out defaults: "sort-secondary C" in the source comes back with "ascending"
  // added.
  for (const char* line : {"data fill-step 0.25\n", "data sort-primary B descending\n",
                           "data sort-secondary C ascending\n", "data stored-table K3..M9 two\n",
                           "data invert-output E1\n", "data query-repeat extract\n"})
    EXPECT_NE(listing.find(line), std::string::npos) << line << "in\n" << listing;
  // Raw state lines could still rebuild the same bytes, so the comparison at the end would not
  // notice them. This check demands that the settings come back as statements.
  EXPECT_EQ(listing.find("raw state"), std::string::npos) << listing;
  BuiltProgram again;
  ASSERT_TRUE(Build(listing, again, error)) << error.line << ": " << error.message;
  EXPECT_EQ(again.section.state, built.section.state);
}

TEST(DataStatements, AProgramWithoutThemListsNone) {
  BuiltProgram built;
  SourceError error;
  ASSERT_TRUE(Build("A1: 'x\n", built, error));
  // The search covers the whole listing, cell texts included, so the source above must not contain
  // "data " itself.
  EXPECT_EQ(ListProgram(built.section, nullptr).find("data "), std::string::npos);
  EXPECT_EQ(ListDataStatements(data::ReadDataSettings(built.section.state)), "");
}

TEST(DataStatements, ErrorsNameTheLineAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A2..C9 has rows and columns enough, so what refuses it is the missing room for labels beside
  // column A. B2..B9 fails because it is a single column wide.
  const Case cases[] = {
      {"data sort-range A0..B2\n", "data sort-range: a cell or range (A1 or A1..B5) expected"},
      {"data colour red\n", "data colour: unknown data setting \"colour\""},
      {"data fill-step ten\n", "data fill-step: a number expected"},
      {"data sort-primary B up\n",
       "data sort-primary: a column and ascending or descending (B descending) expected"},
      {"data table B2..B9 one\n", "data table: a range and one, two or none (B2..D9 one) expected"},
      {"data stored-table A2..C9 one\n",
       "data stored-table: a range of two rows and two columns at least, with room for its "
       "input-cell labels, and one or two (C2..E9 one)"},
      {"data regression-intercept maybe\n", "data regression-intercept: compute or zero expected"},
      {"data query-repeat\n", "\"data NAME VALUE\" expected"},
  };
  for (const Case& c : cases) {
    BuiltProgram built;
    SourceError error;
    EXPECT_FALSE(Build(std::string("A1: 'x\n") + c.text, built, error)) << c.text;
    EXPECT_EQ(error.line, 2) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "data stored-table C2..D3 one\n";
  BuiltProgram built;
  SourceError error;
  EXPECT_FALSE(Build(ten, built, error));
  EXPECT_EQ(error.line, 10);
  EXPECT_EQ(error.message, "data stored-table: at most nine stored tables");
}

}  // namespace
}  // namespace sheetrun::maker
