// Help files made from their readable text: the pages and links the file holds, the text listed
// back and made again to the same bytes, and the errors of a text the help box could not show.
#include "maker/HelpSource.h"

#include <gtest/gtest.h>

#include <string>

#include "maker/Lister.h"
#include "program/ProgramSection.h"

namespace sheetrun::maker {
namespace {

// Only three pages are written, yet page 4 is the highest number, so four pages come out and page
// 3 is left empty. One blank after a link's colon is dropped and the rest kept: "link 4:
// Printing" gives "  Printing". A leading backslash makes a line plain text that would else be
// read as a page, link or comment line.
constexpr const char* kText = R"(# the budget's help
page 1
Household budget help
link 2: Entering your income
link 4:   Printing

  Indented, after a blank line
\page 3 is a plain line
\link 2: is too
\# so is this

page 2
Type your income.
link 1: Back

page 4
Print with /Print.
)";

TEST(HelpSource, PagesLinksAndEscapedLines) {
  HelpPages help;
  SourceError error;
  ASSERT_TRUE(ReadHelpSource(kText, help, error)) << error.line << ": " << error.message;
  ASSERT_EQ(help.pages.size(), 4u);
  // A page's index is its number less one, and the second value of a line is the page it links to,
  // with 0 for a plain line.
  EXPECT_EQ(help.pages[0], (std::vector<screen::HelpLine>{{"Household budget help", 0},
                                                          {"Entering your income", 2},
                                                          {"  Printing", 4},
                                                          {"", 0},
                                                          {"  Indented, after a blank line", 0},
                                                          {"page 3 is a plain line", 0},
                                                          {"link 2: is too", 0},
                                                          {"# so is this", 0}}));
  EXPECT_TRUE(help.pages[2].empty()) << "a page not given is empty";
  EXPECT_EQ(help.pages[1].size(), 2u) << "blank lines at the end of a page are dropped";
}

TEST(HelpSource, AListedHelpFileMakesTheSameFile) {
  HelpPages help;
  SourceError error;
  ASSERT_TRUE(ReadHelpSource(kText, help, error));
  const std::vector<uint8_t> bytes = WriteHelpFile(help);
  std::string listed;
  ASSERT_TRUE(ListHelpFile(bytes, listed));
  HelpPages again;
  ASSERT_TRUE(ReadHelpSource(listed, again, error)) << error.message << "\n" << listed;
  // The bytes are compared, not the texts, since the listing need not repeat the comments or
  // spacing of the source.
  EXPECT_EQ(WriteHelpFile(again), bytes) << listed;
  std::vector<uint8_t> damaged = bytes;
  // With its last three bytes gone the file is cut short, and the lister must refuse it instead of
  // listing what is left.
  damaged.resize(damaged.size() - 3);
  EXPECT_FALSE(ListHelpFile(damaged, listed));
}

TEST(HelpSource, TextsTheHelpBoxCannotShowAreErrorsWithTheirLine) {
  std::string long_page = "page 1\n";
  for (int i = 0; i < 19; ++i) long_page += "line\n";
  struct Case {
    std::string text;
    int line;
    std::string message;
  } cases[] = {
      {"text before a page\n", 1, "help lines come after a \"page\" line"},
      {"page 1\npage 1\n", 2, "page 1 comes after page 1"},
      {"page 0\n", 1, "a page number from 1 to 65535 is expected"},
      {"page 1\nlink x: nothing\n", 2, "\"link PAGE: text\" is expected"},
      {"page 1\nlink 3: far\npage 2\n", 2, "page 3 is not in the help text"},
      {"page 1\n" + std::string(65, 'x') + "\n", 2,
       "a help line is longer than the 64 characters the help box shows"},
      {long_page, 20, "page 1 has more than 18 lines"},
      {"# nothing\n", 0, "the help text has no page"},
  };
  for (const Case& c : cases) {
    HelpPages help;
    SourceError error;
    EXPECT_FALSE(ReadHelpSource(c.text, help, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

TEST(HelpSource, TheListingNamesTheHelpFile) {
  program::ProgramSection p;
  p.settings = program::SettingsBlock::Delivered();
  p.state = program::StateImage::Delivered();
  // The rest stays as delivered, so the help file name is the one setting changed before the
  // listing is made.
  p.settings.SetHelpFileName("SHOP.HLP");
  const std::string listing = ListProgram(p, nullptr);
  EXPECT_NE(listing.find("# help file: SHOP.HLP (sheetmk --help-file TEXT -o SHOP.HLP)\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("set help-file = \"SHOP.HLP\"\n"), std::string::npos) << listing;
}

}  // namespace
}  // namespace sheetrun::maker
