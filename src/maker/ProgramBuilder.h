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

namespace sheetrun::maker {

struct BuiltProgram {
  program::ProgramSection section;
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

// standalone: menu texts may change (the menus travel with the program).
bool BuildProgram(const AppSource& source, bool standalone, BuiltProgram& out, SourceError& error);

// What is wrong with the parts of a file link (+<<FILE>>reference); empty when nothing is. The
// whole formula is the link, so the reference is one address, range or range name.
std::string LinkProblem(std::string_view file, std::string_view reference);

// The format words of a format written in a source ("F2", "C0", "G", "D4", "hidden", ...), applied
// over the given words as the Range Format command applies its menu choices; false for an
// unknown word.
bool ApplyFormatWord(std::string_view word, uint16_t& w0, uint16_t& w1, uint16_t& w2);

}  // namespace sheetrun::maker
