/*
 * Declares the functions that the command table points to, all with the one signature
 * CommandRoutine, so that a row can hold them as its routine or as its check before reading.
 * RunTableCommand calls a routine once the argument count fits the row and the arguments are read
 * by kind. The CommandResult returned then decides whether an error is shown, the macro moves to
 * the next cell, or nothing more happens. A routine that has shown its own message returns kDone,
 * so that no second one follows.
 */
#pragma once
// The routines of the macro commands, by group; CommandTable.cpp names each with its arguments.
#include "macro/CommandTable.h"

namespace sheetrun::macro::routines {

// Flow of control (FlowCommands.cpp).
CommandResult Branch(CommandContext& c);
CommandResult MacSub(CommandContext& c);
CommandResult Return(CommandContext& c);
CommandResult Quit(CommandContext& c);
CommandResult Restart(CommandContext& c);
// Its row has no kind letters, so the argument arrives as written and evaluating it is left to the
// routine.
CommandResult If(CommandContext& c);
CommandResult Dispatch(CommandContext& c);
CommandResult Define(CommandContext& c);
// All five arguments are read before it runs: a location, three numbers and another location.
CommandResult For(CommandContext& c);
CommandResult ForBreak(CommandContext& c);
CommandResult OnError(CommandContext& c);

// Talking to the user (UserCommands.cpp).
CommandResult Get(CommandContext& c);
CommandResult Look(CommandContext& c);
CommandResult GetLabel(CommandContext& c);
CommandResult GetNumber(CommandContext& c);
CommandResult MenuBranch(CommandContext& c);
CommandResult MenuCall(CommandContext& c);
CommandResult Wait(CommandContext& c);
CommandResult GetFile(CommandContext& c);
CommandResult BreakOff(CommandContext& c);
CommandResult BreakOn(CommandContext& c);
CommandResult EscapeOff(CommandContext& c);
CommandResult EscapeOn(CommandContext& c);
CommandResult SlashOff(CommandContext& c);
CommandResult SlashOn(CommandContext& c);
CommandResult Fon(CommandContext& c);
CommandResult Foff(CommandContext& c);
CommandResult Fdo(CommandContext& c);

// Cells (CellCommands.cpp).
CommandResult Let(CommandContext& c);
CommandResult Put(CommandContext& c);
CommandResult Blank(CommandContext& c);
CommandResult Contents(CommandContext& c);
CommandResult Recalc(CommandContext& c);
CommandResult RecalcCol(CommandContext& c);

// Text files (TextFileCommands.cpp).
CommandResult FileOpen(CommandContext& c);
CommandResult Open(CommandContext& c);
CommandResult Close(CommandContext& c);
// Not a command but the check that runs before Read and ReadLn, as FileOpen does for the other
// commands that need a file. Anything but kGoOn stops the command with its arguments unread.
CommandResult ReadableFile(CommandContext& c);
CommandResult Read(CommandContext& c);
CommandResult ReadLn(CommandContext& c);
CommandResult Write(CommandContext& c);
CommandResult WriteLn(CommandContext& c);
CommandResult SetPos(CommandContext& c);
CommandResult FileSize(CommandContext& c);
CommandResult GetPos(CommandContext& c);

// The screen (ScreenCommands.cpp).
CommandResult WindowsOff(CommandContext& c);
CommandResult WindowsOn(CommandContext& c);
CommandResult PanelOff(CommandContext& c);
CommandResult PanelOn(CommandContext& c);
CommandResult BordersOff(CommandContext& c);
CommandResult BordersOn(CommandContext& c);
CommandResult Indicate(CommandContext& c);
CommandResult SetTitle(CommandContext& c);
CommandResult SetBorder(CommandContext& c);
CommandResult SetBotLine(CommandContext& c);
CommandResult GraphOn(CommandContext& c);
CommandResult GraphOff(CommandContext& c);

// Settings and the system (SettingCommands.cpp).
CommandResult Restrict(CommandContext& c);
CommandResult Context(CommandContext& c);
// The argument is optional, and one that was not given leaves a zeroed range in the context, so
// Count() has to be asked before Range(0) is used.
CommandResult HelpTable(CommandContext& c);
CommandResult SaveOvrOff(CommandContext& c);
CommandResult SaveOvrOn(CommandContext& c);
CommandResult CompatibleOn(CommandContext& c);
CommandResult CompatibleOff(CommandContext& c);
CommandResult System(CommandContext& c);
CommandResult DrillDownTable(CommandContext& c);
CommandResult DrillDownOn(CommandContext& c);
CommandResult DrillDownControl(CommandContext& c);
CommandResult DrillDownOff(CommandContext& c);

}  // namespace sheetrun::macro::routines
