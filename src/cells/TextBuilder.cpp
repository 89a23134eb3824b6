/*
 * Builds and edits values on the shared ValueStack, above all the Text at its top. A Text level
 * holds a start and a length, while its bytes lie in the stack's one text area. Pushing reserves a
 * place there, appending goes through TopTextLevel and Grow, and the in-place edits move bytes and
 * shorten the length. The combining methods rearrange the two top levels and their bytes. Methods
 * that change a text need a Text on top and report a breach through ValueStack::Fail under their
 * own name.
 */
#include "cells/TextBuilder.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "program/ErrorTextTable.h"
#include "program/MessageTable.h"

namespace sheetrun::cells {

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';

}  // namespace

// Returns the live level, so a caller's writes to start and word change the stack directly. The
// bounds are checked here once, which lets the callers index the area without further tests.
ValueLevel& TextBuilder::TopTextLevel(std::string_view where) {
  const int top = stack_.Top();
  if (top < 1) ValueStack::Fail(where);
  ValueLevel& level = stack_.Level(top);
  if (!level.IsText() || level.start + level.Length() > ValueStack::kTextAreaSize) {
    ValueStack::Fail(where);
  }
  return level;
}

// Lengthens the level first and returns the address of the first new byte; the caller must then
// fill all `extra` bytes. With start 10, length 5 and extra 3 the length becomes 8 and the address
// is area + 15.
char* TextBuilder::Grow(ValueLevel& top, int extra, std::string_view where) {
  const int end = top.start + top.Length();
  if (extra < 0 || end + extra > ValueStack::kTextAreaSize) ValueStack::Fail(where);
  top.word = static_cast<int16_t>(top.Length() + extra);
  return stack_.Area().data() + end;
}

// The start and the size check come before Push, so an oversized text is caught while the level
// does not exist yet. The length begins at 0 whatever `size` is; Grow sets it afterwards.
ValueLevel& TextBuilder::PushTextLevel(int size, std::string_view where) {
  const int start = stack_.RoomFor(stack_.Top() + 1);
  if (start + size > ValueStack::kTextAreaSize) ValueStack::Fail(where);
  ValueLevel& level = stack_.Push();
  level.type = ValueType::kText;
  level.word = 0;
  level.start = static_cast<uint16_t>(start);
  return level;
}

void TextBuilder::PushValue(ValueType type) {
  ValueLevel& level = stack_.Push();
  level.type = type;
}

// ---- Creating a level ----

void TextBuilder::PushEmptyText() {
  PushTextLevel(0, "PushEmptyText");
}

// A null pointer pushes an empty text.
void TextBuilder::PushCString(const char* text) {
  PushText(text == nullptr ? std::string_view() : std::string_view(text));
}

void TextBuilder::PushText(std::string_view text) {
  const int size = static_cast<int>(text.size());
  ValueLevel& level = PushTextLevel(size, "PushText");
  // The source may be stale bytes of a popped string in the free space: memmove.
  char* dest = Grow(level, size, "PushText");
  // An empty view may hold a null pointer, which memmove must not get even for zero bytes.
  if (!text.empty()) std::memmove(dest, text.data(), text.size());
}

void TextBuilder::PushStringSlot(std::string_view slot) {
  PushText(slot);
}

// k counts down from the top: 0 copies the top level, 1 the one below it.
void TextBuilder::PushCopy(int k) {
  const int level = stack_.Top() - k;
  if (k < 0) ValueStack::Fail("PushCopy");
  PushText(stack_.Text(level));
}

void TextBuilder::Duplicate() {
  if (stack_.Top() < 1) ValueStack::Fail("Duplicate");
  // Copying the level alone would leave two Texts sharing the same bytes, and an edit to one would
  // change the other. PushCopy gives the new level bytes of its own.
  if (stack_.TopLevel().IsText()) {
    PushCopy(0);
    return;
  }
  // Taken by value before Push, since afterwards the top is the new level.
  const ValueLevel copy = stack_.TopLevel();
  stack_.Push() = copy;
}

