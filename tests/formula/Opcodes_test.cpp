/*
 * Checks how formula codes relate to each other. Some codes have a bound form of the same operand
 * size, and a fused code joins an operator with a constant or cell operand, which Decompose takes
 * apart again. Operand sizes are computed against the bytes available, and the function table maps
 * names to codes and tells what arguments they take.
 */
#include "formula/Opcodes.h"

#include <gtest/gtest.h>

#include "formula/FunctionTable.h"

namespace sheetrun::formula {
namespace {

TEST(Opcodes, BindingPairsAreOneToOneAndKeepTheOperandSize) {
  int pairs = 0;
  for (uint16_t o = 0; o < op::Count; ++o) {
    uint16_t b = BoundForm(o);
    // Zero means the code has no bound form. The round trip below then proves that no two codes
    // share one, and equal operand sizes let one form replace the other in place.
    if (!b) continue;
    ++pairs;
    EXPECT_EQ(UnboundForm(b), o);
    EXPECT_EQ(BoundForm(b), 0);
    uint8_t operand[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(OperandSize(o, operand, 8), OperandSize(b, operand, 8)) << o;
  }
  EXPECT_EQ(pairs, 5 + 16 + 3 + 3);
  EXPECT_EQ(BoundForm(op::Cell), 263);
  EXPECT_EQ(BoundForm(283), 487);
  EXPECT_EQ(BoundForm(299), 503);
  EXPECT_EQ(BoundForm(310), 314);
}

TEST(Opcodes, FusedFormsDecomposeToTheirBaseStep) {
  const uint16_t bases[] = {op::Add, op::Sub, op::Mul, op::Div, op::Pow, op::Eq,
                            op::Ne,  op::Le,  op::Ge,  op::Lt,  op::Gt};
  for (uint16_t base : bases)
    for (OperandKind k : {OperandKind::Real, OperandKind::Long, OperandKind::Integer})
      for (bool rev : {false, true}) {
        uint16_t f = FuseConstant(base, k, rev);
        // Zero marks a combination with no fused code; the fixed numbers after the loops make sure
        // that some combinations do fuse.
        if (!f) continue;
        Decomposed d;
        ASSERT_TRUE(Decompose(f, d));
        EXPECT_EQ(d.base, base);
        EXPECT_EQ(d.operand, k);
        EXPECT_EQ(d.reversed, rev);
        EXPECT_EQ(KindOf(f), k);
      }
  for (uint16_t base = op::Neg; base <= op::Concat; ++base)
    for (bool rev : {false, true}) {
      uint16_t f = FuseCell(base, rev);
      if (!f) continue;
      Decomposed d;
      ASSERT_TRUE(Decompose(f, d));
      EXPECT_EQ(d.base, base);
      EXPECT_EQ(d.source, Source::Cell);
      EXPECT_EQ(d.reversed, rev);
      Decomposed bound;
      ASSERT_TRUE(Decompose(BoundForm(f), bound));
      EXPECT_EQ(bound.base, base);
      EXPECT_EQ(bound.operand, OperandKind::CellPosition);
    }
  EXPECT_EQ(FuseConstant(op::Sub, OperandKind::Integer, true), 315);
  EXPECT_EQ(FuseConstant(op::Pow, OperandKind::Real, true), 327);
  EXPECT_EQ(FuseConstant(op::Gt, OperandKind::Long, false), 366);
  Decomposed d;
  ASSERT_TRUE(Decompose(303, d));
  EXPECT_EQ(d.base, fn::MOD);
  EXPECT_TRUE(d.reversed);
  ASSERT_TRUE(Decompose(295, d));
  EXPECT_EQ(d.fetch, Fetch::Logical);
  ASSERT_TRUE(Decompose(284, d));
  EXPECT_EQ(d.fetch, Fetch::Numeric);
  EXPECT_FALSE(Decompose(op::Add, d));
}

TEST(Opcodes, OperandSizesNeverPassTheBytesGiven) {
  const uint8_t text[] = {5, 0, 'a', 'b'};
  // The length word 5 and its own two bytes make 7; with four bytes given the answer is SIZE_MAX,
  // not a size past the end.
  EXPECT_EQ(OperandSize(op::Str, text, 4), SIZE_MAX);
  EXPECT_EQ(OperandSize(op::Str, text, 7), 7u);
  const uint8_t choose[] = {2, 0, 1, 0, 2, 0, 3, 0};
  EXPECT_EQ(OperandSize(fn::CHOOSE, choose, 8), 8u);
  const uint8_t prologue[] = {0, 1, 0, 4, 0x80, 0, 1, 0};
  EXPECT_EQ(OperandSize(op::Prologue, prologue, 8), 8u);
  EXPECT_EQ(OperandSize(op::Real, prologue, 7), SIZE_MAX);
}

TEST(FunctionTable, NamesCountsAndKinds) {
  EXPECT_EQ(FunctionInfoOf(fn::NA).name, "@NA");
  EXPECT_EQ(FunctionInfoOf(fn::DDB).name, "@DDB");
  EXPECT_EQ(FindFunction("@sum"), fn::SUM);
  EXPECT_EQ(FindFunction("@@"), fn::AT);
  // Zero means not found: a known name with more letters after it does not match.
  EXPECT_EQ(FindFunction("@SUMX"), 0);
  EXPECT_EQ(TokenName(fn::VLOOKUP), "@VLOOKUP");
  EXPECT_EQ(TokenName(op::Range), "RANGE");
  EXPECT_EQ(FunctionInfoOf(fn::REPLACE).arg_count, 4);
  // One bit for each argument: the first and the fourth, the source text and the replacement, are
  // text.
  EXPECT_EQ(FunctionInfoOf(fn::REPLACE).text_mask, 0b1001);
  EXPECT_EQ(FunctionInfoOf(fn::CHOOSE).arg_count, kAnyCount);
  EXPECT_EQ(FunctionInfoOf(fn::DSUM).range_mask, 0b101);
  int volatiles = 0;
  for (uint16_t o = op::FirstFunction; o <= op::LastFunction; ++o)
    volatiles += FunctionInfoOf(o).is_volatile;
  EXPECT_EQ(volatiles, 9);
}

}  // namespace
}  // namespace sheetrun::formula
