#pragma once
// One record of a worksheet file as the reader understood it, and the classes of the doubles
// that NUMBER and FORMULA records carry.
#include <cstdint>
#include <string>

namespace sheetrun::files {

// A block of cells as the records give it: 0-based columns and rows.
struct RecordRange {
  int16_t first_column = 0;
  int16_t first_row = 0;
  int16_t last_column = 0;
  int16_t last_row = 0;
  friend bool operator==(const RecordRange&, const RecordRange&) = default;
};

enum class StoredDouble : uint8_t {
  kValue,
  kErr,
  kNa,
  // Another infinity or not-a-number: a string formula's stand-in, or a value nobody can use.
  kNotANumber,
};

StoredDouble ClassifyDouble(uint64_t bits);

enum class RecordKind : uint8_t {
  kBof,
  kEof,
  kRange,
  kName,
  kOverride,
  kBlank,
  kInteger,
  kNumber,
  kLabel,
  kFormula,
  kString,
  kOther,  // any record this program does not use; its body was passed over
};

inline bool IsCellKind(RecordKind kind) {
  return kind >= RecordKind::kOverride && kind <= RecordKind::kString;
}

struct WorksheetRecord {
  uint16_t type = 0;
  uint16_t length = 0;
  RecordKind kind = RecordKind::kOther;
  // Cell records: the head's position.
  int16_t column = 0;
  int16_t row = 0;
  // BOF: the version word. INTEGER: the value.
  int16_t integer = 0;
  // NUMBER and FORMULA: the value and its class.
  double number = 0;
  uint64_t number_bits = 0;
  StoredDouble number_class = StoredDouble::kValue;
  // LABEL: the prefix character and the text after it; STRING: the text (prefix 0). NAME: the
  // name.
  char prefix = 0;
  std::string text;
  // RANGE and NAME.
  RecordRange range;
};

}  // namespace sheetrun::files
