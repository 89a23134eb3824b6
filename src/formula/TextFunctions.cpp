/*
 * Transforms byte strings, folding case by plain ASCII ranges so that other bytes pass unchanged.
 * The writers clear out first and then build it from t, so t must not view out's own storage.
 * Those returning bool answer false to bad arguments and leave out empty. FindText and
 * CompareTexts write nothing and answer through their return value.
 */
#include "formula/TextFunctions.h"

namespace sheetrun::formula {

char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
char LowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void UpperText(std::string_view t, std::string& out) {
  out.clear();
  for (char c : t) out.push_back(UpperChar(c));
}

void LowerText(std::string_view t, std::string& out) {
  out.clear();
  for (char c : t) out.push_back(LowerChar(c));
}

void ProperText(std::string_view t, std::string& out) {
  out.clear();
  bool in_word = false;
  for (char c : t) {
    if (IsLetter(c)) {
      out.push_back(in_word ? LowerChar(c) : UpperChar(c));
      in_word = true;
    } else {
      out.push_back(c);
      in_word = false;
    }
  }
}

// Drops the blanks at both ends and cuts inner runs to one by looking at the last character
// written: "  a   b " gives "a b". A tab is not a blank here.
void TrimText(std::string_view t, std::string& out) {
  out.clear();
  size_t a = 0, b = t.size();
  while (a < b && t[a] == ' ') ++a;
  while (b > a && t[b - 1] == ' ') --b;
  for (size_t i = a; i < b; ++i) {
    if (t[i] == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(t[i]);
  }
}

void CleanText(std::string_view t, std::string& out) {
  out.clear();
  for (char c : t)
    if (static_cast<unsigned char>(c) >= 32) out.push_back(c);
}

bool MidText(std::string_view t, int start, int n, std::string& out) {
  out.clear();
  if (start < 0 || n < 0) return false;
  if (n == 0 || static_cast<size_t>(start) >= t.size()) return true;
  out.assign(t.substr(static_cast<size_t>(start), static_cast<size_t>(n)));
  return true;
}

bool LeftText(std::string_view t, double n, std::string& out) {
  out.clear();
  // Written this way round so that NaN is refused along with negative counts; the size is then
  // compared as a double, because casting one beyond size_t's range is undefined.
  if (!(n >= 0)) return false;
  size_t k = n >= static_cast<double>(t.size()) ? t.size() : static_cast<size_t>(n);
  out.assign(t.substr(0, k));
  return true;
}

bool RightText(std::string_view t, double n, std::string& out) {
  out.clear();
  if (!(n >= 0)) return false;
  size_t k = n >= static_cast<double>(t.size()) ? t.size() : static_cast<size_t>(n);
  out.assign(t.substr(t.size() - k));
  return true;
}

bool ReplaceText(std::string_view t, int start, int n, std::string_view r, std::string& out) {
  out.clear();
  if (start < 0 || n < 0) return false;
  size_t s = static_cast<size_t>(start) > t.size() ? t.size() : static_cast<size_t>(start);
  size_t e = s + static_cast<size_t>(n) > t.size() ? t.size() : s + static_cast<size_t>(n);
  if (s + r.size() + (t.size() - e) > kMaxTextResult) return false;
  out.append(t.substr(0, s));
  out.append(r);
  out.append(t.substr(e));
  return true;
}

bool RepeatText(std::string_view t, int n, std::string& out) {
  out.clear();
  if (n < 0) return false;
  // Stops once the limit is reached, so a huge n costs little: 100 characters repeated 9 times
  // stop at 300 and are cut to 240.
  for (int i = 0; i < n && out.size() < kMaxTextResult && !t.empty(); ++i) out.append(t);
  if (out.size() > kMaxTextResult) out.resize(kMaxTextResult);
  return true;
}

int FindText(std::string_view search, std::string_view t, int start) {
  if (t.empty()) return -1;
  // Both sizes become int before subtracting, so a search longer than t gives a negative limit and
  // fails instead of wrapping round.
  if (start < 0 || start > static_cast<int>(t.size()) - static_cast<int>(search.size())) return -1;
  if (search.empty()) return start;
  size_t at = t.find(search, static_cast<size_t>(start));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int CompareTexts(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Unsigned bytes sort characters above 127 after ASCII whether or not char is signed.
    unsigned char x = static_cast<unsigned char>(UpperChar(a[i]));
    unsigned char y = static_cast<unsigned char>(UpperChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace sheetrun::formula
