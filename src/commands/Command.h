#pragma once
// The commands that the command menu and the function keys of READY reach, by what they do. The
// menu walker maps a menu number and an item code to one of them (that mapping is fixed by the
// program file); which part of the program carries it out is the command registry's to say.
namespace sheetrun::commands {

// The commands of other parts, as the menu tree reaches them.
enum class Command {
  kPrint,
  kSystem,
  kVideo,
  kCopy,
  kMove,
  kGraph,      // the graph dialogue; GraphViewRequested then says whether to draw
  kDrawGraph,  // the current graph, until a key
  kClearInputCells,
  kTitles,
  kWindows,
  kInsert,
  kDelete,
  kStatus,
  kGlobalFormat,
  kGlobalColumnWidth,
  kIteration,
  kPrintDefaults,
  kDefaultDirectory,
  kOtherDefaults,
  kGlobalLabel,
  kColumnWidth,  // code 1 Set-Width, 2 Reset-Width, 5 Column-Range
  kRangeErase,
  kRangeInput,
  kProtectRange,    // points the range itself (MsgNo 250 "Enter Range to Protect")
  kUnprotectRange,  // MsgNo 251 "Enter Range to Unprotect"
  kRangeName,
  kRangeValues,
  kTranspose,
  kRangeFormat,
  kRangeLabel,
  kSearch,
  kRemoveOverrides,
  kTabStops,
  kJustify,
  kModify,
  kFill,
  kSort,
  kDataTable,
  kQuery,
  kDistribution,
  kParse,
  kRegression,
  kMatrix,
  kFileSave,
  kImport,
  kDif,
  kFileList,   // -1 back to READY, 0 back to the File menu
  kFileErase,  // 1 when the erase ran, -1 for Ctrl+Break, 0 back to the File menu
  kFileAdmin,
  kXtract,  // code 1 formulas, 2 values (menu 52)
  kDirectory,
  kRetrieveProgram,  // File Retr: above 0 when another program file is open for loading
  // The function keys of READY that run commands of other parts.
  kRepeatQuery,  // F7
  kRepeatTable,  // F8
  kRunMacro,     // Alt+F3
};

inline constexpr int kCommandCount = static_cast<int>(Command::kRunMacro) + 1;

}  // namespace sheetrun::commands
