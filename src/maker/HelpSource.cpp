/*
 * Converts help text to pages, pages to the bytes of a help file, and those bytes back to text.
 * ReadHelpSource fills HelpPages and checks the limits; WriteHelpFile lays the same pages out as
 * length-prefixed lines with an index behind them and checks nothing itself, so it relies on pages
 * that were read that way. ListHelpFile goes the other way through screen::HelpFile, and LineText
 * escapes what the reader would otherwise take for a statement. A change to the statement syntax
 * therefore has to be made in both the reader and LineText.
 */
#include "maker/HelpSource.h"

#include <memory>

#include "program/CodecMemoryFile.h"
#include "screen/HelpViewer.h"

namespace sheetrun::maker {

namespace {

constexpr int kMostPages = 0xFFFF;
constexpr size_t kLineWidth = screen::HelpViewer::kTextWidth;

bool Number(std::string_view text, int& value) {
  // Five digits at most keep the value at 99999 or less, so the sum below cannot overflow; the
  // callers check the real range.
  if (text.empty() || text.size() > 5) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

void PutU16(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint64_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i) & 0xFF));
}

// A help line as the text writes it back: statements and lines that look like them escaped.
std::string LineText(const screen::HelpLine& line) {
  // The reader drops one space after the colon, so the space written here keeps link text that
  // begins with a space unchanged.
  if (line.link != 0) return "link " + std::to_string(line.link) + ": " + line.text;
  const std::string_view t = Trim(line.text);
  // A blank line is written as a lone backslash, because the reader drops plain blank lines at the
  // end of a page but keeps an escaped one.
  const bool looks_like_statement = t.starts_with("page ") || t.starts_with("link ") ||
                                    t.starts_with("#") || line.text.starts_with("\\") || t.empty();
  return looks_like_statement ? "\\" + line.text : line.text;
}

}  // namespace

bool ReadHelpSource(std::string_view text, HelpPages& help, SourceError& error) {
  help.pages.clear();
  struct Link {
    int page;
    int line;
  };
  std::vector<Link> links;
  int line_no = 0;
  auto fail = [&](std::string message) {
    error = {line_no, std::move(message)};
    return false;
  };
  // Blank lines wait until a line of the same page follows them.
  int blank_lines = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_no;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view trimmed = Trim(raw);
    screen::HelpLine line;
    if (trimmed.starts_with("#") && !raw.starts_with("\\")) continue;
    if (!raw.starts_with("\\") && trimmed.starts_with("page ")) {
      int page = 0;
      if (!Number(Trim(trimmed.substr(5)), page) || page < 1 || page > kMostPages) {
        return fail("a page number from 1 to 65535 is expected");
      }
      // The size of the list is the number of the last page begun, so this refuses a repeated page
      // as well as an earlier one.
      if (page <= static_cast<int>(help.pages.size())) {
        return fail("page " + std::to_string(page) + " comes after page " +
                    std::to_string(help.pages.size()));
      }
      // Going from page 1 to page 4 adds pages 2 and 3 as empty pages.
      help.pages.resize(static_cast<size_t>(page));
      blank_lines = 0;
      continue;
    }
    if (!raw.starts_with("\\") && trimmed.empty()) {
      ++blank_lines;
      continue;
    }
    // Blank lines and comments were handled above, so they may stand before the first page.
    if (help.pages.empty()) return fail("help lines come after a \"page\" line");
    if (raw.starts_with("\\")) {
      line.text = std::string(raw.substr(1));
    } else if (trimmed.starts_with("link ")) {
      const size_t colon = trimmed.find(':');
      if (colon == std::string_view::npos ||
          !Number(Trim(trimmed.substr(5, colon - 5)), line.link) || line.link < 1) {
        return fail("\"link PAGE: text\" is expected");
      }
      std::string_view shown = trimmed.substr(colon + 1);
      if (shown.starts_with(" ")) shown.remove_prefix(1);
      line.text = std::string(shown);
      // A link may name a page further down, so its target is checked once the whole text is read;
      // the line number is kept for the message.
      links.push_back({line.link, line_no});
    } else {
      line.text = std::string(raw);
    }
    // In the file a zero byte separates a line's text from its link number, so text containing one
    // would read back as a link.
    if (line.text.find('\0') != std::string::npos) return fail("a help line has a zero byte");
    if (line.text.size() > kLineWidth) {
      return fail("a help line is longer than the " + std::to_string(kLineWidth) +
                  " characters the help box shows");
    }
    std::vector<screen::HelpLine>& page = help.pages.back();
    // The waiting blank lines now count towards the page's line limit, which is checked after they
    // are added.
    for (; blank_lines > 0; --blank_lines) page.push_back({});
    page.push_back(std::move(line));
    if (page.size() > screen::HelpFile::kPageLines) {
      return fail("page " + std::to_string(help.pages.size()) + " has more than " +
                  std::to_string(screen::HelpFile::kPageLines) + " lines");
    }
  }
  if (help.pages.empty()) {
    line_no = 0;
    return fail("the help text has no page");
  }
  for (const Link& link : links) {
    if (link.page > static_cast<int>(help.pages.size())) {
      line_no = link.line;
      return fail("page " + std::to_string(link.page) + " is not in the help text");
    }
  }
  return true;
}

std::vector<uint8_t> WriteHelpFile(const HelpPages& help) {
  const size_t count = help.pages.size();
  std::vector<uint8_t> body;
  std::vector<uint64_t> starts;
  for (const std::vector<screen::HelpLine>& page : help.pages) {
    // Positions in the file count from 1, hence the added one; the index position in the header is
    // counted the same way.
    starts.push_back(screen::HelpFile::kHeaderBytes + body.size() + 1);
    for (const screen::HelpLine& line : page) {
      std::string bytes = line.text;
      // A line "See" linking to page 12 becomes "See", a zero byte and "12", stored with the
      // length 6.
      if (line.link != 0) bytes += '\0' + std::to_string(line.link);
      PutU16(body, bytes.size());
      body.insert(body.end(), bytes.begin(), bytes.end());
    }
  }
  std::vector<uint8_t> out;
  PutU16(out, count);
  PutU32(out, screen::HelpFile::kHeaderBytes + body.size() + 1);
  out.insert(out.end(), body.begin(), body.end());
  // The index from the last page to the first.
  for (size_t p = count; p >= 1; --p) PutU32(out, starts[p - 1]);
  return out;
}

bool ListHelpFile(const std::vector<uint8_t>& bytes, std::string& text) {
  screen::HelpFile file;
  auto shared = std::make_shared<std::vector<uint8_t>>(bytes);
  if (file.Open(std::make_unique<program::CodecMemoryFile>(shared)) !=
      screen::HelpFile::Result::kLoaded) {
    return false;
  }
  text.clear();
  for (int p = 1; p <= file.PageCount(); ++p) {
    std::vector<screen::HelpLine> lines;
    const screen::HelpFile::Result r = file.LoadPage(p, lines);
    if (r == screen::HelpFile::Result::kDamaged) return false;
    // Empty pages need no line: the next page's number leaves them out.
    if (r == screen::HelpFile::Result::kEmpty && p != file.PageCount()) continue;
    if (!text.empty()) text += "\n";
    text += "page " + std::to_string(p) + "\n";
    for (const screen::HelpLine& line : lines) text += LineText(line) + "\n";
  }
  return true;
}

}  // namespace sheetrun::maker
