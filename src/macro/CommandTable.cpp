/*
 * Carries out a macro command from its table row. RunTableCommand finds the row by command code,
 * splits the argument text and checks the count, runs the row's check if it has one, and has
 * CommandContext::Read store each argument in the slot of its index. Only then does the routine
 * run, taking its values from those slots. A step that fails passes its result to Finish, which
 * shows the message, and the later steps are skipped.
 */
#include "macro/CommandTable.h"

#include "macro/CommandRoutines.h"
#include "macro/MacroInterpreter.h"

namespace sheetrun::macro {

namespace {

using C = MacroCommand;
namespace r = routines;

// A row's position is its command code less kFirstCommandCode, so a new command goes in at the
// place of its code. Rows that end after the routine have a null check.
constexpr std::array<CommandRow, kAllCommandCount> kListed = {{
    {C::kBlank, 1, 1, "R", r::Blank},
    {C::kBordersOff, 0, 0, "", r::BordersOff},
    {C::kBordersOn, 0, 0, "", r::BordersOn},
    {C::kBranch, 1, 1, "R", r::Branch},
    {C::kBreakOff, 0, 0, "", r::BreakOff},
    {C::kBreakOn, 0, 0, "", r::BreakOn},
    {C::kClose, 0, 0, "", r::Close},
    {C::kContents, 2, 4, "LRNW", r::Contents},
    {C::kContext, 1, 1, "N", r::Context},
    {C::kDefine, 1, kMaxArguments, "", r::Define},
    {C::kDispatch, 1, 1, "L", r::Dispatch},
    {C::kEscapeOff, 0, 0, "", r::EscapeOff},
    {C::kEscapeOn, 0, 0, "", r::EscapeOn},
    {C::kFdo, 2, 2, "NR", r::Fdo},
    {C::kFileSize, 1, 1, "L", r::FileSize, r::FileOpen},
    {C::kFoff, 1, 1, "N", r::Foff},
    {C::kFon, 1, 1, "N", r::Fon},
    {C::kFor, 5, 5, "LNNNL", r::For},
    {C::kForBreak, 0, 0, "", r::ForBreak},
    {C::kGet, 1, 1, "L", r::Get},
    {C::kGetFile, 3, 3, "TTR", r::GetFile},
    {C::kGetLabel, 1, 2, "", r::GetLabel},
    {C::kGetNumber, 1, 2, "", r::GetNumber},
    {C::kGetPos, 1, 1, "L", r::GetPos, r::FileOpen},
    {C::kGraphOff, 0, 0, "", r::GraphOff},
    {C::kGraphOn, 0, 2, "", r::GraphOn},
    {C::kHelpTable, 0, 1, "R", r::HelpTable},
    {C::kIf, 1, 1, "", r::If},
    {C::kIndicate, 0, 1, "", r::Indicate},
    {C::kLet, 2, 2, "L", r::Let},
    {C::kLook, 1, 1, "L", r::Look},
    {C::kMacSub, 1, 1, "R", r::MacSub},
    {C::kMenuBranch, 1, 1, "L", r::MenuBranch},
    {C::kMenuCall, 1, 1, "L", r::MenuCall},
    {C::kOnError, 0, 2, "RR", r::OnError},
    {C::kOpen, 2, 2, "T", r::Open},
    {C::kPanelOff, 0, 1, "", r::PanelOff},
    {C::kPanelOn, 0, 0, "", r::PanelOn},
    {C::kPut, 4, 4, "LNN", r::Put},
    {C::kQuit, 0, 0, "", r::Quit},
    {C::kRead, 2, 2, "NL", r::Read, r::ReadableFile},
    {C::kReadLn, 1, 1, "L", r::ReadLn, r::ReadableFile},
    {C::kRecalc, 1, 3, "L", r::Recalc},
    {C::kRecalcCol, 1, 3, "L", r::RecalcCol},
    {C::kRestart, 0, 0, "", r::Restart},
    {C::kRestrict, 0, 1, "R", r::Restrict},
    {C::kReturn, 0, 0, "", r::Return},
    {C::kSaveOvrOff, 0, 0, "", r::SaveOvrOff},
    {C::kSaveOvrOn, 0, 0, "", r::SaveOvrOn},
    {C::kSetBorder, 1, 2, "N", r::SetBorder},
    // The status line's text is the whole argument text as written, separators and all.
    {C::kSetBotLine, 0, kMaxArguments, "", r::SetBotLine},
    {C::kSetPos, 1, 1, "N", r::SetPos, r::FileOpen},
    {C::kSetTitle, 1, 2, "N", r::SetTitle},
    {C::kSlashOff, 0, 0, "", r::SlashOff},
    {C::kSlashOn, 0, 0, "", r::SlashOn},
    {C::kSystem, 0, 1, "T", r::System},
    {C::kWait, 1, 1, "N", r::Wait},
    {C::kWindowsOff, 0, 0, "", r::WindowsOff},
    {C::kWindowsOn, 0, 0, "", r::WindowsOn},
    {C::kQsfCompatibleOff, 0, 0, "", r::CompatibleOff},
    {C::kQsfCompatibleOn, 0, 0, "", r::CompatibleOn},
    {C::kWrite, 0, 1, "T", r::Write, r::FileOpen},
    {C::kWriteLn, 0, 1, "T", r::WriteLn, r::FileOpen},
    {C::kDrillDownTable, 0, 1, "R", r::DrillDownTable},
    {C::kDrillDownOn, 0, 0, "", r::DrillDownOn},
    {C::kDrillDownControl, 0, 0, "", r::DrillDownControl},
    {C::kDrillDownOff, 0, 0, "", r::DrillDownOff},
}};

// Evaluated at compile time: a row missing, doubled or out of place makes its code differ from its
// position and stops the build.
constexpr bool InCodeOrder() {
  for (size_t i = 0; i < kListed.size(); ++i) {
    if (static_cast<size_t>(kListed[i].command) != kFirstCommandCode + i) return false;
    if (kListed[i].min_args > kListed[i].max_args) return false;
    // Fewer letters than arguments are allowed, as for {LET}, which has one letter for two
    // arguments; more are not.
    if (kListed[i].kinds.size() > kListed[i].max_args) return false;
  }
  return true;
}
static_assert(InCodeOrder(), "the command table is indexed by command code");

void Finish(MacroInterpreter& run, CommandResult result) {
  switch (result) {
    case CommandResult::kGoOn:
    // Both leave the macro's position alone: it either stands after the command already or was
    // moved by the routine.
    case CommandResult::kDone:
      return;
    case CommandResult::kNextCell:
      run.GoOnAtNextCell();
      return;
    case CommandResult::kFail:
      run.ShowCommandError(MacroInterpreter::kMsgCommandError);
      return;
    case CommandResult::kWrongTarget:
      run.ShowCommandError(MacroInterpreter::kMsgWrongTarget);
      return;
  }
}

}  // namespace

const std::array<CommandRow, kAllCommandCount>& CommandTable() {
  return kListed;
}

// There is no bounds check, so the code must be one of the table's. kFirstCommandCode + 2 gives
// row 2, kBordersOn.
const CommandRow& RowOf(MacroCommand command) {
  return kListed[static_cast<size_t>(command) - kFirstCommandCode];
}

// Each kind fills its own array at index i, and the other arrays keep zeros or empty strings
// there. A routine must therefore use the accessor that matches the letter in its row.
CommandResult CommandContext::Read(int i, char kind) {
  const MacroArgument& a = Arg(i);
  const auto at = static_cast<size_t>(i);
  switch (kind) {
    case 'L':
    case 'R':
      // Both letters are read in the same way; only the result of a failure differs, and with it
      // the message.
      if (run.ReadLocation(a.text, ranges_[at])) return CommandResult::kGoOn;
      return kind == 'L' ? CommandResult::kWrongTarget : CommandResult::kFail;
    case 'N':
      return run.EvaluateNumber(a.text, numbers_[at]) ? CommandResult::kGoOn : CommandResult::kFail;
    case 'T': {
      // The text as written is tried as a formula first, so that a quoted text is a string.
      entry::EntryValue value;
      // This kind cannot fail: a formula that gives a number, or does not evaluate, leaves the
      // argument's own text.
      texts_[at] = run.Evaluate(a.written, value) && value.IsText() ? value.text : a.text;
      return CommandResult::kGoOn;
    }
    default:
      return CommandResult::kGoOn;
  }
}

void RunTableCommand(MacroInterpreter& run, MacroCommand command, const BraceItem& item) {
  const CommandRow& row = RowOf(command);
  SplitArguments split = Split(item.argument_text, run.separator);
  const int count = static_cast<int>(split.arguments.size());
  // The count is tested before the row's check, so {WRITE} with two arguments is a command error
  // whether or not a file is open.
  if (split.too_many || count < row.min_args || count > row.max_args) {
    Finish(run, CommandResult::kFail);
    return;
  }
  // The move empties the argument list, which is why count was taken before it.
  CommandContext c(run, item.argument_text, std::move(split));
  if (row.before != nullptr) {
    const CommandResult before = row.before(c);
    if (before != CommandResult::kGoOn) {
      Finish(run, before);
      return;
    }
  }
  // With several bad arguments the last one decides the message: if both locations of {CONTENTS}
  // are bad, the second gives kFail and the first is never read.
  for (int i = count - 1; i >= 0; --i) {
    // For {LET} index 0 gives 'L', and index 1 lies past the single letter and gives 'W'.
    const char kind =
        static_cast<size_t>(i) < row.kinds.size() ? row.kinds[static_cast<size_t>(i)] : 'W';
    const CommandResult read = c.Read(i, kind);
    if (read != CommandResult::kGoOn) {
      Finish(run, read);
      return;
    }
  }
  Finish(run, row.run(c));
}

}  // namespace sheetrun::macro
