/*
 * Converts the data commands' settings between a DataSettings structure and a fixed block of bytes
 * in the state image. Both directions go through a small helper that adds the block's start to a
 * field's offset, so the offset table alone fixes the layout. Reading checks ranges, cells,
 * numbers and codes and replaces unusable ones with defaults; writing stores what it is given. A
 * new field needs an offset and a matching line in both directions.
 */
#include "data/DataState.h"

#include <bit>

namespace sheetrun::data {

namespace {

namespace st = program::state_offset;

// The block's fields, by their offsets within it.
namespace field {
constexpr int kFillRange = 0, kFillStart = 8, kFillStep = 16, kFillStop = 24;
constexpr int kSortRange = 32, kSortPrimary = 40, kSortPrimaryOrder = 42, kSortSecondary = 44,
              kSortSecondaryOrder = 46;
constexpr int kQueryInput = 48, kQueryCriteria = 56, kQueryOutput = 64, kQueryLast = 72;
// A table slot is a range of 8 bytes with the kind word at +8. Ten slots end at 76 + 10 * 10 =
// 176, where the first input cell begins; slot 3 starts at 106 and has its kind at 114.
constexpr int kTableCount = 74, kTables = 76, kTableSize = 10, kTableInput1 = 176,
              kTableInput2 = 180;
constexpr int kInvert = 184, kInvertOutput = 192, kMultiplyFirst = 200, kMultiplySecond = 208,
              kMultiplyOutput = 216;
constexpr int kRegressionX = 224, kRegressionY = 232, kRegressionOutput = 240,
              kRegressionIntercept = 248;
constexpr int kParseInput = 250, kParseOutput = 258;
constexpr int kDistributionValues = 266, kDistributionBins = 274;
constexpr int kEnd = 282;
}  // namespace field
// Only the block's end is checked here, so inserting a field means moving every later offset by
// hand, kEnd included.
static_assert(field::kEnd == st::kDataSettingsSize);
static_assert(st::kDataSettings + st::kDataSettingsSize == st::kFreeForOtherParts);

class BlockReader {
 public:
  explicit BlockReader(const program::StateImage& state) : state_(state) {}
  int16_t Word(int at) const { return state_.Word(st::kDataSettings + at); }
  // Starts at the highest byte, because the lowest is stored first: for 1.0 the bytes at +7 and +6
  // are 0x3F and 0xF0, giving 0x3FF0000000000000. Building the bits by shifts keeps the result
  // independent of the machine's byte order.
  double Real(int at) const {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | state_.Byte(st::kDataSettings + at + i);
    return std::bit_cast<double>(bits);
  }
  // One bad corner drops the whole range; nothing is clipped or swapped, so columns 5 to 3 read as
  // not set.
  cells::CellRange Range(int at) const {
    cells::CellRange r{Word(at), Word(at + 2), Word(at + 4), Word(at + 6)};
    return OnWorksheet(r) ? r : cells::CellRange{};
  }
  cells::CellRef Cell(int at) const {
    const cells::CellRef c{Word(at), Word(at + 2)};
    return OnWorksheet({c.column, c.row, c.column, c.row}) ? c : cells::CellRef{};
  }

 private:
  const program::StateImage& state_;
};

class BlockWriter {
 public:
  explicit BlockWriter(program::StateImage& state) : state_(state) {}
  void Word(int at, int16_t v) { state_.SetWord(st::kDataSettings + at, v); }
  // Mirrors BlockReader::Real: the low eight bits go out first, then the rest shifts down.
  void Real(int at, double v) {
    uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i, bits >>= 8)
      state_.SetByte(st::kDataSettings + at + i, static_cast<uint8_t>(bits));
  }
  void Range(int at, const cells::CellRange& r) {
    Word(at, r.first_column);
    Word(at + 2, r.first_row);
    Word(at + 4, r.last_column);
    Word(at + 6, r.last_row);
  }
  void Cell(int at, const cells::CellRef& c) {
    Word(at, c.column);
    Word(at + 2, c.row);
  }

 private:
  program::StateImage& state_;
};

// Any word other than the descending code, 0 included, reads as ascending, so the result is a
// valid order.
SortOrder OrderOf(int16_t word) {
  return word == static_cast<int16_t>(SortOrder::kDescending) ? SortOrder::kDescending
                                                              : SortOrder::kAscending;
}

int16_t KeyColumnOf(int16_t word) {
  return word >= cells::kFirstWorksheetKey && word <= cells::kLastWorksheetKey ? word : 0;
}

// An infinity minus itself is NaN, and NaN never equals 0, so both fail the test. This relies on
// IEEE arithmetic; compiler options that assume finite numbers could remove the check.
double FiniteOr0(double v) {
  return v - v == 0 ? v : 0;  // NaN and the infinities read as 0
}

}  // namespace

bool OnWorksheet(const cells::CellRange& r) {
  return r.first_column >= cells::kFirstWorksheetKey && r.last_column <= cells::kLastWorksheetKey &&
         r.first_column <= r.last_column && r.first_row >= 1 &&
         r.last_row <= cells::kMaxWorksheetRow && r.first_row <= r.last_row;
}

