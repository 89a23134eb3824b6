#pragma once
// Lists a program section (with the menu section of a stand-alone application) as an
// application source: settings that differ from the delivered ones by name, the start screen,
// widths, attribute sets, cells with their formats, names, menu changes, and for anything
// without a readable form the exact-form lines. Making the listing again gives the same program
// section.
#include <string>

#include "program/MenuSection.h"
#include "program/ProgramSection.h"

namespace sheetrun::maker {

std::string ListProgram(const program::ProgramSection& section, const program::MenuSection* menus);

}  // namespace sheetrun::maker