void TextBuilder::PushInteger(int16_t n) {
  ValueLevel& level = stack_.Push();
  level.type = ValueType::kInteger;
  level.word = n;
}

void TextBuilder::PushLong(int32_t n) {
  ValueLevel& level = stack_.Push();
  level.type = ValueType::kLong;
  level.long_value = n;
}

void TextBuilder::PushReal(double x) {
  ValueLevel& level = stack_.Push();
  level.type = ValueType::kReal;
  level.SetReal(x);
}

void TextBuilder::PushNumber(double x) {
  // The range test comes first: converting a double outside 32 bits (or a NaN) is undefined.
  if (x >= -2147483648.0 && x <= 2147483647.0) {
    // Whole numbers in range become a Long, the rest a Real: 3.0 pushes Long 3, while 3.5
    // truncates to 3, differs and stays a Real. Negative zero compares equal to 0 and so loses its
    // sign.
    const auto n = static_cast<int32_t>(x);
    if (static_cast<double>(n) == x) {
      PushLong(n);
      return;
    }
  }
  PushReal(x);
}

void TextBuilder::PushNA() {
  PushValue(ValueType::kNA);
}

void TextBuilder::PushERR() {
  PushValue(ValueType::kERR);
}

void TextBuilder::PushRange(const std::array<int16_t, 4>& range_words) {
  ValueLevel& level = stack_.Push();
  level.type = ValueType::kRange;
  level.SetRangeWords(range_words);
}

// Reuses the top level, whatever its type, as an empty Text. The start is computed anew because a
// level that held a number has no valid one.
void TextBuilder::RestartAsText() {
  const int top = stack_.Top();
  if (top < 1) ValueStack::Fail("RestartAsText");
  ValueLevel& level = stack_.Level(top);
  level.type = ValueType::kText;
  level.word = 0;
  level.start = static_cast<uint16_t>(stack_.RoomFor(top));
}

// ---- Appending ----

void TextBuilder::AppendChar(char c) {
  *Grow(TopTextLevel("AppendChar"), 1, "AppendChar") = c;
}

// A count of zero or less returns before the level is checked, so it does not fail even without a
// Text on top.
void TextBuilder::AppendFill(char c, int n) {
  if (n <= 0) return;
  std::memset(Grow(TopTextLevel("AppendFill"), n, "AppendFill"), c, static_cast<size_t>(n));
}

void TextBuilder::AppendColonBlank() {
  AppendBytes(": ");
}

void TextBuilder::AppendBytes(const void* p, int n) {
  if (n <= 0) return;
  // The source may lie in the text area itself and overlap the destination, hence memmove.
  std::memmove(Grow(TopTextLevel("AppendBytes"), n, "AppendBytes"), p, static_cast<size_t>(n));
}

void TextBuilder::AppendBytes(std::string_view bytes) {
  AppendBytes(bytes.data(), static_cast<int>(bytes.size()));
}

void TextBuilder::AppendCString(const char* text) {
  if (text != nullptr) AppendBytes(std::string_view(text));
}

void TextBuilder::AppendInteger(int16_t n) {
  AppendLong(n);
}

void TextBuilder::AppendLong(int32_t n) {
  // The longest value, "-2147483648", takes 11 characters; to_chars adds no terminating zero, so
  // the length comes from its end pointer.
  char digits[12];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), n);
  AppendBytes(digits, static_cast<int>(result.ptr - digits));
}

void TextBuilder::AppendTwoDigits(int n) {
  if (n < 0 || n > 99) {
    AppendBytes("??");
    return;
  }
  const char digits[2] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  AppendBytes(digits, 2);
}

void TextBuilder::AppendMessage(int msg_no) {
  static const program::MessageTable kBuiltIn;
  // The built-in table serves when no other table is set.
  AppendBytes((messages_ != nullptr ? *messages_ : kBuiltIn).Text(msg_no));
}

void TextBuilder::AppendErrorText(int err_no) {
  static const program::ErrorTextTable kBuiltIn;
  AppendBytes((error_texts_ != nullptr ? *error_texts_ : kBuiltIn).Text(err_no));
}

