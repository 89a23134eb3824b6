/*
 * Turns a stored text into one line of the given width. Lay resolves the text, puts the page
 * number and date in place of # and @, and then lets ArrangeParts set up to three parts left,
 * centred and right. The finished line is left on top of the text builder for the caller.
 */
#include "screen/PanelText.h"

#include <algorithm>

namespace sheetrun::screen {

namespace {
constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";

void AppendTwoDigits(std::string& out, int n) {
  out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}
}  // namespace

void ReplacePageAndDate(std::string& text, int page_number, const ClockSnapshot& today) {
  if (text.find_first_of("#@") == std::string::npos) return;
  std::string date;
  AppendTwoDigits(date, today.day);
  date += '-';
  // Without the clamp a month of 0 would ask for a position far past the end of kMonths and substr
  // would throw. Day 5 of month 3 in 1987 gives 05-Mar-87, while 2024 keeps its four digits.
  const int month = std::clamp<int>(today.month, 1, 12);
  date += kMonths.substr(static_cast<size_t>(month - 1) * 3, 3);
  date += '-';
  if (today.year >= 1900 && today.year <= 1999) {
    AppendTwoDigits(date, today.year % 100);
  } else {
    date += std::to_string(today.year);
  }
  const std::string page = std::to_string(page_number);
  std::string out;
  for (char c : text) {
    if (c == '#') {
      out += page;
    } else if (c == '@') {
      out += date;
    } else {
      out += c;
    }
  }
  text.swap(out);
}

// The string behind text must not be out itself, as out is overwritten while the parts are still
// being read.
void ArrangeParts(std::string_view text, int width, std::string& out) {
  std::array<std::string_view, 3> parts{};
  int count = 0;
  for (;;) {
    const size_t bar = text.find('|');
    // A third part keeps any further bars as text.
    if (bar == std::string_view::npos || count == 2) {
      parts[static_cast<size_t>(count++)] = text;
      break;
    }
    parts[static_cast<size_t>(count++)] = text.substr(0, bar);
    text.remove_prefix(bar + 1);
  }
  const auto length = [](std::string_view s) { return static_cast<int>(s.size()); };
  out.assign(parts[0]);
  if (count >= 2) {
    // With width 40, parts of 4 and 3 characters get 20 - 4 - 1 = 15 blanks between them.
    const int lead = width / 2 - length(parts[0]) - length(parts[1]) / 2;
    if (lead > 0) out.append(static_cast<size_t>(lead), ' ');
    out.append(parts[1]);
  }
  if (count == 3) {
    const int lead = width - length(out) - length(parts[2]);
    if (lead > 0) out.append(static_cast<size_t>(lead), ' ');
    out.append(parts[2]);
  }
  out.resize(static_cast<size_t>(std::max(width, 0)), ' ');
}

void PanelTextLayout::Lay(std::string_view stored, int width) {
  text_.PushText(stored);
  resolver_.ResolveCellText();
  work_.assign(text_.TopText());
  text_.Pop();
  if (work_.size() >= 2 && work_.front() == '"' && work_.back() == '"') {
    work_ = work_.substr(1, work_.size() - 2);
  }
  if (work_.find_first_of("#@") != std::string::npos) {
    services_.ReadClock();
    ReplacePageAndDate(work_, inputs_.PageNumber(), services_.clock_snapshot);
  }
  ArrangeParts(work_, width, line_);
  text_.PushText(line_);
}

}  // namespace sheetrun::screen
