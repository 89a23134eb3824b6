#pragma once
// The five label prefix characters and the codes 0..4 a cell keeps for them: ' left, " right,
// ^ centred, \ repeated, | not printed. Every layer that reads or writes labels numbers them so.
namespace sheetrun::cells {

// -1 for a character that is no label prefix.
inline int PrefixCode(char c) {
  switch (c) {
    case '\'':
      return 0;
    case '"':
      return 1;
    case '^':
      return 2;
    case '\\':
      return 3;
    case '|':
      return 4;
    default:
      return -1;
  }
}

// A code outside 0..4 reads as the left-aligned "'".
inline char PrefixChar(int code) {
  static constexpr char kChars[] = {'\'', '"', '^', '\\', '|'};
  return code >= 0 && code < 5 ? kChars[code] : '\'';
}

}  // namespace sheetrun::cells