// ---- Changing the top Text in place ----
// The start of the top Text never moves here (except for TakeFirst...), so texts stay packed.

void TextBuilder::CutTo(int n) {
  // Can only shorten: an n at or above the length changes nothing, and a negative one empties the
  // text.
  ValueLevel& top = TopTextLevel("CutTo");
  n = std::max(n, 0);
  if (n < top.Length()) top.word = static_cast<int16_t>(n);
}

void TextBuilder::SetLength(int n) {
  const int length = TopTextLevel("SetLength").Length();
  if (n > length) {
    AppendFill(kBlank, n - length);
  } else {
    CutTo(n);
  }
}

// Positions count from 1. On "ABCDE", from 2 with n 3 gives "BCD"; from 4 with n 9 is limited to
// the 2 characters left, "DE". A start past the end gives an empty text.
void TextBuilder::Mid(int from, int n) {
  ValueLevel& top = TopTextLevel("Mid");
  const int length = top.Length();
  from = std::max(from, 1);
  if (from > length || n <= 0) {
    top.word = 0;
    return;
  }
  const int count = std::min(n, length - from + 1);
  char* p = stack_.Area().data() + top.start;
  std::memmove(p, p + from - 1, static_cast<size_t>(count));
  top.word = static_cast<int16_t>(count);
}

void TextBuilder::RightPart(int n) {
  ValueLevel& top = TopTextLevel("RightPart");
  const int length = top.Length();
  n = std::max(n, 0);
  if (n >= length) return;
  char* p = stack_.Area().data() + top.start;
  // The kept tail may overlap its new place at the front.
  std::memmove(p, p + length - n, static_cast<size_t>(n));
  top.word = static_cast<int16_t>(n);
}

void TextBuilder::TrimLeft() {
  ValueLevel& top = TopTextLevel("TrimLeft");
  const int length = top.Length();
  char* p = stack_.Area().data() + top.start;
  int lead = 0;
  while (lead < length && p[lead] == kBlank) ++lead;
  if (lead == 0) return;
  std::memmove(p, p + lead, static_cast<size_t>(length - lead));
  top.word = static_cast<int16_t>(length - lead);
}

void TextBuilder::TrimRight() {
  ValueLevel& top = TopTextLevel("TrimRight");
  int length = top.Length();
  const char* p = stack_.Area().data() + top.start;
  while (length > 0 && p[length - 1] == kBlank) --length;
  top.word = static_cast<int16_t>(length);
}

// With the right end cut first, TrimLeft has fewer bytes to move, and an all-blank text is already
// empty when it runs.
void TextBuilder::Trim() {
  TrimRight();
  TrimLeft();
}

void TextBuilder::InsertBlanks(int pos, int n) {
  if (n <= 0) return;
  ValueLevel& top = TopTextLevel("InsertBlanks");
  const int length = top.Length();
  pos = std::max(pos, 1);
  // A position past the end does not pad up to it: "AB" with pos 9 and n 2 just gains two blanks.
  if (pos > length) {
    AppendFill(kBlank, n);
    return;
  }
  // Grow checks the room before the tail moves over it. `length` still holds the old value, so on
  // "ABCD" with pos 3 and n 2 the two bytes "CD" move, giving "AB  CD".
  Grow(top, n, "InsertBlanks");
  char* at = stack_.Area().data() + top.start + pos - 1;
  std::memmove(at + n, at, static_cast<size_t>(length - pos + 1));
  std::memset(at, kBlank, static_cast<size_t>(n));
}

void TextBuilder::RemoveChar(char c) {
  ValueLevel& top = TopTextLevel("RemoveChar");
  char* p = stack_.Area().data() + top.start;
  const int length = top.Length();
  int out = 0;
  for (int i = 0; i < length; ++i) {
    // `out` never runs ahead of `i`, so the text can be compacted over itself.
    if (p[i] != c) p[out++] = p[i];
  }
  top.word = static_cast<int16_t>(out);
}

