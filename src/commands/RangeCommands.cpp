/*
 * Runs the range commands for erasing, formats, label prefixes, tab stops, fills and overrides,
 * and the global format and label settings. A range command takes its choice from a menu where it
 * has one, gets a normalized range from PointRange, applies the change and redraws through Done.
 * The attribute commands differ mainly in the small functions they hand to EditAttributes, for
 * attribute words and for inline attributes. Results are 1 when a command ran, 0 when it was
 * escaped and -1 when its menu was broken off. Label, TabStops and Modify go back to their menu
 * when the range prompt is escaped.
 */
#include "commands/RangeCommands.h"

#include "cells/LabelPrefix.h"
#include "entry/ProtectionState.h"

namespace sheetrun::commands {

namespace cf = cells::cell_flags;

namespace {

constexpr uint16_t kPrefixBits = cf::kInlinePrefixMask;  // bits 4-6, in w0 and inline alike
constexpr uint16_t kTabStopWord = 0x0100;                // w0 bit 8
constexpr uint8_t kTabStopInline = 0x04;                 // inline bit 2
constexpr uint16_t kFillBits = 0x6000;                   // w0 bits 13-14

bool IsInline(uint16_t flags) {
  return cells::KindOf(flags) == cells::CellKind::kInlineText;
}

}  // namespace

bool RangeCommands::PointRange(cells::CellRange& range) {
  if (!screen_.point_range(kEnterRangeMsg, nullptr)) return false;
  range = cells::NormalizeRange(entry_.Cells().Store().CurrentRange());
  return true;
}

int16_t RangeCommands::Done() {
  edit_.Redraw();
  return 1;
}

// ---- Erase ----

int16_t RangeCommands::Erase() {
  cells::CellRange range;
  if (!PointRange(range)) return 0;
  const EraseResult result = eraser_.EraseRange(range);
  Done();
  // The message comes after the redraw, so that drawing the windows can't cover it.
  if (result.Refused()) screen_.messages.ShowMessageNo(result.refusal_msg);
  return 1;
}

// ---- Format ----

bool RangeCommands::FormatRange(const FormatChoice& choice, const cells::CellRange& range,
                                int& msg_no) {
  msg_no = 0;
  PrepareResult prepared;
  {
    // The inner block ends the time without protection before the attributes are edited.
    entry::ProtectionOff off(entry_.Protection());
    prepared = preparer_.PrepareRange(range, true);
  }
  if (prepared.failed) return false;
  // One refused cell is enough to withhold the format from the whole range, though cells already
  // prepared stay so.
  if (prepared.refused) {
    msg_no = entry::kMsgSecuredCell;
    return false;
  }
  // No inline function is set, since PrepareRange has just given the inline labels attribute
  // words.
  AttributeEdit edit;
  edit.words = [&choice](uint16_t, cells::AttributeWords& words) {
    ApplyFormatCode(choice, words, true);
    return true;
  };
  return EditAttributes(entry_.Cells(), range, edit);
}

int16_t RangeCommands::Format() {
  FormatChoice choice;
  switch (chooser_.ChooseFormat(choice)) {
    case Chosen::kEscaped:
      return 0;
    case Chosen::kBroken:
      return -1;
    case Chosen::kChosen:
      break;
  }
  cells::CellRange range;
  if (!PointRange(range)) return 0;
  int msg_no = 0;
  FormatRange(choice, range, msg_no);
  Done();
  if (msg_no != 0) screen_.messages.ShowMessageNo(msg_no);
  return 1;
}

int16_t RangeCommands::GlobalFormat() {
  screen::WorksheetWindow& window = windows_.Current();
  FormatChoice choice;
  switch (chooser_.ChooseFormat(choice)) {
    case Chosen::kEscaped:
      return 0;
    case Chosen::kBroken:
      return -1;
    case Chosen::kChosen:
      break;
  }
  // No cell is changed here: the global format lives in three words of the current window, edited
  // as a copy and written back.
  cells::AttributeWords words{window.global_flags, window.global_format_a, window.global_format_b};
  ApplyFormatCode(choice, words, false);
  window.global_flags = words.w0;
  window.global_format_a = words.w1;
  window.global_format_b = words.w2;
  return Done();
}

// ---- Label ----

bool RangeCommands::LabelRange(int prefix_code, const cells::CellRange& range) {
  // One value serves both functions below, as the prefix bits have the same place in w0 and in the
  // inline byte.
  const auto bits = static_cast<uint16_t>((prefix_code << cf::kPrefixShift) & kPrefixBits);
  AttributeEdit edit;
  edit.words = [bits](uint16_t flags, cells::AttributeWords& words) {
    // Cells that hold no text are passed over, so a range may mix labels and numbers.
    if (!cells::IsTextKind(flags)) return false;
    words.w0 = static_cast<uint16_t>((words.w0 & ~kPrefixBits) | bits);
    return true;
  };
  edit.inline_attributes = [bits](uint16_t, uint8_t& attributes) {
    attributes = static_cast<uint8_t>((attributes & ~kPrefixBits) | bits);
    return true;
  };
  return EditAttributes(entry_.Cells(), range, edit);
}

int16_t RangeCommands::Label() {
  for (;;) {
    const int code = screen_.menu(kLabelMenu);
    if (code <= 0) return static_cast<int16_t>(code < 0 ? -1 : 0);
    if (code > 3) continue;
    cells::CellRange range;
    if (!PointRange(range)) continue;
    // Menu items 1 to 3 stand for prefix codes 0 to 2.
    LabelRange(code - 1, range);
    return Done();
  }
}

int16_t RangeCommands::GlobalLabel() {
  const int code = screen_.menu(kLabelMenu);
  if (code <= 0) return static_cast<int16_t>(code < 0 ? -1 : 0);
  // An item above 3 sets nothing, yet the command still counts as run.
  if (code <= 3 && hooks_.set_default_label_prefix)
    hooks_.set_default_label_prefix(cells::PrefixChar(code - 1));
  return 1;
}

// ---- taB ----

bool RangeCommands::TabRange(bool set, const cells::CellRange& range) {
  AttributeEdit edit;
  edit.words = [set](uint16_t, cells::AttributeWords& words) {
    words.w0 = static_cast<uint16_t>(set ? (words.w0 | kTabStopWord) : (words.w0 & ~kTabStopWord));
    return true;
  };
  // The tab stop is bit 8 in the words but bit 2 in the inline byte, so each form needs its own
  // mask.
  edit.inline_attributes = [set](uint16_t, uint8_t& attributes) {
    attributes =
        static_cast<uint8_t>(set ? (attributes | kTabStopInline) : (attributes & ~kTabStopInline));
    return true;
  };
  return EditAttributes(entry_.Cells(), range, edit);
}

int16_t RangeCommands::TabStops() {
  for (;;) {
    const int code = screen_.menu(kTabMenu);
    if (code <= 0) return static_cast<int16_t>(code < 0 ? -1 : 0);
    if (code > 2) continue;
    // The worksheet may hold tab stops again: Tab searches for them.
    no_tab_stops_ = false;
    // The flag above is cleared before the prompt, so it stays cleared even when no range is
    // given.
    cells::CellRange range;
    if (!PointRange(range)) continue;
    TabRange(code == 1, range);
    return Done();
  }
}

// ---- Mod ----

bool RangeCommands::ModifyRange(uint16_t fill, const cells::CellRange& range) {
  AttributeEdit edit;
  edit.words = [fill](uint16_t flags, cells::AttributeWords& words) {
    // Formulas and inline labels keep what they have; only other cells take the fill bits.
    if ((flags & cf::kFormula) != 0 || IsInline(flags)) return false;
    words.w0 = static_cast<uint16_t>((words.w0 & ~kFillBits) | (fill & kFillBits));
    return true;
  };
  return EditAttributes(entry_.Cells(), range, edit);
}

int16_t RangeCommands::Modify() {
  // Indexed by the menu item less 1, and not in numeric order: item 3 gives 0x6000 and item 4
  // gives 0x4000.
  static constexpr uint16_t kFills[] = {0x0000, 0x2000, 0x6000, 0x4000};
  for (;;) {
    const int code = screen_.menu(kModifyMenu);
    if (code <= 0) return static_cast<int16_t>(code < 0 ? -1 : 0);
    if (code > 4) continue;
    cells::CellRange range;
    if (!PointRange(range)) continue;
    ModifyRange(kFills[code - 1], range);
    return Done();
  }
}

// ---- DeOvr ----

bool RangeCommands::RemoveOverridesIn(const cells::CellRange& given) {
  const cells::CellRange range = cells::NormalizeRange(given);
  entry::EntryCells& cells = entry_.Cells();
  // Without the recalc_automatic hook the run doesn't count as manual.
  const bool manual = hooks_.recalc_automatic && !hooks_.recalc_automatic();
  bool linked = false;
  for (int c = range.first_column; c <= range.last_column; ++c) {
    for (const entry::RecordSpan& span : cells.RecordsIn(c, range.first_row, range.last_row)) {
      if ((span.flags & cf::kOverride) == 0) continue;
      // A failure ends the walk, but a link target met before it is still reported.
      if (!cells.ChangeFlags(c, span.row, 0, cf::kOverride)) return linked;
      // In manual mode no automatic recalculation will follow, so the formula is worked out here
      // to replace the overriding value.
      if (manual && hooks_.calculate_formula) hooks_.calculate_formula(c, span.row);
      if (hooks_.is_link_target && hooks_.is_link_target(c, span.row)) linked = true;
    }
  }
  return linked;
}

int16_t RangeCommands::RemoveOverrides() {
  cells::CellRange range;
  if (!PointRange(range)) return 0;
  // When a link target lost its override, refresh_links takes the place of the change note and the
  // recalculation; without that hook the usual pair runs.
  if (RemoveOverridesIn(range) && hooks_.refresh_links) {
    hooks_.refresh_links();
  } else {
    edit_.NoteChanged();
    edit_.RecalcIfAutomatic();
  }
  return Done();
}

}  // namespace sheetrun::commands
