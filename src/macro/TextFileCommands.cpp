// The text file of the macros. A failed open, a read at the end of the file, a failed write and
// any of them without an open file say so only by going on in the same cell; success goes on at
// the next cell.
#include <cmath>

#include "macro/CommandRoutines.h"
#include "macro/MacroInterpreter.h"

namespace sheetrun::macro::routines {

namespace {

CommandResult StoreRead(CommandContext& c, bool ok, const std::string& text, int location) {
  if (!ok) return CommandResult::kGoOn;
  if (!c.run.StoreLabel(c.Cell(location), text)) return CommandResult::kDone;
  c.run.RequestRecalc();
  return CommandResult::kNextCell;
}

CommandResult StoreNumber(CommandContext& c, double value) {
  if (!c.run.StoreValue(c.Cell(0), entry::EntryValue::Number(value))) return CommandResult::kDone;
  c.run.RequestRecalc();
  return CommandResult::kNextCell;
}

}  // namespace

CommandResult FileOpen(CommandContext& c) {
  return c.run.file.IsOpen() ? CommandResult::kGoOn : CommandResult::kDone;
}

CommandResult ReadableFile(CommandContext& c) {
  return c.run.file.IsOpen() && !c.run.file.AtEnd() ? CommandResult::kGoOn : CommandResult::kDone;
}

CommandResult Open(CommandContext& c) {
  c.run.file.Close();
  const std::string& mode = c.Arg(1).text;
  if (mode.empty()) return CommandResult::kFail;
  const char m = mode.front();
  if (std::string_view("RWMArwma").find(m) == std::string_view::npos) return CommandResult::kFail;
  return c.run.file.Open(c.Text(0), m) ? CommandResult::kNextCell : CommandResult::kGoOn;
}

CommandResult Close(CommandContext& c) {
  c.run.file.Close();
  return CommandResult::kNextCell;
}

CommandResult Read(CommandContext& c) {
  const double n = c.Number(0);
  const int count = n >= 0 && n <= MacroFile::kMaxRead ? static_cast<int>(n) : MacroFile::kMaxRead;
  std::string text;
  const bool ok = c.run.file.Read(count, text);
  return StoreRead(c, ok, text, 1);
}

CommandResult ReadLn(CommandContext& c) {
  std::string text;
  const bool ok = c.run.file.ReadLine(text);
  return StoreRead(c, ok, text, 0);
}

CommandResult Write(CommandContext& c) {
  const std::string text = c.Count() > 0 ? c.Text(0) : std::string();
  return c.run.file.Write(text) ? CommandResult::kNextCell : CommandResult::kGoOn;
}

CommandResult WriteLn(CommandContext& c) {
  const std::string text = (c.Count() > 0 ? c.Text(0) : std::string()) + "\r\n";
  return c.run.file.Write(text) ? CommandResult::kNextCell : CommandResult::kGoOn;
}

CommandResult SetPos(CommandContext& c) {
  const double n = c.Number(0);
  if (std::isnan(n)) return CommandResult::kFail;
  // Beyond what a DOS file can hold the position goes no further than its largest offset.
  constexpr double kLargest = 4294967295.0;
  const int64_t offset = n <= 0          ? 0
                         : n >= kLargest ? static_cast<int64_t>(kLargest)
                                         : static_cast<int64_t>(n);
  return c.run.file.SetPosition(offset) ? CommandResult::kNextCell : CommandResult::kGoOn;
}

CommandResult FileSize(CommandContext& c) {
  return StoreNumber(c, static_cast<double>(c.run.file.Size()));
}

CommandResult GetPos(CommandContext& c) {
  return StoreNumber(c, static_cast<double>(c.run.file.Position()));
}

}  // namespace sheetrun::macro::routines