void TextBuilder::UpperCase() {
  ValueLevel& top = TopTextLevel("UpperCase");
  char* p = stack_.Area().data() + top.start;
  for (int i = 0; i < top.Length(); ++i) {
    // Only a to z change; bytes above 127, accented letters included, stay as they are.
    if (p[i] >= 'a' && p[i] <= 'z') p[i] = static_cast<char>(p[i] - 'a' + 'A');
  }
}

void TextBuilder::UpperFirst() {
  ValueLevel& top = TopTextLevel("UpperFirst");
  char* p = stack_.Area().data() + top.start;
  if (top.Length() > 0 && p[0] >= 'a' && p[0] <= 'z') p[0] = static_cast<char>(p[0] - 'a' + 'A');
}

// Strips one enclosing pair of quotes, then reduces doubled quotes inside to one: "A""B" becomes
// A"B. The second step runs even when there was no enclosing pair, and a lone quote is kept.
void TextBuilder::Unquote() {
  ValueLevel& top = TopTextLevel("Unquote");
  char* p = stack_.Area().data() + top.start;
  int length = top.Length();
  if (length >= 2 && p[0] == kQuote && p[length - 1] == kQuote) {
    std::memmove(p, p + 1, static_cast<size_t>(length - 2));
    length -= 2;
  }
  int out = 0;
  for (int i = 0; i < length; ++i) {
    p[out++] = p[i];
    if (p[i] == kQuote && i + 1 < length && p[i + 1] == kQuote) ++i;
  }
  top.word = static_cast<int16_t>(out);
}

int TextBuilder::TakeFirstChar() {
  ValueLevel& top = TopTextLevel("TakeFirstChar");
  if (top.Length() == 0) return -1;
  // Read as unsigned so that byte 255 comes back as 255 and not as the -1 that means empty.
  const auto c = static_cast<unsigned char>(stack_.Area()[top.start]);
  // The start moves instead of the bytes, which leaves a gap behind the level below; JoinTop
  // closes such a gap.
  top.start = static_cast<uint16_t>(top.start + 1);
  top.word = static_cast<int16_t>(top.Length() - 1);
  return c;
}

uint16_t TextBuilder::TakeFirstWord() {
  ValueLevel& top = TopTextLevel("TakeFirstWord");
  if (top.Length() < 2) ValueStack::Fail("TakeFirstWord");
  const auto* p = reinterpret_cast<const unsigned char*>(stack_.Area().data() + top.start);
  // Low byte first: the bytes 0x34 0x12 give 0x1234.
  const auto word = static_cast<uint16_t>(p[0] | (p[1] << 8));
  top.start = static_cast<uint16_t>(top.start + 2);
  top.word = static_cast<int16_t>(top.Length() - 2);
  return word;
}

// ---- Reading the top Text ----

int TextBuilder::CharAt(int i) const {
  // i counts from 1, and a position outside the text gives -1.
  const std::string_view text = stack_.TopText();
  if (i < 1 || i > static_cast<int>(text.size())) return -1;
  return static_cast<unsigned char>(text[static_cast<size_t>(i - 1)]);
}

// Returns a position counted from 1, which leaves 0 to mean not found.
int TextBuilder::FindChar(char c, int from) const {
  const std::string_view text = stack_.TopText();
  from = std::max(from, 1);
  for (int i = from; i <= static_cast<int>(text.size()); ++i) {
    if (text[static_cast<size_t>(i - 1)] == c) return i;
  }
  return 0;
}

void TextBuilder::CopyOut(std::span<char> buffer) const {
  const std::string_view text = stack_.TopText();
  if (buffer.empty()) return;
  // One byte is kept for the terminating zero, so a longer text is cut: "ABCDE" in a buffer of 4
  // becomes "ABC".
  const size_t n = std::min(text.size(), buffer.size() - 1);
  std::memcpy(buffer.data(), text.data(), n);
  buffer[n] = '\0';
}

void TextBuilder::PopToCString(std::span<char> buffer) {
  CopyOut(buffer);
  stack_.Pop();
}

// ---- Combining levels ----

