#pragma once
// The text @functions on byte strings. Positions are 0-based; a result longer than 240
// characters is refused (false) except where a function cuts it. Results go into `out`, which
// callers reuse so that nothing is allocated once it has grown.
#include <string>
#include <string_view>

namespace sheetrun::formula {

inline constexpr size_t kMaxTextResult = 240;

char UpperChar(char c);
char LowerChar(char c);
bool IsLetter(char c);

void UpperText(std::string_view t, std::string& out);
void LowerText(std::string_view t, std::string& out);
void ProperText(std::string_view t, std::string& out);
void TrimText(std::string_view t, std::string& out);
void CleanText(std::string_view t, std::string& out);

bool MidText(std::string_view t, int start, int n, std::string& out);
// n already truncated toward zero; n larger than the text keeps all of it.
bool LeftText(std::string_view t, double n, std::string& out);
bool RightText(std::string_view t, double n, std::string& out);
bool ReplaceText(std::string_view t, int start, int n, std::string_view replacement,
                 std::string& out);
bool RepeatText(std::string_view t, int n, std::string& out);
// The position of search in t at or after start, or -1 for ERR.
int FindText(std::string_view search, std::string_view t, int start);

// Case-folded comparison of the letters a to z: <0, 0, >0; the shorter text is smaller when the
// common part is equal.
int CompareTexts(std::string_view a, std::string_view b);

}  // namespace sheetrun::formula
