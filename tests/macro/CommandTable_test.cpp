// The command table: one entry for every command word, each with its routine, and the argument
// counts of the commands that the edge cases name.
#include "macro/CommandTable.h"

#include <gtest/gtest.h>

namespace sheetrun::macro {
namespace {

TEST(CommandTable, EveryCommandHasItsRoutineAndItsCounts) {
  for (const CommandRow& row : CommandTable()) {
    EXPECT_NE(row.run, nullptr) << NameOfCommand(row.command);
    EXPECT_EQ(&RowOf(row.command), &row) << NameOfCommand(row.command);
  }
  struct Case {
    MacroCommand command;
    int min_args;
    int max_args;
  };
  const Case cases[] = {
      {MacroCommand::kFor, 5, 5},     {MacroCommand::kLet, 2, 2},
      {MacroCommand::kPut, 4, 4},     {MacroCommand::kOnError, 0, 2},
      {MacroCommand::kGetFile, 3, 3}, {MacroCommand::kContents, 2, 4},
      {MacroCommand::kRecalc, 1, 3},  {MacroCommand::kSetTitle, 1, 2},
      {MacroCommand::kGraphOn, 0, 2}, {MacroCommand::kFdo, 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowOf(c.command).min_args, c.min_args) << NameOfCommand(c.command);
    EXPECT_EQ(RowOf(c.command).max_args, c.max_args) << NameOfCommand(c.command);
  }
}

}  // namespace
}  // namespace sheetrun::macro
