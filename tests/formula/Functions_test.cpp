/*
 * Runs the built-in functions as typed formulas against a small worksheet, comparing the type of
 * each result as well as its value. A test fills cells by column and row, both counted from 1, and
 * then evaluates a table of formulas, each on an emptied stack. The database tests start from a
 * shared set of records and write criteria under ready-made headings. Some of them add criteria
 * between tables, so a later table depends on the cells written before the earlier ones.
 */
#include <gtest/gtest.h>

#include "FormulaFixture.h"
#include "formula/SerialDate.h"

namespace sheetrun::formula::testing {
namespace {

class Functions : public FormulaFixture {};

const double kPiValue = 3.141592653589793;

// A condition of NA becomes the result of @IF, while an ERR in the branch not chosen has no
// effect. Text as a condition counts as false, and 0.5 counts as true. NA passes @ISNUMBER
// although text does not. Both forms of @APP give ERR, which then carries through the addition.
TEST_F(Functions, SpecialValuesTestsAndChoice) {
  const Expect cases[] = {
      {"@NA", VT::kNA},
      {"@ERR", VT::kERR},
      {"@ISNA(@NA)", VT::kInteger, 1},
      {"@ISNA(@ERR)", VT::kInteger, 0},
      {"@ISERR(1/0)", VT::kInteger, 1},
      {"@ISNUMBER(\"a\")", VT::kInteger, 0},
      {"@ISNUMBER(@NA)", VT::kInteger, 1},
      {"@ISSTRING(\"a\")", VT::kInteger, 1},
      {"@ISSTRING(1)", VT::kInteger, 0},
      {"@TRUE+@FALSE", VT::kInteger, 1},
      {"@IF(1,2,@ERR)", VT::kInteger, 2},
      {"@IF(@NA,1,2)", VT::kNA},
      {"@IF(0,\"a\",\"b\")", VT::kText, 0, "b"},
      {"@IF(\"x\",1,2)", VT::kInteger, 2},
      {"@IF(0.5,\"yes\",1)&\"!\"", VT::kText, 0, "yes!"},
      {"@APP(1,2,\"ADDIN\")", VT::kERR},
      {"@APP(1)+1", VT::kERR},
  };
  EXPECT_FORMULAS(cases);
}

// Text stands for 0 as an argument, so @SQRT("a") is 0 and @LN("a") is ERR. The remainder of @MOD
// takes the sign of the dividend: -7 is -2 * 3 - 1. @ATAN2 takes x before y, which is why (-1,0)
// gives pi. When NA and ERR meet in @MOD, the ERR wins.
TEST_F(Functions, Arithmetic) {
  // Result types follow the value: -32768 turned positive no longer fits 16 bits and becomes a
  // Long. @INT(4.35*100) must give 435 although the product in doubles is slightly below it, yet
  // @ROUND(1.005,2) gives 1.0, since the nearest double to 1.005 is also just below. Halves round
  // away from zero. Rounding the integer 1234 to two decimals leaves it an Integer, while rounding
  // it to hundreds gives a Real.
  const Expect cases[] = {
      {"@ABS(-32767-1)", VT::kLong, 32768},
      {"@ABS(\"a\")", VT::kInteger, 0},
      {"@ABS(-2.5)", VT::kReal, 2.5},
      {"@ABS(-70000)", VT::kLong, 70000},
      {"@INT(-7.9)", VT::kReal, -7},
      {"@INT(0.5)", VT::kInteger, 0},
      {"@INT(4.35*100)", VT::kReal, 435},
      {"@INT(7)", VT::kInteger, 7},
      {"@ROUND(2.5,0)", VT::kReal, 3},
      {"@ROUND(-2.5,0)", VT::kReal, -3},
      {"@ROUND(1,16)", VT::kERR},
      {"@ROUND(1234,-2)", VT::kReal, 1200},
      {"@ROUND(1234,2)", VT::kInteger, 1234},
      {"@ROUND(1.005,2)", VT::kReal, 1.0},
      {"@MOD(-7,3)", VT::kReal, -1},
      {"@MOD(7,-3)", VT::kReal, 1},
      {"@MOD(7,0)", VT::kERR},
      {"@SQRT(-1)", VT::kERR},
      {"@SQRT(\"a\")", VT::kReal, 0},
      {"@SQRT(16)", VT::kReal, 4},
      {"@LOG(0)", VT::kERR},
      {"@LN(\"a\")", VT::kERR},
      {"@LOG(1000)", VT::kReal, 3},
      {"@EXP(\"a\")", VT::kReal, 1},
      {"@EXP(701)", VT::kERR},
      {"@PI", VT::kReal, kPiValue},
      {"@COS(\"a\")", VT::kReal, 1},
      {"@ATAN2(1,1)", VT::kReal, kPiValue / 4},
      {"@ATAN2(-1,0)", VT::kReal, kPiValue},
      {"@ASIN(2)", VT::kERR},
      {"@ACOS(-1)", VT::kReal, kPiValue},
      {"@SIN(@PI/2)", VT::kReal, 1},
      {"@TAN(0)", VT::kReal, 0},
      {"@ATAN(1)*4", VT::kReal, kPiValue},
      {"@SQRT(@NA)", VT::kNA},
      {"@MOD(@NA,@ERR)", VT::kERR},
      {"@RAND", VT::kReal, 0.25},
  };
  EXPECT_FORMULAS(cases);
}

// Years count from 1900 and serial 1 is 1 January 1900. Serial 60 is 29 February 1900, a day the
// real calendar lacks, so 1 March is 61. The range ends at 73050, the last day of 2099. Serial 0
// is accepted too, with day 0 and month 1.
TEST_F(Functions, DatesAndTimes) {
  // The fixture's clock as a serial: the day number, half a day for noon and 30 of the day's 1440
  // minutes.
  double now = *DateSerial(95, 6, 15) + 0.5 + 30.0 / 1440;
  // NA is treated unevenly: @YEAR passes it on, while @DATE and @HOUR turn it into ERR. A date
  // typed without a year, "12/25", takes 1995 from the clock. The time 10:59:59 must come back
  // with 59 minutes and 59 seconds even though its fraction of a day is not exact in binary.
  const Expect cases[] = {
      {"@DATE(0,1,1)", VT::kLong, 1},
      {"@DATE(0,2,29)", VT::kLong, 60},
      {"@DATE(0,3,1)", VT::kLong, 61},
      {"@DATE(199,12,31)", VT::kLong, 73050},
      {"@DATE(1,2,29)", VT::kERR},
      {"@DATE(@NA,1,1)", VT::kERR},
      {"@DATE(200,1,1)", VT::kERR},
      {"@DATE(95.9,6,15)", VT::kLong, static_cast<double>(*DateSerial(95, 6, 15))},
      {"@YEAR(73050)", VT::kInteger, 199},
      {"@YEAR(73051)", VT::kERR},
      {"@DAY(0)", VT::kInteger, 0},
      {"@MONTH(0)", VT::kInteger, 1},
      {"@DAY(60)", VT::kInteger, 29},
      {"@MONTH(61)", VT::kInteger, 3},
      {"@DAY(61.99)", VT::kInteger, 1},
      {"@YEAR(-1)", VT::kERR},
      {"@YEAR(@NA)", VT::kNA},
      {"@HOUR(0.5)", VT::kInteger, 12},
      {"@HOUR(0.99999)", VT::kInteger, 23},
      {"@HOUR(@NA)", VT::kERR},
      {"@HOUR(5)", VT::kInteger, 0},
      {"@MINUTE(@TIME(10,59,59))", VT::kInteger, 59},
      {"@SECOND(@TIME(10,59,59))", VT::kInteger, 59},
      {"@TIME(24,0,0)", VT::kERR},
      {"@TIME(12,0,0)", VT::kReal, 0.5},
      {"@NOW", VT::kReal, now},
      {"@DATEVALUE(\"25-DEC-1995\")", VT::kLong, static_cast<double>(*DateSerial(95, 12, 25))},
      {"@DATEVALUE(\"12/25\")", VT::kLong, static_cast<double>(*DateSerial(95, 12, 25))},
      {"@DATEVALUE(\"\")", VT::kInteger, 0},
      {"@DATEVALUE(5)", VT::kERR},
      {"@DATEVALUE(\"x\")", VT::kERR},
      {"@TIMEVALUE(\"12:30 PM\")", VT::kReal, 0.5 + 30.0 / 1440},
      {"@YEAR(@DATEVALUE(\"25-DEC-2001\"))", VT::kInteger, 101},
  };
  EXPECT_FORMULAS(cases);
}

// Positions count from 0, so @MID("abcdef",1,3) starts at b. Texts hold at most 240 characters,
// and the functions differ at that limit: @REPEAT cuts its 400 characters to 240, but @REPLACE
// gives ERR when it would reach 241.
TEST_F(Functions, Texts) {
  // Numbers are not turned into text, so @LENGTH(5) is ERR, but text used as a position counts as
  // 0. Fractions of a count are dropped: 1.9 takes one character. NA passes through @LENGTH,
  // @RIGHT and @UPPER, while @MID, @FIND, @CHAR and @REPEAT answer it with ERR. @PROPER starts a
  // new word after a digit too, hence World2X.
  const Expect cases[] = {
      {"@LENGTH(\"abc\")", VT::kInteger, 3},
      {"@LENGTH(5)", VT::kERR},
      {"@LENGTH(@NA)", VT::kNA},
      {"@MID(\"abc\",5,2)", VT::kText, 0, ""},
      {"@MID(\"abc\",-1,2)", VT::kERR},
      {"@MID(@NA,1,1)", VT::kERR},
      {"@MID(\"abcdef\",1,3)", VT::kText, 0, "bcd"},
      {"@FIND(\"\",\"abc\",1)", VT::kInteger, 1},
      {"@FIND(\"x\",\"abc\",0)", VT::kERR},
      {"@FIND(\"c\",\"abc\",3)", VT::kERR},
      {"@FIND(\"b\",\"abcb\",2)", VT::kInteger, 3},
      {"@FIND(@NA,\"a\",0)", VT::kERR},
      {"@LENGTH(@REPEAT(\"ab\",200))", VT::kInteger, 240},
      {"@LENGTH(@REPLACE(@REPEAT(\"a\",240),0,0,\"b\"))", VT::kERR},
      {"@REPLACE(\"abcdef\",2,2,\"XYZ\")", VT::kText, 0, "abXYZef"},
      {"@TRIM(\"  a   b  \")", VT::kText, 0, "a b"},
      {"@PROPER(\"hELLO wORLD2x\")", VT::kText, 0, "Hello World2X"},
      {"@CHAR(65)", VT::kText, 0, "A"},
      {"@CHAR(0)", VT::kERR},
      {"@CHAR(@NA)", VT::kERR},
      {"@CODE(\"\")", VT::kERR},
      {"@CODE(\"A\")", VT::kInteger, 65},
      {"@EXACT(\"a\",\"A\")", VT::kInteger, 0},
      {"@EXACT(\"a\",1)", VT::kERR},
      {"@LEFT(\"abc\",70000)", VT::kText, 0, "abc"},
      {"@LEFT(\"abc\",1.9)", VT::kText, 0, "a"},
      {"@RIGHT(\"abc\",-1)", VT::kERR},
      {"@RIGHT(@NA,1)", VT::kNA},
      {"@UPPER(@NA)", VT::kNA},
      {"@LOWER(\"AbC\")", VT::kText, 0, "abc"},
      {"@VALUE(\"12\")", VT::kInteger, 12},
      {"@VALUE(\"(5)\")", VT::kInteger, -5},
      {"@VALUE(\"x\")", VT::kERR},
      {"@VALUE(3)", VT::kInteger, 3},
      {"@VALUE(\"\")", VT::kInteger, 0},
      {"@STRING(3.14159,2)", VT::kText, 0, "3.14"},
      {"@STRING(2,0)", VT::kText, 0, "2"},
      {"@STRING(1,16)", VT::kERR},
      {"@STRING(1,@NA)", VT::kNA},
      {"@CLEAN(@CHAR(7)&\"a\")", VT::kText, 0, "a"},
      {"@REPEAT(\"a\",@NA)", VT::kERR},
      {"@REPEAT(\"ab\",-1)", VT::kERR},
      {"@REPEAT(\"ab\",2)", VT::kText, 0, "abab"},
      {"@UPPER(1)", VT::kERR},
      {"@MID(\"abc\",\"x\",2)", VT::kText, 0, "ab"},
  };
  EXPECT_FORMULAS(cases);
}

TEST_F(Functions, Financial) {
  cells.SetNumber(1, 1, -1000);
  cells.SetNumber(1, 2, 300);
  cells.SetNumber(1, 3, 400);
  cells.SetNumber(1, 4, 500);
  // A whole-number record among the reals, so the flows are read from both kinds of cell.
  cells.SetLong(1, 5, 200);
  // The same flows negated (the first one positive): negated back, the same rate results.
  for (int r = 1; r <= 5; ++r) cells.SetNumber(2, r, -Cell(1, r).number);
  // Column C starts with a flow of 0, for which @IRR gives ERR even though a later flow follows.
  cells.SetNumber(3, 1, 0);
  cells.SetNumber(3, 2, 100);
  // The discriminant of these flows as a quadratic in the discount factor is 300^2 - 4 * 300 * 100
  // = -30000, so no rate brings their value to 0.
  cells.SetNumber(4, 1, -100);
  cells.SetNumber(4, 2, 300);
  cells.SetNumber(4, 3, -300);
  cells.SetState(5, 2, ValueState::NA);
  cells.SetNumber(5, 1, -10);
  // @NPV discounts its first flow by one period already and reads a block row by row: A2..B3 gives
  // 300, -300, 400, -400 over four periods. A range without cells sums to 0, but a rate of -1
  // would divide by 0 and is ERR. An NA among the flows becomes the result of @NPV and @IRR alike.
  const Expect cases[] = {
      {"@PMT(1000,0,10)", VT::kReal, 100},
      {"@PV(100,0,10)", VT::kERR},
      {"@PMT(10000,0.01,12)", VT::kReal, 888.4878867834167},
      {"@FV(100,0.1,10)", VT::kReal, 1593.7424601},
      {"@SLN(1000,100,9)", VT::kReal, 100},
      {"@SYD(1000,100,5,6)", VT::kERR},
      {"@DDB(1000,100,5,1)", VT::kReal, 400},
      {"@CTERM(0.1,2000,1000)", VT::kReal, 7.272540897341713},
      {"@TERM(100,0.1,1593.7424601)", VT::kReal, 10},
      {"@RATE(2000,1000,10)", VT::kReal, 0.07177346253629316},
      {"@PMT(@NA,0.1,1)", VT::kNA},
      {"@IRR(0.1,A1..A5)", VT::kReal, 0.15322137877181538},
      {"@IRR(0.1,B1..B5)", VT::kReal, 0.15322137877181538},
      {"@IRR(0.1,C1..C2)", VT::kERR},  // the first flow is 0
      {"@IRR(0.1,D1..D3)", VT::kERR},  // no rate exists
      {"@IRR(0.1,E1..E2)", VT::kNA},
      {"@IRR(0.1,A1..A1)", VT::kERR},  // no later flows
      {"@NPV(0.1,A2..A3)", VT::kReal, 300 / 1.1 + 400 / 1.21},
      {"@NPV(0.1,A2..B3)", VT::kReal, 300 / 1.1 - 300 / 1.21 + 400 / 1.331 - 400 / 1.4641},
      {"@NPV(-1,A2..A3)", VT::kERR},
      {"@NPV(0.1,E1..E2)", VT::kNA},
      {"@NPV(0.1,Z1..Z2)", VT::kReal, 0},
  };
  EXPECT_FORMULAS(cases);
}

TEST_F(Functions, Aggregates) {
  cells.SetText(1, 1, "label");
  cells.SetNumber(1, 2, 5);
  cells.SetState(2, 1, ValueState::NA);
  cells.SetState(3, 1, ValueState::Err);
  cells.SetLong(4, 1, 3);
  cells.SetNumber(4, 2, 2.5);
  cells.SetLong(4, 3, 7);
  // D4 exists but is blank, and @COUNT(D1..D4) must still be 3.
  cells.SetText(4, 4, "");
  cells.SetState(4, 4, ValueState::Blank);
  // Two whole numbers whose sum, 4000000000, exceeds 32 bits; the total has to change to a Real
  // instead of wrapping.
  cells.SetLong(5, 1, 2000000000);
  cells.SetLong(5, 2, 2000000000);
  // A label counts as an entry worth 0, so @AVG(A1..A2) is 5 / 2, yet it gives @MIN and @MAX no
  // value: @MAX("a",-1) is -1. Inside one range the first special value met decides, so B1..C1
  // gives NA; between separate arguments ERR wins in either order. One Real among the values makes
  // the result a Real, even when a whole number is the largest, as in @MAX(3,2.5). @VAR divides by
  // the count: 5 / 4 = 1.25.
  const Expect cases[] = {
      {"@SUM(A1..A2)", VT::kReal, 5},
      {"@COUNT(A1..A2)", VT::kLong, 2},
      {"@AVG(A1..A2)", VT::kReal, 2.5},
      {"@SUM(B1..C1)", VT::kNA},
      {"@SUM(C1..C1,B1..B1)", VT::kERR},
      {"@MIN(A1..A1)", VT::kERR},
      {"@MAX(D1..D4)", VT::kReal, 7},
      {"@MAX(D1,D3)", VT::kLong, 7},
      {"@MIN(D1..D4)", VT::kReal, 2.5},
      {"@COUNT(D1..D4)", VT::kLong, 3},
      {"@SUM(D1,D3)", VT::kLong, 10},
      {"@SUM(1,2,3)", VT::kLong, 6},
      {"@SUM(1.5,2)", VT::kReal, 3.5},
      {"@VAR(1,2,3,4)", VT::kReal, 1.25},
      {"@STD(1,2,3,4)", VT::kReal, 1.118033988749895},
      {"@COUNT(Z1..Z9)", VT::kLong, 0},
      {"@AVG(Z1..Z9)", VT::kERR},
      {"@SUM(\"a\",1)", VT::kLong, 1},
      {"@COUNT(\"a\",1)", VT::kLong, 2},
      {"@MAX(\"a\",-1)", VT::kLong, -1},
      {"@SUM(@NA,@ERR)", VT::kERR},
      {"@SUM(E1..E2)", VT::kReal, 4e9},
      {"@MAX(1,2.5,2)", VT::kReal, 2.5},
      {"@MAX(3,2.5)", VT::kReal, 3},
      {"@SUM(A1..A2,10)", VT::kReal, 15},
      {"@SUM(D1..D4)*2", VT::kReal, 25},
  };
  EXPECT_FORMULAS(cases);
}

TEST_F(Functions, LookupsAndReferences) {
  cells.SetNumber(1, 1, 1);
  cells.SetNumber(1, 2, 3);
  cells.SetNumber(1, 3, 7);
  cells.SetText(2, 1, "one");
  cells.SetText(2, 2, "three");
  cells.SetText(2, 3, "seven");
  cells.SetText(4, 1, "a");
  cells.SetText(4, 2, "b");
  cells.SetNumber(5, 2, 22);
  // The last argument sets the label's alignment, which @CELL("prefix",F1) reports as "^".
  cells.SetText(6, 1, "x", 2);
  // F2 holds a record in the blank state; @CELL must call it "b", just like Z9, which has no
  // record.
  cells.SetText(6, 2, "");
  cells.SetState(6, 2, ValueState::Blank);
  // A numeric key finds the last entry not above it: 5 falls between 3 and 7 and gives "three", 9
  // gives the last row, and 0 lies before the first and is ERR. A text key must match exactly,
  // case included, and with offset 0 the position of the match is returned. @INDEX takes the
  // column offset before the row offset, so 1,2 in A1..B3 is B3. @S and @N look only at the first
  // cell of their range. Names given to @CELL ignore case, as "Width" shows.
  const Expect cases[] = {
      {"@VLOOKUP(5,A1..B3,1)", VT::kText, 0, "three"},
      {"@VLOOKUP(0,A1..B3,1)", VT::kERR},
      {"@VLOOKUP(9,A1..B3,1)", VT::kText, 0, "seven"},
      {"@VLOOKUP(3,A1..B3,1)", VT::kText, 0, "three"},
      {"@VLOOKUP(3,A1..B3,2)", VT::kERR},
      {"@VLOOKUP(3,A1..B3,-1)", VT::kERR},
      {"@VLOOKUP(\"b\",D1..E2,0)", VT::kInteger, 1},
      {"@VLOOKUP(\"b\",D1..E2,1)", VT::kReal, 22},
      {"@VLOOKUP(\"B\",D1..E2,1)", VT::kERR},
      {"@VLOOKUP(@NA,A1..B3,1)", VT::kNA},
      {"@HLOOKUP(\"b\",D1..D2,0)", VT::kERR},
      {"@HLOOKUP(1,A1..B3,2)", VT::kReal, 7},
      {"@INDEX(A1..B3,1,2)", VT::kText, 0, "seven"},
      {"@INDEX(A1..B3,2,0)", VT::kERR},
      {"@INDEX(A1..B3,0,@NA)", VT::kERR},
      {"@COLS(A1..C9)", VT::kInteger, 3},
      {"@ROWS(A1..C9)", VT::kInteger, 9},
      {"@S(B1..B2)", VT::kText, 0, "one"},
      {"@S(A1..A1)", VT::kText, 0, ""},
      {"@N(B1..B2)", VT::kInteger, 0},
      {"@N(A2..A2)", VT::kReal, 3},
      {"@N(Z9)", VT::kInteger, 0},
      {"@@(\"A3\")", VT::kReal, 7},
      {"@@(\"nope\")", VT::kERR},
      {"@@(1)", VT::kERR},
      {"@CELL(\"type\",Z9)", VT::kText, 0, "b"},
      {"@CELL(\"type\",B1)", VT::kText, 0, "l"},
      {"@CELL(\"type\",A1)", VT::kText, 0, "v"},
      {"@CELL(\"Width\",A1)", VT::kInteger, 9},
      {"@CELL(\"address\",B3)", VT::kText, 0, "$B$3"},
      {"@CELL(\"address\",AB7)", VT::kText, 0, "$AB$7"},
      {"@CELL(\"prefix\",F1)", VT::kText, 0, "^"},
      {"@CELL(\"prefix\",A1)", VT::kText, 0, ""},
      {"@CELL(\"row\",C5)", VT::kInteger, 5},
      {"@CELL(\"col\",C5)", VT::kInteger, 3},
      {"@CELL(\"contents\",A2)", VT::kReal, 3},
      {"@CELL(\"nothing\",A2)", VT::kERR},
      {"@CELL(1,A2)", VT::kERR},
      {"@CELL(\"type\",F2)", VT::kText, 0, "b"},
      {"@CELLPOINTER(\"row\")", VT::kInteger, 1},
      {"@CELL(\"protect\",Z9)", VT::kInteger, 1},
  };
  EXPECT_FORMULAS(cases);
}

// Holds four records with the fields NAME, AGE and CITY, and four criteria headings in E10..H10.
// The cells under those headings do not exist until a test writes them, and a heading with nothing
// under it selects every record.
class Database : public FormulaFixture {
 protected:
  Database() {
    // Records in A10..C14 and criteria beside them.
    const char* names[] = {"NAME", "AGE", "CITY"};
    for (int c = 0; c < 3; ++c) cells.SetText(c + 1, 10, names[c]);
    struct {
      const char* name;
      double age;
      const char* city;
    } rows[] = {
        {"Lee", 30, "Leeds"}, {"Ann", 42, "York"}, {"Bo", 30, "Bath"}, {"Cy", 55, "Lincoln"}};
    // Record r goes to row 11 + r, directly below the field names; the formula criterion on B11
    // relies on the first record being there.
    for (int r = 0; r < 4; ++r) {
      cells.SetText(1, 11 + r, rows[r].name);
      cells.SetNumber(2, 11 + r, rows[r].age);
      cells.SetText(3, 11 + r, rows[r].city);
    }
    // Lower case on purpose: a criteria heading has to find the field AGE whatever its case.
    cells.SetText(5, 10, "age");
    cells.SetText(6, 10, "CITY");
    cells.SetText(7, 10, "AGE");
    cells.SetText(8, 10, "CITY");
  }
};

TEST_F(Database, CriteriaSelectRecords) {
  cells.SetNumber(5, 11, 30);  // E11: AGE = 30
  // The second argument counts fields from 0, so 1 is AGE and 3 lies beyond the three columns and
  // gives ERR. Lee and Bo are 30, which makes the sum 60.
  const Expect byAge[] = {
      {"@DCOUNT(A10..C14,1,E10..E11)", VT::kLong, 2}, {"@DSUM(A10..C14,1,E10..E11)", VT::kReal, 60},
      {"@DAVG(A10..C14,1,E10..E11)", VT::kReal, 30},  {"@DCOUNT(A10..C14,3,E10..E11)", VT::kERR},
      {"@DCOUNT(A10..C14,1,G10..G11)", VT::kLong, 4},  // no criteria: every record
  };
  EXPECT_FORMULAS(byAge);
  cells.SetText(6, 11, "L*");  // F11: CITY starts with L
  // Criteria side by side in a row must all hold: CITY alone selects Lee and Cy, and adding AGE 30
  // leaves Lee.
  const Expect andRow[] = {
      {"@DCOUNT(A10..C14,0,E10..F11)", VT::kLong, 1},  // AGE 30 and CITY L*
      {"@DCOUNT(A10..C14,0,F10..F11)", VT::kLong, 2},
      {"@DMAX(A10..C14,1,F10..F11)", VT::kReal, 55},
      {"@DMIN(A10..C14,1,F10..F11)", VT::kReal, 30},
  };
  EXPECT_FORMULAS(andRow);
  cells.SetText(6, 12, "york");  // a second row: or CITY = York
  // The rows select the ages 30, 42 and 55, whose sum is 127. The variance is the mean of the
  // squares less the square of the mean, about 104.2.
  const Expect orRows[] = {
      {"@DCOUNT(A10..C14,0,F10..F12)", VT::kLong, 3},
      {"@DVAR(A10..C14,1,F10..F12)", VT::kReal,
       (30 * 30 + 42 * 42 + 55 * 55) / 3.0 - std::pow(127 / 3.0, 2)},
  };
  EXPECT_FORMULAS(orRows);
  cells.SetText(8, 11, "~L*");      // H11: not starting with L
  cells.SetText(8, 12, "L??????");  // H12: or a seven-letter L name
  cells.SetText(8, 13, "l????");    // H13: or a five-letter one
  const Expect patterns[] = {
      {"@DCOUNT(A10..C14,0,H10..H11)", VT::kLong, 2},
      {"@DCOUNT(A10..C14,0,H10..H12)", VT::kLong, 3},
      {"@DCOUNT(A10..C14,0,H10..H13)", VT::kLong, 4},
  };
  EXPECT_FORMULAS(patterns);
}

TEST_F(Database, FormulaCriteriaFollowTheRecord) {
  // The reference to B11 moves along with the record being tested, through B14. Of the ages 30,
  // 42, 30 and 55 two exceed 40, and they add up to 97. If it stayed on B11, the condition would
  // fail for every record.
  AddFormula(7, 11, "B11>40");  // G11: AGE > 40, written for the first record
  // Binds the code area and computes the new formula before the database functions use it as a
  // criterion.
  RunAll();
  const Expect cases[] = {
      {"@DCOUNT(A10..C14,1,G10..G11)", VT::kLong, 2},
      {"@DSUM(A10..C14,1,G10..G11)", VT::kReal, 97},
  };
  EXPECT_FORMULAS(cases);
}

// A criteria range or an input range may reach to the worksheet's edges while holding a few
// cells; the criteria are read from the cells that exist, in the same row-major order, and only
// records of the selected field are tested.
TEST_F(Database, RangesToTheWorksheetEdgesReadOnlyTheirCells) {
  cells.SetNumber(5, 11, 30);     // E11: AGE = 30 (first criterion row)
  cells.SetText(6, 11, "L*");     //  and CITY L*
  cells.SetText(6, 40, "york");   // F40: or CITY = York, far below
  cells.SetText(200, 10, "AGE");  // GR10 names AGE over a blank cell GR11 ...
  cells.SetState(200, 11, ValueState::Blank);
  cells.SetNumber(200, 41, 55);    // ... and GR41 is a third row: or AGE = 55
  cells.SetText(256, 10, "NONE");  // IV10 names no field: its criterion never holds
  // A criteria row of its own whose only condition can never hold. Were it skipped as no
  // condition, the row would select all four records.
  cells.SetNumber(256, 8000, 1);
  // Rows 11, 40 and 41 select Lee, Ann and Cy, aged 30, 42 and 55, together 127. The empty rows
  // between them must not act as criteria, or every record would match. Starting at F10 drops the
  // age condition from row 11, so Cy fits both that row and row 41 but is counted once. A range
  // ending at row 39 stops just above the York criterion and leaves Lee alone.
  const Expect cases[] = {
      {"@DCOUNT(A10..C14,0,E10..IV8192)", VT::kLong, 3},  // Lee (30 and L*), Ann, Cy
      {"@DSUM(A10..C14,1,E10..IV8192)", VT::kReal, 127},
      {"@DCOUNT(A10..C8192,0,E10..IV8192)", VT::kLong, 3},  // the input range to the bottom
      {"@DSUM(A10..C8192,1,E10..IV8192)", VT::kReal, 127},
      {"@DCOUNT(A10..C14,0,E10..IV39)", VT::kLong, 1},  // only the first criterion row
      {"@DCOUNT(A10..C14,0,F10..GR41)", VT::kLong, 3},  // L*, York or 55: Lee, Cy, Ann
      {"@DCOUNT(A10..C14,0,IV10..IV8192)", VT::kLong, 0},
  };
  EXPECT_FORMULAS(cases);
  // A record in a lower row of the input range counts once reached; rows without a record of
  // the field add nothing whatever the criteria say.
  cells.SetText(1, 5000, "Zed");
  // Age 30 makes this the third match beside Lee and Bo, which takes the sum from 60 to 90.
  cells.SetNumber(2, 5000, 30);
  cells.SetText(3, 5000, "Leigh");
  // With no criterion the count is 5, the cells present in the CITY column, and not the 8182 rows
  // that the range spans below its headings.
  const Expect below[] = {
      {"@DCOUNT(A10..C8192,0,E10..E11)", VT::kLong, 3},
      {"@DSUM(A10..C8192,1,E10..E11)", VT::kReal, 90},
      {"@DCOUNT(A10..C8192,2,G10..G11)", VT::kLong, 5},  // no criterion: every CITY record
  };
  EXPECT_FORMULAS(below);
}

}  // namespace
}  // namespace sheetrun::formula::testing
