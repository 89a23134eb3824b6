/*
 * Shows help pages in a box over the screen and runs its own key loop until Esc, break or a
 * damaged page ends it. ShowHelp saves the key settings and the cursor, GoTo loads, selects and
 * draws a page, and Leave puts the screen back. page_ is 0 while no page is shown; the drawing
 * methods need it set to a held page, so GoTo sets it before it calls them.
 */
#include "screen/HelpViewer.h"

#include "screen/ScreenWrite.h"

namespace sheetrun::screen {

bool HelpViewer::Open(std::unique_ptr<host::DosFile> file) {
  Close();
  if (file_.Open(std::move(file)) != HelpFile::Result::kLoaded) return false;
  const HelpFile::Result first = file_.LoadPage(1, first_page_);
  // An empty page 1 is accepted and shows as a blank box. From here on page 1 is held, so GoTo can
  // fall back to it without a read.
  if (first == HelpFile::Result::kDamaged) {
    Close();
    return false;
  }
  return true;
}

void HelpViewer::Close() {
  file_.Close();
  first_page_.clear();
  other_page_.clear();
  other_page_no_ = 0;
}

// Page 1 stays held, with one other page beside it. The pointer leads into the members, so what it
// shows changes when GoTo loads another page.
const std::vector<HelpLine>* HelpViewer::Held(int page) const {
  if (page == 1) return &first_page_;
  if (page == other_page_no_) return &other_page_;
  return nullptr;
}

HelpViewer::Turn HelpViewer::GoTo(int page) {
  // With a page on show a bad number beeps and the page stays, as for PgUp on page 1. When help is
  // just opening, page 1 is shown instead.
  if (page < 1 || page > file_.PageCount()) {
    if (page_ != 0) {
      bell_.ErrorBeep();
      return Turn::kRefused;
    }
    page = 1;
  }
  if (Held(page) == nullptr) {
    // Read aside, because the page on show may be other_page_ and must survive a refused turn.
    std::vector<HelpLine> lines;
    switch (file_.LoadPage(page, lines)) {
      case HelpFile::Result::kLoaded:
        other_page_ = std::move(lines);
        other_page_no_ = page;
        break;
      case HelpFile::Result::kDamaged:
        return Turn::kDamaged;
      case HelpFile::Result::kEmpty:
      case HelpFile::Result::kNoSuchPage:
        bell_.ErrorBeep();
        if (page_ != 0) return Turn::kRefused;
        page = 1;
        break;
    }
  }
  page_ = page;
  // NextLink searches the page in page_, so this follows the assignment; it gives -1 on a page
  // without links.
  selected_ = NextLink(-1, 1);
  DrawPage();
  return Turn::kShown;
}

uint8_t HelpViewer::LineAttribute(int index) const {
  const std::vector<HelpLine>& lines = *Held(page_);
  if (index == selected_) return video_.colours[kHelpPointer];
  const bool link =
      index < static_cast<int>(lines.size()) && lines[static_cast<size_t>(index)].link;
  return video_.colours[link ? kHelpBright : kHelpNormal];
}

void HelpViewer::DrawLine(int index, uint8_t attribute) {
  const std::vector<HelpLine>& lines = *Held(page_);
  std::string text =
      index < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(index)].text : "";
  // As a left-aligned label in a field of 64.
  text.resize(kTextWidth, ' ');
  WriteText(video_, text_, kBoxTop + 1 + index, kBoxLeft + 1, attribute, text);
}

void HelpViewer::DrawPage() {
  VideoState& s = video_.state;
  const uint8_t normal = video_.colours[kHelpNormal];
  if (!box_drawn_) {
    s.left = kBoxLeft;
    s.right = kBoxRight;
    s.top = kBoxTop;
    s.bottom = kBoxBottom;
    s.shadow_flag = 1;
    // Saved before the blanks overwrite the screen. Leave asks for a full redraw when this was
    // false.
    box_saved_ = video_.SaveRect();
    for (int row = kBoxTop + 1; row < kBoxBottom; ++row) {
      WriteBlanks(video_, text_, row, kBoxLeft + 1, normal, kBoxRight - kBoxLeft - 1);
    }
    s.left = kBoxLeft;
    s.right = kBoxRight;
    s.top = kBoxTop;
    s.bottom = kBoxBottom;
    s.run_length = kBoxRight - kBoxLeft + 1;
    s.attribute = normal;
    video_.DrawBox(BoxStyle::kDouble);
    video_.DrawShadow();
    box_drawn_ = true;
  }
  // All 18 rows are written, those past the last line as blanks, so a short page leaves nothing of
  // a longer one behind.
  for (int i = 0; i < HelpFile::kPageLines; ++i) DrawLine(i, LineAttribute(i));
}

