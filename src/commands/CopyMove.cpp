/*
 * Runs the dialogue around BlockCopy: two range prompts, the operation under the WAIT indicator,
 * then Finish. Finish puts the mode back, recalculates, redraws and only then shows a message, so
 * the user reads it over the updated worksheet.
 */
#include "commands/CopyMove.h"

#include "commands/RangeNames.h"

namespace sheetrun::commands {

using cells::CellRange;

// Shows at most one message; a block outside the worksheet comes before an overlap, and that
// before a refusal.
void CopyMove::ShowOutcome(const CopyOutcome& outcome, const CellRange& block) {
  if (outcome.outside) {
    screen_.ShowMessageText(screen_.MessageText(kInvalidMsg) + ": " + RangeNames::RangeText(block));
  } else if (outcome.overlap) {
    screen_.messages.ShowMessageNo(kOverlapMsg);
  } else if (outcome.refusal_msg != 0) {
    screen_.messages.ShowMessageNo(outcome.refusal_msg);
  }
}

void CopyMove::Finish(const CopyOutcome& outcome, const CellRange& block) {
  edit_.Wait(false);
  if (outcome.Changed()) {
    // Noted before the recalculation, which relies on the change state to know that everything
    // must be computed.
    edit_.NoteChanged();
    edit_.RecalcIfAutomatic();
  }
  edit_.Redraw();
  ShowOutcome(outcome, block);
}

int16_t CopyMove::Copy(bool transpose) {
  if (!screen_.point_range(kFromMsg, nullptr)) return 0;
  // Both prompts answer through the same range registers, so FROM must be copied out before TO is
  // asked.
  const CellRange from = cells::NormalizeRange(store_.CurrentRange());
  if (!screen_.point_range(kToMsg, nullptr)) return 0;
  const CellRange to = cells::NormalizeRange(store_.CurrentRange());
  edit_.Wait(true);
  Finish(copy_.CopyRange(from, to, transpose), BlockCopy::TargetBlock(from, to, transpose));
  return 1;
}

int16_t CopyMove::Move() {
  if (!screen_.point_range(kFromMsg, nullptr)) return 0;
  const CellRange from = cells::NormalizeRange(store_.CurrentRange());
  if (!screen_.point_range(kToMsg, nullptr)) return 0;
  const CellRange to = cells::NormalizeRange(store_.CurrentRange());
  edit_.Wait(true);
  Finish(copy_.MoveRange(from, to), BlockCopy::MoveBlock(from, to));
  return 1;
}

}  // namespace sheetrun::commands
