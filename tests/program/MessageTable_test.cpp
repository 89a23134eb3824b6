/*
 * Checks the built-in message and error texts by number, and the builder that joins them into
 * longer texts. Both tables throw InternalError for a number outside their range, and a reserved
 * entry holds a single zero byte rather than an empty text, so comparisons with one carry an
 * explicit length. Entry 0 of the message table differs: its text is handed over through the
 * constructor or SetBuildSettings. The last test puts both tables behind a TextBuilder, whose
 * appends extend the text on top of a value stack.
 */
#include "program/MessageTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cells/TextBuilder.h"
#include "program/ErrorTextTable.h"
#include "program/InternalError.h"

namespace sheetrun::program {
namespace {

// Both ends are inclusive, and a single number is written as a pair of equal ends, such as 182.
// The pairs cover 85 of the numbers 1 to 344. A number that gains real text must leave its range
// here, or the first test still expects a zero byte for it.
const std::pair<int, int> kReservedMessages[] = {
    {36, 37},   {43, 48},   {64, 102},  {148, 152}, {165, 168}, {174, 177},
    {182, 182}, {187, 187}, {205, 205}, {211, 211}, {322, 340}, {343, 344},
};

bool IsReservedMessage(int n) {
  // The ranges do not overlap, so their order does not matter: 37 is caught by the first pair,
  // while 38 lies between 37 and 43 and matches none.
  for (const auto& [from, to] : kReservedMessages) {
    if (n >= from && n <= to) return true;
  }
  return false;
}

TEST(MessageTable, ReservedNumbersHoldOneZeroByteAndTheOthersRealText) {
  const MessageTable table;
  EXPECT_EQ(table.Count(), 345);
  // Starts at 1 because entry 0 holds the build settings, which this table was not given.
  for (int n = 1; n < table.Count(); ++n) {
    SCOPED_TRACE(n);
    const std::string_view text = table.Text(n);
    if (IsReservedMessage(n)) {
      // The length 1 is essential: built from the literal alone, the view would stop at the zero
      // byte and be empty.
      EXPECT_EQ(text, std::string_view("\0", 1));
    } else {
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find('\0'), std::string_view::npos);
    }
  }
  // With 345 entries the last valid number is 344, so 345 is the first one past the end.
  EXPECT_THROW(table.Text(345), program::InternalError);
  EXPECT_THROW(table.Text(-1), program::InternalError);
}

// Chosen for their blanks at either end, their neighbours of reserved ranges and the ends of
// the table.
TEST(MessageTable, TextsAreExactBlanksIncluded) {
  const std::pair<int, const char*> cases[] = {
      {341, "Border rows leave no line on the page for the print range"},
      {342, "Left Margin must be less than Right Margin"},
      {1, "Internal Error -- Stack Level"},
      {4, "Invalid Screen Coordinates"},
      {9, "Type EXIT [Enter] to return to "},
      {18, " Esc=Cancel "},
      {22, "FILE NOT SAVED! Save Error "},
      {25, "ISHID Error, column "},
      {28, "Delete "},
      {29, "Internal error"},
      {34, "Correct Syntax is"},
      {35, "ProgramName"},
      {38, "Enter Print File Name"},
      {40, "CAN'T DO IT!  ERROR "},
      {42, "Enter Print Range"},
      {49, "Linefeed after RETURN"},
      {63, "Another user has reserved this file"},
      {103, "Circular Reference: "},
      {107, "   Conventional.... "},
      {110, "   Virtual......... "},
      {115, "   Iterations...... "},
      {121, "Division by zero "},
      {123, " Loading. Please Wait... "},
      {127, "  Try Again"},
      {128, " Bytes "},
      {130, " Y to Confirm"},
      {134, "   Zero Suppression "},
      {137, " of "},
      {139, "(LOV) "},
      {147, " (Y/N)? "},
      {153, "Unexpected error saving OVR data -- file probably corrupted."},
      {161, "[DataFileName]"},
      {164, "Enter output range"},
      {169, "Invalid Setting"},
      {173, "Enter column width (0-240)"},
      {178, "Enter Range to Xtract"},
      {183, " does not exist"},
      {189, "Table substitution cell Invalid "},
      {206, "LPT"},
      {210, "Data Files directory of "},
      {212, "Enter Global column width (1-240)"},
      {219, "Default "},
      {226, ",ASC,LF"},
      {248, "Use arrow keys or first letters to move selection, Press Enter to select"},
      {255, "Target cell is of wrong type: "},
      {260, "Edit Legend "},
      {283, "May Insert/Delete only below row "},
      {321, "Std Err of Coef."},
  };
  const MessageTable table;
  for (const auto& [n, text] : cases) {
    SCOPED_TRACE(n);
    // The whole text is compared, so a lost or added blank fails: entry 137 must be four
    // characters, "of" with a blank on either side.
    EXPECT_EQ(table.Text(n), text);
  }
}

TEST(MessageTable, BuildSettingsAreSuppliedByStartUp) {
  MessageTable table("BUDGET");
  EXPECT_EQ(table.Text(0), "BUDGET");
  // The new settings replace those given to the constructor; they are not appended to them.
  table.SetBuildSettings("X");
  EXPECT_EQ(table.Text(0), "X");
  EXPECT_FALSE(table.Text(MessageTable::kNotice).empty());
}

TEST(ErrorTextTable, TextsAreExactAndEntryZeroIsOneZeroByte) {
  const ErrorTextTable table;
  EXPECT_EQ(table.Count(), 41);
  EXPECT_EQ(table.Text(0), std::string_view("\0", 1));
  const std::pair<int, const char*> cases[] = {
      {1, "All VM buffers are locked"},
      {10, " -- Invalid Coordinate"},
      {12, " -- "},
      {15, "File not found"},
      {17, " Try again"},
      {20, " or LINKed with NOCOM.OBJ"},
      {25, "Disk drive not ready"},
      {32, "Unexpected error"},
      {38, "Backup unsuccessful. Save aborted."},
      {40, "Compatibility mode does not match file"},
  };
  for (const auto& [n, text] : cases) {
    SCOPED_TRACE(n);
    EXPECT_EQ(table.Text(n), text);
  }
  for (int n = 1; n < table.Count(); ++n) EXPECT_FALSE(table.Text(n).empty()) << n;
  EXPECT_THROW(table.Text(41), program::InternalError);
}

TEST(MessageTable, AppendingToTheTopText) {
  cells::ValueStack stack;
  const MessageTable messages("settings");
  const ErrorTextTable errors;
  cells::TextBuilder builder(stack, messages, errors);
  builder.PushText("[");
  builder.AppendMessage(36);  // reserved: one zero byte, shown as a blank cell
  builder.AppendMessage(0);
  builder.AppendErrorText(12);
  builder.AppendMessage(29);
  // The 28 bytes are 1 for the bracket, 1 for the zero byte, 8 for "settings", 4 for " -- " and 14
  // for "Internal error". Without the length the expected text would end after the bracket.
  EXPECT_EQ(builder.TopText(), std::string_view("[\0settings -- Internal error", 28));

  // Without tables of its own the builder reads the built-in texts.
  cells::TextBuilder plain(stack);
  // Both builders work on the same stack, so a fresh empty text is pushed first; the appends would
  // otherwise extend the text the first builder left on top.
  plain.PushEmptyText();
  plain.AppendErrorText(15);
  plain.AppendColonBlank();
  plain.AppendMessage(34);
  EXPECT_EQ(plain.TopText(), "File not found: Correct Syntax is");
}

}  // namespace
}  // namespace sheetrun::program
