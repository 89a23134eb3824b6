/*
 * Builds the menu section of the program from a flat table of items. Each row names its menu, its
 * item code, the submenu it opens and its two texts. DefaultMenus groups the rows by menu number,
 * then lays the menus one after another in a single item list and records where each one starts.
 * Rows of one menu keep their order from the table, which is the order on the screen, while the
 * menus themselves may stand in the table in any order. The row data is constant, and each call
 * builds a new section from it.
 */
#include "maker/DefaultMenus.h"

#include <map>
#include <string_view>
#include <vector>

namespace sheetrun::maker {

namespace {

// One row of the table, in plain types that allow it to be constexpr. DefaultMenus converts a row
// into a start::MenuItem, narrowing the numbers on the way. The texts are views of string
// literals, so they stay valid for the whole run.
struct Entry {
  // Groups the rows. It must lie from 1 to kMenuCount, because the loop in DefaultMenus visits
  // only those numbers and a row outside them would be dropped without a message.
  int menu;
  // Tells the items of one menu apart and is independent of their place: the main menu shows Copy,
  // code 10, third, before File, code 3. The same code is used again in other menus, so it means
  // something only together with the menu number. To move an item on the screen, move its row and
  // leave its code alone.
  int code;
  int submenu;  // 0: runs a command; 255: not available in the delivered tree
  // What the user sees as the item's name. It is empty in the row marked 255, whose texts are not
  // used.
  std::string_view name;
  // In this table the number after the colon is the same as the row's submenu, as in {1, 1, 34,
  // "Worksheet", ":34"}. When a submenu is renumbered, change both. A row with a submenu may also
  // have an ordinary sentence here, as File Import does.
  std::string_view description;  // ":n" shows menu n's items
};

// In screen order within each menu.
constexpr Entry kEntries[] = {
    // 1: the main menu.
    {1, 1, 34, "Worksheet", ":34"},
    {1, 2, 28, "Range", ":28"},
    {1, 10, 0, "Copy", "Copy a cell or range of cells"},
    {1, 11, 0, "Move", "Move a cell or range of cells"},
    {1, 3, 5, "File", ":5"},
    {1, 4, 0, "Print", "Print a range to the printer or to a file"},
    {1, 12, 0, "Graph", "Create and view a graph"},
    {1, 5, 25, "Data", ":25"},
    {1, 9, 0, "Video", "Colours and screen settings"},
    {1, 8, 0, "System", "Leave the program temporarily to use DOS"},
    {1, 6, 0, "Quit", "End the program"},
    {1, 7, 255, "", ""},
    // 3: Worksheet Windows.
    {3, 1, 0, "Horizontal", "Split the screen horizontally at the cell pointer"},
    {3, 2, 0, "Vertical", "Split the screen vertically at the cell pointer"},
    {3, 3, 0, "Sync", "Scroll the two windows together"},
    {3, 4, 0, "Unsync", "Scroll the two windows independently"},
    {3, 5, 0, "Clear", "Return to one window"},
    // 4: Worksheet Global.
    {4, 1, 20, "Format", "Set the format of all cells that use the global format"},
    {4, 2, 0, "ColWidth", "Set the width of all columns without their own width"},
    {4, 3, 42, "Recalc", ":42"},
    {4, 4, 45, "Protect", ":45"},
    {4, 5, 44, "Default", ":44"},
    {4, 6, 43, "Zero", ":43"},
    {4, 7, 19, "Label", "Set the prefix of labels typed without one"},
    // 5: File.
    {5, 1, 0, "Get", "Retrieve a worksheet file"},
    {5, 2, 0, "Save", "Save the worksheet to a file"},
    {5, 3, 98, "Erase", ":98"},
    {5, 4, 27, "Import", "Read a text file into the worksheet"},
    {5, 5, 12, "#", "Save or load a DIF file"},
    {5, 6, 99, "List", "List the files of one kind"},
    {5, 7, 96, "Admin", "File reservations and link refresh"},
    {5, 8, 21, "Mode", ":21"},
    {5, 9, 53, "Comb", "Combine a file into the worksheet"},
    {5, 10, 52, "Xtract", "Save a range to a file"},
    {5, 11, 0, "Retr", "Run another program"},
    {5, 12, 0, "Dir", "Show or change the current directory"},
    // 6: Print destination.
    {6, 1, 0, "Printer", "Print to the printer"},
    {6, 2, 0, "File", "Print to a text file"},
    // 9, 10: Insert, Delete.
    {9, 1, 0, "Column", "Insert blank columns"},
    {9, 2, 0, "Row", "Insert blank rows"},
    {10, 1, 0, "Column", "Delete whole columns"},
    {10, 2, 0, "Row", "Delete whole rows"},
    // 12: DIF files.
    {12, 1, 0, "Save", "Write a range as a DIF file"},
    {12, 2, 0, "Load", "Read a DIF file into the worksheet"},
    // 15: time formats.
    {15, 1, 0, "1 (HH:MM:SS AM/PM)", "Hours, minutes and seconds with AM or PM"},
    {15, 2, 0, "2 (HH:MM AM/PM)", "Hours and minutes with AM or PM"},
    {15, 3, 0, "3 (HH:MM:SS 24 hour)", "Hours, minutes and seconds on the 24-hour clock"},
    {15, 4, 0, "4 (HH:MM 24 hour)", "Hours and minutes on the 24-hour clock"},
    // 16: Range Mod.
    {16, 1, 0, "Fixed", "Make the cells constant cells"},
    {16, 2, 0, "Blank", "Input cells shown blank when empty"},
    {16, 3, 0, "Periods", "Input cells shown with periods when empty"},
    {16, 4, 0, "Underline", "Input cells shown underlined when empty"},
    // 18: Range taB.
    {18, 1, 0, "Yes", "Make the cells tab stops"},
    {18, 2, 0, "No", "Remove the tab stops"},
    // 19: label prefix.
    {19, 1, 0, "Left", "Align labels with the left edge of the cell"},
    {19, 2, 0, "Right", "Align labels with the right edge of the cell"},
    {19, 3, 0, "Center", "Center labels in the cell"},
    // 20: formats.
    {20, 15, 0, "Fixed", "Fixed number of decimal places (x.xx)"},
    {20, 17, 0, "Scientific", "Exponential notation (x.xxE+xx)"},
    {20, 13, 0, "Currency", "Currency symbol, thousands separators ($x,xxx.xx)"},
    {20, 9, 0, ",", "Thousands separators (x,xxx.xx)"},
    {20, 14, 0, "General", "Standard format (x.xx or x.xxE+xx)"},
    {20, 18, 0, "+/-", "Bar graph of plus and minus signs"},
    {20, 12, 0, "Percent", "Percent (x.xx%)"},
    {20, 19, 22, "Date", ":22"},
    {20, 2, 0, "Hide", "Hide the contents of the cells"},
    {20, 22, 93, "Other", ":93"},
    {20, 20, 0, "Reset", "Return to the global format"},
    // 21: File Mode.
    {21, 1, 0, "Input", "Save only the input cells"},
    {21, 2, 0, "Both", "Save the input cells and the formula results"},
    {21, 3, 0, "All", "Save every cell"},
    // 22: date formats.
    {22, 1, 0, "1 (DD-MMM-YY)", "Day, month and year"},
    {22, 2, 0, "2 (DD-MMM)", "Day and month"},
    {22, 3, 0, "3 (MMM-YY)", "Month and year"},
    {22, 4, 0, "4 (MM/DD/YY)", "Long international date"},
    {22, 5, 0, "5 (MM/DD)", "Short international date"},
    {22, 6, 15, "Time", ":15"},
    // 25: Data.
    {25, 1, 0, "Fill", "Fill a range with a sequence of numbers"},
    {25, 2, 0, "Sort", "Sort the rows of a range"},
    {25, 3, 23, "Table", "Substitute values in formulas"},
    {25, 4, 40, "Query", "Find and copy records that match criteria"},
    {25, 5, 0, "Distribution", "Count the values that fall into bins"},
    {25, 6, 24, "Parse", "Split long labels into cells"},
    {25, 7, 14, "Regression", "Linear regression of a set of values"},
    {25, 8, 95, "Matrix", "Invert or multiply matrices"},
    // 27: File Import.
    {27, 1, 0, "Text", "Each line becomes a label cell"},
    {27, 2, 0, "Numbers", "Each line as numbers and quoted Labels"},
    // 28: Range.
    {28, 1, 0, "Erase", "Erase the contents of a range"},
    {28, 2, 0, "Input", "Move only among the input cells of a range"},
    {28, 3, 0, "Name", "Create, delete or list range names"},
    {28, 4, 0, "Val", "Copy the values of a range, not its formulas"},
    {28, 5, 0, "Trans", "Copy a range with rows and columns exchanged"},
    {28, 6, 0, "Prot", "Protect a range"},
    {28, 7, 0, "Unprot", "Allow changes to a range"},
    {28, 8, 20, "Format", ":20"},
    {28, 9, 19, "Label", ":19"},
    {28, 10, 101, "Srch", "Search and replace in labels"},
    {28, 11, 0, "DeOvr", "Use formulas, not overrides, in this cell [range]"},
    {28, 12, 18, "taB", ":18"},
    {28, 13, 0, "Just", "Rearrange a column of labels to fit a width"},
    {28, 14, 16, "Mod", ":16"},
    // 34: Worksheet.
    {34, 1, 4, "Global", ":4"},
    {34, 2, 39, "Column", ":39"},
    {34, 3, 0, "Erase", "Clear all input cells"},
    {34, 4, 0, "Titles", "Keep rows or columns on the screen"},
    {34, 5, 3, "Windows", ":3"},
    {34, 6, 9, "Insert", ":9"},
    {34, 7, 10, "Delete", ":10"},
    {34, 8, 0, "Status", "Show the worksheet settings"},
    // 39: Worksheet Column.
    {39, 1, 0, "Set-Width", "Set the width of the current column"},
    {39, 2, 0, "Reset-Width", "Give the current column the global width"},
    {39, 3, 0, "Hide", "Hide columns"},
    {39, 4, 0, "Display", "Show hidden columns"},
    {39, 5, 105, "Column-Range", ":105"},
    // 42, 43, 44, 45, 46: Worksheet Global settings.
    {42, 1, 0, "Auto", "Recalculate after every change"},
    {42, 2, 0, "Manual", "Recalculate only when F9 is pressed"},
    {42, 3, 0, "Iteration", "Number of recalculation passes"},
    {43, 1, 0, "No", "Show zero values"},
    {43, 2, 0, "Yes", "Show zero values as blanks"},
    {43, 3, 0, "Label", "Show zero values as a label"},
    {44, 1, 0, "Printer", "Default print settings"},
    {44, 2, 0, "Directory", "Default directory"},
    {44, 3, 46, "Other", ":46"},
    {44, 4, 0, "Quit", "Return to READY mode"},
    {45, 1, 0, "Enable", "Turn protection on"},
    {45, 2, 0, "Disable", "Turn protection off"},
    {46, 1, 47, "International", ":47"},
    {46, 2, 0, "Beep", "Sound the bell when an error occurs"},
    // 47-51, 106: International.
    {47, 1, 48, "Punctuation", "Decimal point and thousands separator"},
    {47, 2, 51, "Currency", "Currency indicator and its place"},
    {47, 3, 49, "Date", ":49"},
    {47, 4, 50, "Time", ":50"},
    {47, 6, 106, "Negative", ":106"},
    {47, 5, 0, "Quit", "Return to the previous menu"},
    {48, 1, 0, "A (. ,)", "Point for decimals, comma for thousands"},
    {48, 2, 0, "B (, .)", "Comma for decimals, point for thousands"},
    {48, 3, 0, "C (. blank)", "Point for decimals, blank for thousands"},
    {48, 4, 0, "D (, blank)", "Comma for decimals, blank for thousands"},
    {49, 1, 0, "A (MM/DD/YY)", "Month, day, year"},
    {49, 2, 0, "B (DD/MM/YY)", "Day, month, year"},
    {49, 3, 0, "C (DD.MM.YY)", "Day, month, year with points"},
    {49, 4, 0, "D (YY-MM-DD)", "Year, month, day"},
    {50, 1, 0, "A (HH:MM:SS)", "Colons"},
    {50, 2, 0, "B (HH.MM.SS)", "Points"},
    {50, 3, 0, "C (HH,MM,SS)", "Commas"},
    {50, 4, 0, "D (HHhMMmSSs)", "The letters h, m and s"},
    {51, 1, 0, "Prefix", "The currency indicator before the number"},
    {51, 2, 0, "Suffix", "The currency indicator after the number"},
    {106, 1, 0, "Parentheses", "Negative numbers in parentheses"},
    {106, 2, 0, "Sign", "Negative numbers with a minus sign"},
    // 52, 53, 54: Xtract and Combine.
    {52, 1, 0, "Formulas", "Save the range with its formulas"},
    {52, 2, 0, "Values", "Save the range with values only"},
    {53, 1, 54, "Copy", "Copy the file's cells over the worksheet"},
    {53, 2, 54, "Add", "Add the file's values to the worksheet"},
    {53, 3, 54, "Sub", "Subtract the file's values from the worksheet"},
    {54, 1, 0, "Entire-File", "Combine the whole file"},
    {54, 2, 0, "Named-Range", "Combine one named range of the file"},
    // 93: other formats.
    {93, 5, 0, "Plus", "Show a plus sign before positive numbers"},
    {93, 6, 0, "Sign", "Negative numbers with a minus sign"},
    {93, 7, 0, "(", "Negative numbers in parentheses"},
    {93, 8, 0, "Accounting", "Negative numbers as credits"},
    {93, 10, 0, ".", "Always show the decimal point"},
    {93, 11, 0, "ZeroSuppress", "Show zero values as blanks"},
    {93, 21, 0, "Logical", "Show values as Yes or No"},
    {93, 31, 0, "Blank", "Blank zero values"},
    // 95: Data Matrix.
    {95, 1, 0, "Invert", "Invert a square matrix"},
    {95, 2, 0, "Multiply", "Multiply two matrices"},
    // 98, 99: file kinds.
    {98, 1, 0, "WK?", "Worksheet files"},
    {98, 2, 0, "PRN", "Print files"},
    {98, 3, 0, "PIC", "Graph files"},
    {98, 4, 0, "Other", "Every file"},
    {99, 1, 0, "WK?", "Worksheet files"},
    {99, 2, 0, "PRN", "Print files"},
    {99, 3, 0, "Graph", "Graph files"},
    {99, 4, 0, "Other", "Every file"},
    {99, 5, 0, "Linked", "Files linked to the worksheet"},
    // 100: Graph Group.
    {100, 1, 0, "Columnwise", "Each column is a data range"},
    {100, 2, 0, "Rowwise", "Each row is a data range"},
    // 101-104: Range Srch.
    {101, 1, 102, "Labels", ":102"},
    {102, 1, 0, "Find", "Find text in the labels of the range"},
    {102, 2, 0, "Replace", "Replace text in the labels of the range"},
    {103, 1, 0, "Next", "Find the next occurrence"},
    {103, 2, 0, "Quit", "Stop searching"},
    {104, 1, 0, "Replace", "Replace this occurrence"},
    {104, 2, 0, "All", "Replace every occurrence"},
    {104, 3, 0, "Next", "Go on to the next occurrence"},
    {104, 4, 0, "Quit", "Stop replacing"},
    // 105: Column-Range.
    {105, 1, 0, "Set-Width", "Set the width of a range of columns"},
    {105, 2, 0, "Reset-Width", "Give a range of columns the global width"},
};

// The highest menu number that gets a start, whether or not it has rows; the table itself goes up
// to 106. It must not be lower than the highest menu in the table. It also fixes the length of the
// start list, which is this count plus two.
constexpr int kMenuCount = 115;

}  // namespace

// Lays out the items so that menu k occupies the positions from start[k] up to, but not including,
// start[k + 1], counted from 1. The main menu has 12 rows, so start[1] is 1 and start[2] is 13.
// Menu 2 has no rows, so start[3] is 13 as well. Menu 3 has 5 rows, which puts start[4] at 18.
start::MenuSection DefaultMenus() {
  // The grouping is needed because the rows do not come in ascending menu order: menu 106 stands
  // before menu 52, for example. The pointers refer to the constant table, so they stay valid, and
  // no row is copied here.
  std::map<int, std::vector<const Entry*>> by_menu;
  // Appending in table order is what keeps the screen order within a menu. Sorting by code here
  // would rearrange the menus.
  for (const Entry& e : kEntries) by_menu[e.menu].push_back(&e);
  start::MenuSection m;
  // Two more places than there are menus: index 0, which the loop does not touch and which stays
  // 1, and the last index, which holds the end of the last menu.
  m.start.assign(kMenuCount + 2, 1);
  for (int k = 1; k <= kMenuCount; ++k) {
    // Must be taken before the menu's own items are added. The +1 makes the positions count from
    // 1, so a reader subtracts 1 to index items.
    m.start[k] = static_cast<uint16_t>(m.items.size() + 1);
    // For a menu without rows, operator[] inserts an empty vector. The inner loop then adds
    // nothing, and the next menu gets the same start.
    for (const Entry* e : by_menu[k]) {
      start::MenuItem item;
      // Codes and submenus are stored in one byte each, so values in the table must stay from 0 to
      // 255; a larger one would be cut to its low eight bits.
      item.item_code = static_cast<uint8_t>(e->code);
      item.submenu = static_cast<uint8_t>(e->submenu);
      // An unavailable item keeps the default text but is still added below. It therefore takes a
      // position in its menu and counts in the starts of the menus after it: row {1, 7, 255} is
      // the twelfth item of the main menu.
      if (e->submenu != start::MenuItem::kUnavailable) item.text = start::MenuItem::MakeText(e->name, e->description);
      m.items.push_back(std::move(item));
    }
  }
  // Closes the last menu, so that its length too is the difference between two neighbouring starts
  // and needs no special case.
  m.start[kMenuCount + 1] = static_cast<uint16_t>(m.items.size() + 1);
  return m;
}

}  // namespace sheetrun::maker