int HelpViewer::NextLink(int index, int direction) const {
  const std::vector<HelpLine>& lines = *Held(page_ == 0 ? 1 : page_);
  for (int i = index + direction; i >= 0 && i < static_cast<int>(lines.size()); i += direction) {
    if (lines[static_cast<size_t>(i)].link != 0) return i;
  }
  return -1;
}

void HelpViewer::Select(int index) {
  if (index < 0) {
    bell_.ErrorBeep();
    return;
  }
  const int old = selected_;
  // Set before the old line is redrawn, since LineAttribute would otherwise give that line the
  // pointer colour again.
  selected_ = index;
  if (old >= 0) DrawLine(old, LineAttribute(old));
  DrawLine(selected_, LineAttribute(selected_));
}

void HelpViewer::Leave() {
  if (box_drawn_) video_.RestoreRect();
  // Worked out before the flags are cleared. If the first page was damaged no box was drawn, and
  // only the cell line is redrawn.
  const bool whole = box_drawn_ && !box_saved_;
  box_drawn_ = box_saved_ = false;
  page_ = 0;
  selected_ = -1;
  if (whole && hooks_.redraw) hooks_.redraw();
  if (hooks_.redraw_cell_line) hooks_.redraw_cell_line();
}

void HelpViewer::ShowHelp(int page) {
  if (!named_ || !file_.IsOpen()) {
    bell_.ErrorBeep();
    return;
  }
  // A nested call must not get further, or it would save the loop's own key settings as the ones
  // to restore.
  if (shown_) return;
  if (video_.graph_shown != 0 && hooks_.leave_graph) hooks_.leave_graph();
  shown_ = true;
  const int16_t escape_off = keys_.escape_off;
  const int16_t keyboard_only = keys_.keyboard_only;
  const bool cursor = video_.CursorShown();
  keys_.escape_off = 0;
  keys_.keyboard_only = 1;
  video_.HideCursor();

  bool damaged = GoTo(page) == Turn::kDamaged;
  while (!damaged) {
    const KeyCode code = keys_.GetKey();
    if (code == key::kEsc || code == key::kBreak) break;
    // Fetched anew for each key, as the last one may have turned the page.
    const std::vector<HelpLine>& lines = *Held(page_);
    Turn turn = Turn::kShown;
    if (code == key::kEnter) {
      if (selected_ >= 0) turn = GoTo(lines[static_cast<size_t>(selected_)].link);
    } else if (code == key::kPgUp) {
      turn = GoTo(page_ - 1);
    } else if (code == key::kPgDn) {
      turn = GoTo(page_ + 1);
    } else if (code == key::kHome) {
      Select(NextLink(-1, 1));
    } else if (code == key::kEnd) {
      Select(NextLink(static_cast<int>(lines.size()), -1));
    } else if (code == key::kUp) {
      // selected_ is -1 only on a page without links, where both arrows just beep.
      Select(selected_ < 0 ? -1 : NextLink(selected_, -1));
    } else if (code == key::kDown) {
      Select(selected_ < 0 ? -1 : NextLink(selected_, 1));
    } else {
      bell_.ErrorBeep();
    }
    damaged = turn == Turn::kDamaged;
  }
  // The break that left help was for help alone.
  services_.break_flag = 0;
  Leave();
  keys_.escape_off = escape_off;
  keys_.keyboard_only = keyboard_only;
  if (cursor) video_.ShowCursor();
  shown_ = false;
  // Done last, with screen, keys and cursor restored before the hook runs. After Close, ShowHelp
  // only beeps until a file is opened again.
  if (damaged) {
    Close();
    if (hooks_.damaged) hooks_.damaged();
  }
}

}  // namespace sheetrun::screen