void TextBuilder::JoinTop() {
  const int top = stack_.Top();
  if (top < 2) ValueStack::Fail("JoinTop");
  ValueLevel& upper = TopTextLevel("JoinTop");
  ValueLevel& lower = stack_.Level(top - 1);
  if (!lower.IsText()) ValueStack::Fail("JoinTop");
  const int lower_end = lower.start + lower.Length();
  if (lower_end + upper.Length() > ValueStack::kTextAreaSize) ValueStack::Fail("JoinTop");
  // Texts that already touch need no move; joining them is just a matter of lengths.
  if (lower_end != upper.start) {
    char* area = stack_.Area().data();
    std::memmove(area + lower_end, area + upper.start, static_cast<size_t>(upper.Length()));
  }
  // The joined length is capped at kMaxFormulaText, and characters beyond it are dropped without
  // an error.
  lower.word = static_cast<int16_t>(std::min(lower.Length() + upper.Length(), kMaxFormulaText));
  stack_.Pop();
}

void TextBuilder::SplitAt(int pos) {
  ValueLevel& old_top = TopTextLevel("SplitAt");
  const int length = old_top.Length();
  // No bytes move, since the two levels take adjoining parts of the same run. "ABCDE" at pos 3
  // keeps "AB" and puts "CDE" on top. A pos of 1 or less moves everything up, and one past the end
  // pushes an empty text.
  const int keep = pos <= 1 ? 0 : std::min(pos - 1, length);
  ValueLevel& rest = stack_.Push();
  rest.type = ValueType::kText;
  rest.start = static_cast<uint16_t>(old_top.start + keep);
  rest.word = static_cast<int16_t>(length - keep);
  // Shortened last, through a reference taken before Push; this needs the levels to stay where
  // they are when the stack grows.
  old_top.word = static_cast<int16_t>(keep);
}

void TextBuilder::SwapTop() {
  const int top = stack_.Top();
  if (top < 2) ValueStack::Fail("SwapTop");
  ValueLevel& upper = stack_.Level(top);
  ValueLevel& lower = stack_.Level(top - 1);
  if (!upper.IsText() || !lower.IsText()) {
    // A Text next to a value keeps its start: the room rule skips the value either way.
    std::swap(upper, lower);
    return;
  }
  const int upper_length = upper.Length();
  const int lower_length = lower.Length();
  // The free space behind the upper text holds the lower one during the exchange, so the swap
  // needs that much room. With "AB" at 10 and "XYZ" at 12, "AB" is parked at 15, "XYZ" goes to 10
  // and "AB" to 13.
  const int scratch = upper.start + upper_length;
  if (scratch + lower_length > ValueStack::kTextAreaSize) ValueStack::Fail("SwapTop");
  char* area = stack_.Area().data();
  std::memmove(area + scratch, area + lower.start, static_cast<size_t>(lower_length));
  std::memmove(area + lower.start, area + upper.start, static_cast<size_t>(upper_length));
  std::memmove(area + lower.start + upper_length, area + scratch,
               static_cast<size_t>(lower_length));
  lower.word = static_cast<int16_t>(upper_length);
  upper.start = static_cast<uint16_t>(lower.start + upper_length);
  upper.word = static_cast<int16_t>(lower_length);
}

// Drops the level below the top and keeps the top, which ends up one level lower.
void TextBuilder::Nip() {
  const int top = stack_.Top();
  if (top < 2) ValueStack::Fail("Nip");
  const ValueLevel& upper = stack_.Level(top);
  ValueLevel& lower = stack_.Level(top - 1);
  if (upper.IsText()) {
    // The text moves down to where a Text at the lower level belongs, so no gap is left.
    const int dest = stack_.RoomFor(top - 1);
    // A copy, because the lower level takes over its type and length and then gets a start of its
    // own.
    const ValueLevel moved = TopTextLevel("Nip");
    char* area = stack_.Area().data();
    std::memmove(area + dest, area + moved.start, static_cast<size_t>(moved.Length()));
    lower = moved;
    lower.start = static_cast<uint16_t>(dest);
  } else {
    // A value that is no Text owns no bytes in the area, so copying the level is enough.
    lower = upper;
  }
  stack_.Pop();
}

}  // namespace sheetrun::cells
