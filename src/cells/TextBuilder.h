#pragma once
// The operations on temporary strings and on the values of the ValueStack. They work on the top
// level (the current temporary string) or the one or two below it. Every operation keeps the
// packing rule of the stack; anything that would pass level 50, pop below 0 or write past the
// end of the TextArea ends with the internal error instead of corrupting the area.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "cells/ValueStack.h"

namespace sheetrun::program {
class MessageTable;
class ErrorTextTable;
}  // namespace sheetrun::program

namespace sheetrun::cells {

class TextBuilder {
 public:
  // Formula text values are limited to this many characters; JoinTop cuts to it.
  static constexpr int kMaxFormulaText = 240;

  // Without tables of its own, AppendMessage and AppendErrorText read the built-in texts (with
  // empty build settings as text 0).
  explicit TextBuilder(ValueStack& stack) : stack_(stack) {}
  TextBuilder(ValueStack& stack, const program::MessageTable& messages,
              const program::ErrorTextTable& error_texts)
      : stack_(stack), messages_(&messages), error_texts_(&error_texts) {}

  ValueStack& Stack() { return stack_; }
  const ValueStack& Stack() const { return stack_; }
  std::string_view TopText() const { return stack_.TopText(); }

  // Creating a level.
  void PushEmptyText();
  void PushCString(const char* text);
  void PushText(std::string_view text);  // the same for a text with a known length
  void PushStringSlot(std::string_view slot);
  void PushCopy(int k);
  void Duplicate();
  void PushInteger(int16_t n);
  void PushLong(int32_t n);
  void PushReal(double x);
  void PushNumber(double x);
  void PushNA();
  void PushERR();
  void PushRange(const std::array<int16_t, 4>& range_words);
  void RestartAsText();

  // Appending to the top Text.
  void AppendChar(char c);
  void AppendFill(char c, int n);
  void AppendBlanks(int n) { AppendFill(' ', n); }
  void AppendBlank() { AppendChar(' '); }
  void AppendColonBlank();
  void AppendNuls(int n) { AppendFill('\0', n); }
  void AppendBytes(const void* p, int n);
  void AppendBytes(std::string_view bytes);
  void AppendCString(const char* text);
  void AppendInteger(int16_t n);
  void AppendLong(int32_t n);
  void AppendTwoDigits(int n);
  // Appends text n of the message table or of the error text table (a reserved number appends
  // its one zero byte).
  void AppendMessage(int msg_no);
  void AppendErrorText(int err_no);

  // Changing the top Text in place.
  void CutTo(int n);
  void SetLength(int n);
  void Mid(int from, int n);
  void RightPart(int n);
  void TrimLeft();
  void TrimRight();
  void Trim();
  void InsertBlanks(int pos, int n);
  void RemoveChar(char c);
  void UpperCase();
  void UpperFirst();
  void Unquote();
  // The removed character (0..255), or -1 when the text is empty.
  int TakeFirstChar();
  uint16_t TakeFirstWord();

  // Reading the top Text.
  int CharAt(int i) const;
  int FindChar(char c, int from) const;
  // Copies the top Text with a zero terminator; a buffer too small gets the leading part.
  void CopyOut(std::span<char> buffer) const;
  void PopToCString(std::span<char> buffer);

  // Combining levels.
  void JoinTop();
  void SplitAt(int pos);
  void SwapTop();
  void Nip();
  void Pop() { stack_.Pop(); }

 private:
  ValueLevel& TopTextLevel(std::string_view where);
  // The top Text's bytes, after checking that `extra` more bytes fit behind them.
  char* Grow(ValueLevel& top, int extra, std::string_view where);
  // Pushes an empty Text after checking that `size` bytes will fit behind its start.
  ValueLevel& PushTextLevel(int size, std::string_view where);
  void PushValue(ValueType type);

  ValueStack& stack_;
  const program::MessageTable* messages_ = nullptr;
  const program::ErrorTextTable* error_texts_ = nullptr;
};

}  // namespace sheetrun::cells
