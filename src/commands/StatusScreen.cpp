/*
 * Gathers memory, recalculation and global settings into a list of text lines, paints them on a
 * cleared screen and waits for a key. FiguresOf turns the memory manager's raw counts into free
 * and total amounts, the form in which FigureText prints them. Lines only reads state, while Show
 * does the drawing and asks for a redraw at the end, since the page has wiped what was on the
 * screen.
 */
#include "commands/StatusScreen.h"

#include "host/DosPath.h"

namespace sheetrun::commands {

namespace st = program::state_offset;

namespace {

// Serves for both expanded-memory pages and the slots of the disk file.
constexpr uint64_t kPageBytes = 16384;
constexpr size_t kValueColumn = 20;  // the values follow the 20-character labels

namespace msg {
constexpr int kCoprocessor = 24;  // "Math Co-processor"
constexpr int kCircular = 103;    // "Circular Reference: "
constexpr int kAvailable = 106;   // "Available Memory:"
constexpr int kConventional = 107, kExpanded = 108, kVirtual = 110;
constexpr int kRecalculation = 111, kMethod = 112, kOrder = 113, kIterations = 115;
constexpr int kAutomatic = 116, kManual = 117, kNone = 118;
constexpr int kOn = 125, kOff = 126, kBytes = 128;
constexpr int kGlobal = 131, kLabelPrefix = 132, kColumnWidth = 133, kZero = 134, kProtection = 135;
constexpr int kOf = 137, kYes = 138;
}  // namespace msg

// The drive a swap file at this path lies on, or 0 for the current one.
int DriveOf(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' ? host::DosPath::DriveOfLetter(path[0]) : 0;
}

}  // namespace

MemoryFigures FiguresOf(const cells::VirtualMemory& memory, host::DosFileSystem& files) {
  MemoryFigures f;
  // Negative counts are raised to 0 before the cast; as unsigned numbers they would become
  // enormous.
  const auto held = static_cast<uint64_t>(std::max<int64_t>(memory.ConventionalHeldBytes(), 0));
  const auto left = static_cast<uint64_t>(std::max<int64_t>(memory.ConventionalFreeBytes(), 0));
  f.conventional = {held + left > 0, left, held + left};
  const auto usable = static_cast<uint64_t>(std::max(memory.UsableEmsPages(), 0));
  // Capped at the usable pages so that the subtraction below cannot wrap. With 10 usable pages and
  // 4 handed out, 6 * 16384 = 98304 bytes are free of 163840.
  const auto handed =
      std::min(usable, static_cast<uint64_t>(std::max(memory.EmsPagesHandedOut(), 0)));
  f.expanded = {usable > 0, (usable - handed) * kPageBytes, usable * kPageBytes};
  if (!memory.DiskUnusable()) {
    int drive = DriveOf(memory.DiskFilePath());
    // VmPath is consulted only when there is no file path at all. A file path without a drive
    // letter goes straight to the current drive.
    if (drive == 0 && memory.DiskFilePath().empty()) drive = DriveOf(memory.VmPath());
    if (drive == 0) drive = files.CurrentDrive();
    host::DiskSpace space;
    // If the free space cannot be read, the disk figure keeps its initial value.
    if (files.FreeSpace(drive, space) == host::DosError::kNone) {
      const uint64_t in_use =
          static_cast<uint64_t>(std::max(memory.DiskSlotsUsed(), 0)) * kPageBytes;
      // The slots in use have already been taken from the free space, so they are added back for
      // the total: 1000000 bytes free and 2 slots in use make 1032768.
      f.disk = {true, space.free_bytes, space.free_bytes + in_use};
    }
  }
  return f;
}

std::string StatusScreen::Message(int msg_no) {
  p_.text.PushEmptyText();
  p_.text.AppendMessage(msg_no);
  std::string text(p_.text.TopText());
  p_.text.Pop();
  return text;
}

std::string StatusScreen::FigureText(const MemoryFigure& figure) {
  // A total of 0 also reads as none, so a percentage is asked for only when there is something to
  // divide by.
  if (!figure.present || figure.total == 0) return Message(msg::kNone);
  return std::to_string(figure.free) + Message(msg::kOf) + std::to_string(figure.total) +
         Message(msg::kBytes) + "(" + std::to_string(figure.PercentFree()) + "%)";
}

std::vector<std::string> StatusScreen::Lines() {
  const MemoryFigures figures = p_.figures ? p_.figures() : MemoryFigures{};
  auto labelled = [](std::string label, const std::string& value) {
    // Pads short labels so the values line up; a longer label is not cut, and its value follows
    // directly.
    if (label.size() < kValueColumn) label.resize(kValueColumn, ' ');
    return label + value;
  };
  const std::string yes = Message(msg::kYes), none = Message(msg::kNone);
  const std::string on = Message(msg::kOn), off = Message(msg::kOff);
  // Shown as a character only from 1 to 255; any other value is shown as an apostrophe.
  const int prefix = p_.state.Word(st::kDefaultLabelPrefix);
  // A line's position in this list decides its screen row, and the empty strings are the spacer
  // rows. With iterations off the count is shown as 1, whatever number is set.
  return {
      Message(msg::kAvailable),
      Message(msg::kConventional) + FigureText(figures.conventional),
      Message(msg::kExpanded) + FigureText(figures.expanded),
      Message(msg::kVirtual) + FigureText(figures.disk),
      "",
      labelled(Message(msg::kCoprocessor), p_.services.CoprocessorPresent() ? yes : none),
      "",
      Message(msg::kRecalculation),
      Message(msg::kMethod) + Message(p_.recalc.RecalcMode() ? msg::kAutomatic : msg::kManual),
      Message(msg::kOrder) + p_.strings.Slot(program::StringSlots::kRecalcOrderText),
      Message(msg::kIterations) +
          std::to_string(p_.recalc.IterationsOn() ? p_.recalc.IterationCount() : 1),
      "",
      labelled(Message(msg::kCircular), p_.recalc.CircularFlag() ? yes : none),
      "",
      Message(msg::kGlobal),
      Message(msg::kLabelPrefix) +
          std::string(1, prefix > 0 && prefix < 256 ? static_cast<char>(prefix) : '\''),
      Message(msg::kColumnWidth) + std::to_string(p_.windows.Current().default_column_width),
      Message(msg::kZero) + (p_.format_settings.global_zero_suppress != 0 ? on : off),
      Message(msg::kProtection) + (p_.format_settings.global_protection != 0 ? on : off),
  };
}

int16_t StatusScreen::Show() {
  const std::vector<std::string> lines = Lines();
  screen::Video& video = p_.video;
  video.ClearScreen();
  for (size_t i = 0; i < lines.size(); ++i) {
    // Skipped without drawing, but i still advances, so the row stays blank and the lines below
    // keep their places.
    if (lines[i].empty()) continue;
    p_.text.PushText(lines[i]);
    // PutText takes no arguments: position and colour are passed through the video state, so they
    // are set for each line before the call.
    video.state.row = static_cast<int16_t>(i + 1);
    video.state.column = 1;
    video.state.attribute = video.colours[screen::kNormalText];
    video.PutText();
  }
  // Which key was pressed does not matter; the call only holds the page until the user has read
  // it.
  p_.keys.GetKey();
  if (p_.redraw) p_.redraw();
  return 1;
}

}  // namespace sheetrun::commands
