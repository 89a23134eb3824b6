#pragma once
// Makes the program section (and, for a stand-alone application, the menu section) of an
// application source: settings, start screen, cells with their attribute sets, range names,
// column widths, formulas compiled and put in calculation order, and the menu changes.
#include <map>
#include <string>
#include <string_view>

#include "maker/AppSource.h"
#include "program/MenuSection.h"
#include "program/ProgramSection.h"
#include "program/ProgramSectionWriter.h"

namespace sheetrun::maker {

// The formula records in calculation order, their code in one block: the maker's form of the
// section's formula stream.
class MadeFormulas : public program::FormulaRecords {
 public:
  struct Record {
    int16_t column = 0;  // the formula record's key column (worksheet key + 536)
    int16_t row = 0;
    uint32_t code_at = 0;
    uint32_t code_size = 0;
  };

  size_t Count() const override { return records.size(); }
  int16_t Column(size_t i) const override { return records[i].column; }
  int16_t Row(size_t i) const override { return records[i].row; }
  std::span<const uint8_t> Bytes(size_t i) const override {
    return std::span<const uint8_t>(code).subspan(records[i].code_at, records[i].code_size);
  }

  std::vector<uint8_t> code;
  std::vector<Record> records;
};

struct BuiltProgram {
  // A program built from a source that is used up has its formulas only in `formulas` and no
  // `words`; one built from a source that is kept has them in section.formulas and `words` too,
  // for the lister and the tests.
  program::ProgramSection section;
  MadeFormulas formulas;
  program::MenuSection menus;  // the delivered tree with the source's changes
  std::map<std::pair<int, int>, std::array<uint16_t, 3>> words;  // of each value and input cell
};

// Cell flags the maker gives.
inline constexpr uint16_t kLabelFlags = 0x0600;  // kind 3: a fixed label
inline constexpr uint16_t kProtectedFlag = 0x0800;
inline constexpr uint16_t kFormulaFlag = 0x8000;
inline constexpr uint16_t kBlankState = 0x1000;
inline constexpr uint16_t kErrState = 0x2000;
inline constexpr uint16_t kFormulaRecordFlags = 0x0608;  // kind 3, text in the result area
inline constexpr uint16_t kUseGlobalFormat = 0x0200;     // format word A

// standalone: menu texts may change (the menus travel with the program). The second form uses
// the source up as it goes (its text and cells are let go once the formulas are compiled), so
// that a large source is never in memory beside all of its program.
bool BuildProgram(const AppSource& source, bool standalone, BuiltProgram& out, SourceError& error);
bool BuildProgram(AppSource&& source, bool standalone, BuiltProgram& out, SourceError& error);

// Writes the section of a program built either way.
void WriteBuiltProgram(program::CodecFile& file, BuiltProgram& built);

// What is wrong with the parts of a file link (+<<FILE>>reference); empty when nothing is. The
// whole formula is the link, so the reference is one address, range or range name.
std::string LinkProblem(std::string_view file, std::string_view reference);

// The format words of a format written in a source ("F2", "C0", "G", "D4", "hidden", ...), applied
// over the given words as the Range Format command applies its menu choices; false for an
// unknown word.
bool ApplyFormatWord(std::string_view word, uint16_t& w0, uint16_t& w1, uint16_t& w2);

}  // namespace sheetrun::maker
