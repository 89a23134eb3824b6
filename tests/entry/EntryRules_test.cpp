/*
 * Checks the rules that decide whether a cell may be changed, using hand-built cells and
 * protection words, with no store or screen. Make turns a named kind of cell into flags and
 * attributes, and the table feeds those to EntryCheck together with the security bits, the global
 * protection and whether the keyboard is in control. Separate tests cover the message numbers, the
 * rule on changing between text and value, and the protection state for the cell line.
 */
#include "entry/EntryRules.h"

#include <gtest/gtest.h>

namespace sheetrun::entry {
namespace {

// The kind is a field of two bits, not a set of flags: 0x0600 for an inline text contains both
// 0x0400 for a text and the 0x0200 used below for a long integer. Testing one of those bits alone
// would mix the kinds up.
constexpr uint16_t kNumber = 0x0000;
constexpr uint16_t kText = 0x0400;
constexpr uint16_t kInline = 0x0600;
constexpr uint16_t kProt = 0x0800;
constexpr uint16_t kFormula = 0x8000;

// The kinds of cell that the rules tell apart.
enum Cell { Missing, Constant, FixedLabel, Formula, TypeOver, InputField, UnprotInput };

// An empty result stands for a missing cell. The two input kinds differ in the protected flag and
// in the attributes, and only UnprotInput stays open under global protection.
EntryCell Make(Cell c) {
  switch (c) {
    case Missing:
      return {};
    case Constant:
      return {true, kNumber | kProt, 0};
    case FixedLabel:
      return {true, kInline, 0};  // no protected flag: still constant
    case Formula:
      return {true, kNumber | kFormula | kProt, 0};
    case TypeOver:
      return {true, kNumber | kFormula | kProt, attribute_bits::kAllowTypeOver};
    case InputField:
      return {true, kText | kProt, 0x2000};
    case UnprotInput:
      return {true, kText, 0x6000};
  }
  return {};
}

// The table fills this with plain braces, so the order of the members must match the cases.
struct CheckCase {
  Cell cell;
  uint16_t security;
  int16_t protection;
  bool keyboard;
  EntryVerdict expected;
};

class EntryCheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(EntryCheckTable, Decides) {
  const CheckCase& c = GetParam();
  ProtectionWords words{c.security, c.protection, c.keyboard};
  EXPECT_EQ(EntryCheck(Make(c.cell), words), c.expected)
      << "cell " << c.cell << " security " << c.security << " protection " << c.protection
      << " keyboard " << c.keyboard;
}

using V = EntryVerdict;
// A security bit and the bit four places above it guard the same cells: 0 and 4 missing ones, 1
// and 5 formulas, 2 and 6 constants. The lower bit applies at any time, the upper one only with
// the keyboard in control. An input cell belongs to none of these groups, so even 0xFF does not
// secure UnprotInput.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryCheckTable,
    ::testing::Values(
        // Nothing set: every cell, missing ones too.
        CheckCase{Missing, 0, 0, true, V::kAllowed}, CheckCase{Constant, 0, 0, true, V::kAllowed},
        CheckCase{Formula, 0, 0, true, V::kAllowed},
        // Missing cells: bit 0 always, bit 4 only with the keyboard in control.
        CheckCase{Missing, 1 << 0, 0, false, V::kSecured},
        CheckCase{Missing, 1 << 4, 0, true, V::kSecured},
        CheckCase{Missing, 1 << 4, 0, false, V::kAllowed},
        CheckCase{Missing, 1 << 2, 0, true, V::kAllowed},
        // Constant cells: bits 2 and 6; a fixed label is constant.
        CheckCase{Constant, 1 << 2, 0, false, V::kSecured},
        CheckCase{FixedLabel, 1 << 6, 0, true, V::kSecured},
        CheckCase{FixedLabel, 1 << 6, 0, false, V::kAllowed},
        CheckCase{InputField, 1 << 2, 0, true, V::kAllowed},
        // Formula cells: bits 1 and 5, type-over always allowed.
        CheckCase{Formula, 1 << 1, 0, false, V::kSecured},
        CheckCase{Formula, 1 << 5, 0, true, V::kSecured},
        CheckCase{Formula, 1 << 5, 0, false, V::kAllowed},
        CheckCase{TypeOver, 0xFF, 1, true, V::kAllowed},
        // Kind-change bits do not refuse an entry by themselves.
        CheckCase{Constant, (1 << 3) | (1 << 7), 0, true, V::kAllowed},
        // Global protection: missing, constant and flagged cells are protected.
        CheckCase{Missing, 0, 1, true, V::kProtected},
        CheckCase{Constant, 0, 1, true, V::kProtected},
        CheckCase{FixedLabel, 0, 1, true, V::kProtected},
        CheckCase{InputField, 0, 1, true, V::kProtected},
        CheckCase{Formula, 0, 1, true, V::kProtected},
        CheckCase{UnprotInput, 0, 1, true, V::kAllowed},
        // Secured comes before protected.
        CheckCase{Missing, 1 << 0, 1, true, V::kSecured},
        CheckCase{UnprotInput, 0xFF, 1, true, V::kAllowed}));

TEST(EntryCheck, MessagesAreSecuredAndProtectedCell) {
  EXPECT_EQ(MessageOf(V::kSecured), 19);
  EXPECT_EQ(MessageOf(V::kProtected), 21);
  // Zero means there is no message to show.
  EXPECT_EQ(MessageOf(V::kAllowed), 0);
}

// The second argument tells whether the new entry is a text. Numbers and long integers both count
// as values, ordinary and fixed labels both as texts.
TEST(KindRule, RefusesOnlyChangesBetweenTextAndValue) {
  ProtectionWords secured{1 << 3, 0, false};
  ProtectionWords keyboard_only{1 << 7, 0, false};
  EntryCell number{true, kNumber, 0};
  EntryCell long_int{true, 0x0200, 0};
  EntryCell text{true, kText, 0};
  EntryCell fixed{true, kInline, 0};
  EXPECT_TRUE(KindRuleRefuses(number, true, secured));
  EXPECT_TRUE(KindRuleRefuses(long_int, true, secured));
  EXPECT_FALSE(KindRuleRefuses(number, false, secured));
  EXPECT_TRUE(KindRuleRefuses(text, false, secured));
  EXPECT_TRUE(KindRuleRefuses(fixed, false, secured));
  EXPECT_FALSE(KindRuleRefuses(fixed, true, secured));
  EXPECT_FALSE(KindRuleRefuses(EntryCell{}, true, secured));  // a new cell has no kind yet
  // Bit 7 has no effect until the keyboard is in control; the same call is refused once that is
  // set.
  EXPECT_FALSE(KindRuleRefuses(number, true, keyboard_only));
  keyboard_only.keyboard_in_control = true;
  EXPECT_TRUE(KindRuleRefuses(number, true, keyboard_only));
}

// The second argument is the global protection. An unprotected input cell is reported with it on
// or off, while a protected cell is reported only when it is on.
TEST(CellLineProtection, UnprotectedProtectedOrNothing) {
  EXPECT_EQ(CellLineProtectionOf(Make(UnprotInput), 0), CellLineProtection::kUnprotected);
  EXPECT_EQ(CellLineProtectionOf(Make(UnprotInput), 1), CellLineProtection::kUnprotected);
  EXPECT_EQ(CellLineProtectionOf(Make(InputField), 1), CellLineProtection::kProtected);
  EXPECT_EQ(CellLineProtectionOf(Make(InputField), 0), CellLineProtection::kNone);
  EXPECT_EQ(CellLineProtectionOf(Make(Missing), 1), CellLineProtection::kProtected);
  // An unflagged fixed label is still a constant cell.
  EXPECT_EQ(CellLineProtectionOf(Make(FixedLabel), 1), CellLineProtection::kProtected);
}

}  // namespace
}  // namespace sheetrun::entry
