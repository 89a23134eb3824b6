#pragma once
// Help files from a readable text, and back. The text has one statement or help line per line:
//
//   # a comment                  (a line starting with "#")
//   page 3                       the lines after it are page 3 (pages not given are empty)
//   link 5: Printing the budget  a line that links to page 5
//   Any other line               a plain line of the page, as it is
//   \page 2 is next              a line starting with "\" is the rest of it, as it is
//
// Pages come in increasing order; a page holds at most 18 lines of at most 64 characters (the
// help box shows no more), blank lines at the end of a page are dropped, and a link must name a
// page of the file. The bytes of a text are written as they are (the screen shows code page 437).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maker/AppSource.h"
#include "screen/HelpFile.h"

namespace sheetrun::maker {

struct HelpPages {
  // Page 1 first; an empty page has no lines.
  std::vector<std::vector<screen::HelpLine>> pages;
};

// False with the first error (its line and message).
bool ReadHelpSource(std::string_view text, HelpPages& help, SourceError& error);
// The help file's bytes.
std::vector<uint8_t> WriteHelpFile(const HelpPages& help);
// The readable text of a help file (what ReadHelpSource reads back to the same pages); false
// when the file is damaged.
bool ListHelpFile(const std::vector<uint8_t>& bytes, std::string& text);

}  // namespace sheetrun::maker