DataSettings ReadDataSettings(const program::StateImage& state) {
  using namespace field;
  const BlockReader in(state);
  DataSettings s;
  s.fill.range = in.Range(kFillRange);
  s.fill.start = FiniteOr0(in.Real(kFillStart));
  s.fill.step = FiniteOr0(in.Real(kFillStep));
  s.fill.stop = FiniteOr0(in.Real(kFillStop));

  s.sort.range = in.Range(kSortRange);
  s.sort.primary_column = KeyColumnOf(in.Word(kSortPrimary));
  s.sort.primary_order = OrderOf(in.Word(kSortPrimaryOrder));
  s.sort.secondary_column = KeyColumnOf(in.Word(kSortSecondary));
  s.sort.secondary_order = OrderOf(in.Word(kSortSecondaryOrder));

  s.query.input = in.Range(kQueryInput);
  s.query.criteria = in.Range(kQueryCriteria);
  s.query.output = in.Range(kQueryOutput);
  const int16_t last = in.Word(kQueryLast);
  // The bounds are tested before the cast, so a stray word cannot become an operation outside 4 to
  // 7.
  s.query.last = last >= 4 && last <= 7 ? static_cast<QueryOperation>(last) : QueryOperation::kNone;

  TableList& t = s.tables;
  const int16_t count = in.Word(kTableCount);
  // A count of 0 or below becomes 1, so entry 0 is read in any case; the upper limit keeps the
  // loop inside the entries.
  t.count = count < 1 ? 1 : count > TableList::kMaxTables ? TableList::kMaxTables : count;
  int kept = 0;
  for (int i = 0; i < t.count; ++i) {
    TableEntry e;
    e.range = in.Range(kTables + kTableSize * i);
    const int16_t kind = in.Word(kTables + kTableSize * i + 8);
    e.kind = kind == 1 || kind == 2 ? static_cast<TableKind>(kind) : TableKind::kNone;
    if (i == 0) {
      // Without a range the single table must lose its kind too, or ChooseTable would still pick
      // it. A range without a kind stays, since Define offers it again.
      if (!IsSet(e.range)) e.kind = TableKind::kNone;
      t.entries[0] = e;
      kept = 1;
    } else if (IsSet(e.range) && e.kind != TableKind::kNone) {
      // A stored table that names no range or no kind is no table.
      t.entries[static_cast<size_t>(kept++)] = e;
    }
  }
  // Kept entries have moved down over dropped ones: with a count of 4 and entry 2 unset, entry 3
  // lands at 2 and the count becomes 3. It is set only now because the loop runs to the stored
  // count.
  t.count = static_cast<int16_t>(kept);
  t.input1 = in.Cell(kTableInput1);
  t.input2 = in.Cell(kTableInput2);

  s.matrix.invert = in.Range(kInvert);
  s.matrix.invert_output = in.Range(kInvertOutput);
  s.matrix.multiply_first = in.Range(kMultiplyFirst);
  s.matrix.multiply_second = in.Range(kMultiplySecond);
  s.matrix.multiply_output = in.Range(kMultiplyOutput);

  s.regression.x = in.Range(kRegressionX);
  s.regression.y = in.Range(kRegressionY);
  s.regression.output = in.Range(kRegressionOutput);
  s.regression.intercept =
      in.Word(kRegressionIntercept) == 1 ? Intercept::kZero : Intercept::kCompute;

  s.parse.input = in.Range(kParseInput);
  s.parse.output = in.Range(kParseOutput);
  s.distribution.values = in.Range(kDistributionValues);
  s.distribution.bins = in.Range(kDistributionBins);
  return s;
}

void WriteDataSettings(const DataSettings& s, program::StateImage& state) {
  using namespace field;
  BlockWriter out(state);
  out.Range(kFillRange, s.fill.range);
  out.Real(kFillStart, s.fill.start);
  out.Real(kFillStep, s.fill.step);
  out.Real(kFillStop, s.fill.stop);

  out.Range(kSortRange, s.sort.range);
  out.Word(kSortPrimary, s.sort.primary_column);
  out.Word(kSortPrimaryOrder, static_cast<int16_t>(s.sort.primary_order));
  out.Word(kSortSecondary, s.sort.secondary_column);
  out.Word(kSortSecondaryOrder, static_cast<int16_t>(s.sort.secondary_order));

  out.Range(kQueryInput, s.query.input);
  out.Range(kQueryCriteria, s.query.criteria);
  out.Range(kQueryOutput, s.query.output);
  out.Word(kQueryLast, static_cast<int16_t>(s.query.last));

  out.Word(kTableCount, s.tables.count);
  // Writes the slots past the count as empty entries, so a deleted table leaves no old bytes in
  // the block.
  for (int i = 0; i < TableList::kMaxTables; ++i) {
    const TableEntry e =
        i < s.tables.count ? s.tables.entries[static_cast<size_t>(i)] : TableEntry{};
    out.Range(kTables + kTableSize * i, e.range);
    out.Word(kTables + kTableSize * i + 8, static_cast<int16_t>(e.kind));
  }
  out.Cell(kTableInput1, s.tables.input1);
  out.Cell(kTableInput2, s.tables.input2);

  out.Range(kInvert, s.matrix.invert);
  out.Range(kInvertOutput, s.matrix.invert_output);
  out.Range(kMultiplyFirst, s.matrix.multiply_first);
  out.Range(kMultiplySecond, s.matrix.multiply_second);
  out.Range(kMultiplyOutput, s.matrix.multiply_output);

  out.Range(kRegressionX, s.regression.x);
  out.Range(kRegressionY, s.regression.y);
  out.Range(kRegressionOutput, s.regression.output);
  out.Word(kRegressionIntercept, static_cast<int16_t>(s.regression.intercept));

  out.Range(kParseInput, s.parse.input);
  out.Range(kParseOutput, s.parse.output);
  out.Range(kDistributionValues, s.distribution.values);
  out.Range(kDistributionBins, s.distribution.bins);
}

}  // namespace sheetrun::data
