#pragma once
// The delivered menu tree: every menu the command dispatch and the commands show, with their
// menu numbers, item codes, names and one-line descriptions. The runner carries it as its menu
// section; a stand-alone application gets it with the changes its source makes.
#include "program/MenuSection.h"

namespace sheetrun::maker {

program::MenuSection DefaultMenus();

}  // namespace sheetrun::maker
