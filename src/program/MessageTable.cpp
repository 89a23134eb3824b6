/*
 * Looks up program texts by number and returns views, with no copying. The texts lie in one
 * character array, and a second array tells where each begins; PackedTexts::Text, defined here and
 * used by the error texts too, does the range check and the slicing. MessageTable answers number 0
 * from a string of its own and passes the other numbers on. The two arrays must change together: a
 * text's place in the first is its number, and its length moves all later entries in the second.
 */
#include "program/MessageTable.h"

#include <array>

#include "program/InternalError.h"

namespace sheetrun::program {

namespace {

// Each line is one text, its number in the comment; "\0" marks a reserved number. Text 0 is
// empty here: the build settings come from start-up. Text 5 is the notice on the start screen's
// last line.
constexpr char kMessageBytes[] =
    /*   0 */
    ""
    /*   1 */
    "Internal Error -- Stack Level"
    /*   2 */
    "Enter address to go to"
    /*   3 */
    "Invalid cell or range address"
    /*   4 */
    "Invalid Screen Coordinates"
    /*   5 */
    "sheetrun run time"
    /*   6 */
    "Select the macro to run"
    /*   7 */
    "Help File Not Found"
    /*   8 */
    "Clear all input cells"
    /*   9 */
    "Type EXIT [Enter] to return to "
    /*  10 */
    "Error -- Unable to load file"
    /*  11 */
    "Select background color"
    /*  12 */
    "Select foreground (text) color"
    /*  13 */
    "Make it blink"
    /*  14 */
    "Selection not available for this display type"
    /*  15 */
    "Saving parameters"
    /*  16 */
    "Enter its directory, or Ctrl+Break to Exit"
    /*  17 */
    "Enter file name to Load"
    /*  18 */
    " Esc=Cancel "
    /*  19 */
    "Secured cell"
    /*  20 */
    "Enter file name to Save"
    /*  21 */
    "Protected cell"
    /*  22 */
    "FILE NOT SAVED! Save Error "
    /*  23 */
    "Column hidden"
    /*  24 */
    "Math Co-processor"
    /*  25 */
    "ISHID Error, column "
    /*  26 */
    "Enter file name to Get"
    /*  27 */
    "Enter file name to Erase"
    /*  28 */
    "Delete "
    /*  29 */
    "Internal error"
    /*  30 */
    "Changes not saved! End program anyway"
    /*  31 */
    "Quit"
    /*  32 */
    "Directory of files to List"
    /*  33 */
    "Enter extension of files to List"
    /*  34 */
    "Correct Syntax is"
    /*  35 */
    "ProgramName"
    /*  36 */
    "\0"
    /*  37 */
    "\0"
    /*  38 */
    "Enter Print File Name"
    /*  39 */
    "Press any key to continue..."
    /*  40 */
    "CAN'T DO IT!  ERROR "
    /*  41 */
    "Try output to the same file again"
    /*  42 */
    "Enter Print Range"
    /*  43 */
    "\0"
    /*  44 */
    "\0"
    /*  45 */
    "\0"
    /*  46 */
    "\0"
    /*  47 */
    "\0"
    /*  48 */
    "\0"
    /*  49 */
    "Linefeed after RETURN"
    /*  50 */
    "No (more) matching strings"
    /*  51 */
    "You have no reservation for this file"
    /*  52 */
    "Page Length"
    /*  53 */
    "Right Margin"
    /*  54 */
    "Lines Per Page"
    /*  55 */
    "Left Margin"
    /*  56 */
    "Extra Spaces Between Columns"
    /*  57 */
    "Double Space Output"
    /*  58 */
    "Setup string"
    /*  59 */
    "Range to search"
    /*  60 */
    "String to search for:"
    /*  61 */
    "Replacement string:"
    /*  62 */
    "Iteration limit"
    /*  63 */
    "Another user has reserved this file"
    /*  64 */
    "\0"
    /*  65 */
    "\0"
    /*  66 */
    "\0"
    /*  67 */
    "\0"
    /*  68 */
    "\0"
    /*  69 */
    "\0"
    /*  70 */
    "\0"
    /*  71 */
    "\0"
    /*  72 */
    "\0"
    /*  73 */
    "\0"
    /*  74 */
    "\0"
    /*  75 */
    "\0"
    /*  76 */
    "\0"
    /*  77 */
    "\0"
    /*  78 */
    "\0"
    /*  79 */
    "\0"
    /*  80 */
    "\0"
    /*  81 */
    "\0"
    /*  82 */
    "\0"
    /*  83 */
    "\0"
    /*  84 */
    "\0"
    /*  85 */
    "\0"
    /*  86 */
    "\0"
    /*  87 */
    "\0"
    /*  88 */
    "\0"
    /*  89 */
    "\0"
    /*  90 */
    "\0"
    /*  91 */
    "\0"
    /*  92 */
    "\0"
    /*  93 */
    "\0"
    /*  94 */
    "\0"
    /*  95 */
    "\0"
    /*  96 */
    "\0"
    /*  97 */
    "\0"
    /*  98 */
    "\0"
    /*  99 */
    "\0"
    /* 100 */
    "\0"
    /* 101 */
    "\0"
    /* 102 */
    "\0"
    /* 103 */
    "Circular Reference: "
    /* 104 */
    "Can't open "
    /* 105 */
    "Found Improper Version of "
    /* 106 */
    "Available Memory:"
    /* 107 */
    "   Conventional.... "
    /* 108 */
    "   Expanded........ "
    /* 109 */
    "Not currently implemented."
    /* 110 */
    "   Virtual......... "
    /* 111 */
    "Recalculation:"
    /* 112 */
    "   Method.......... "
    /* 113 */
    "   Order........... "
    /* 114 */
    "You have a reservation for this file"
    /* 115 */
    "   Iterations...... "
    /* 116 */
    "Automatic"
    /* 117 */
    "Manual"
    /* 118 */
    "(None)"
    /* 119 */
    "Can't evaluate @ function in expression -- zero will be used"
    /* 120 */
    "Unbalanced parentheses -- zero will be used"
    /* 121 */
    "Division by zero "
    /* 122 */
    "Can't evaluate "
    /* 123 */
    " Loading. Please Wait... "
    /* 124 */
    "Enter Data File Name"
    /* 125 */
    "On"
    /* 126 */
    "Off"
    /* 127 */
    "  Try Again"
    /* 128 */
    " Bytes "
    /* 129 */
    " Bottom "
    /* 130 */
    " Y to Confirm"
    /* 131 */
    "Global:"
    /* 132 */
    "   Label Prefix.... "
    /* 133 */
    "   Column Width.... "
    /* 134 */
    "   Zero Suppression "
    /* 135 */
    "   Protection...... "
    /* 136 */
    " zero will be used"
    /* 137 */
    " of "
    /* 138 */
    "Yes"
    /* 139 */
    "(LOV) "
    /* 140 */
    "(L) "
    /* 141 */
    "(VOV) "
    /* 142 */
    "(V) "
    /* 143 */
    "File is read-only. Load it without a reservation"
    /* 144 */
    "FILE LOADING ERROR -- "
    /* 145 */
    " -- PROGRAM ENDING"
    /* 146 */
    "Enter label: "
    /* 147 */
    " (Y/N)? "
    /* 148 */
    "\0"
    /* 149 */
    "\0"
    /* 150 */
    "\0"
    /* 151 */
    "\0"
    /* 152 */
    "\0"
    /* 153 */
    "Unexpected error saving OVR data -- file probably corrupted."
    /* 154 */
    "DIF Files: Save file name"
    /* 155 */
    "DIF Files: Enter Range"
    /* 156 */
    "DIF Files: Save Order: R C or ENTER"
    /* 157 */
    "DIF Files: Load file name"
    /* 158 */
    "DIF Files: Load Order: R C or ENTER"
    /* 159 */
    "Invalid format line"
    /* 160 */
    "Format Error in Input DIF File"
    /* 161 */
    "[DataFileName]"
    /* 162 */
    "Enter X range"
    /* 163 */
    "Enter Y range"
    /* 164 */
    "Enter output range"
    /* 165 */
    "\0"
    /* 166 */
    "\0"
    /* 167 */
    "\0"
    /* 168 */
    "\0"
    /* 169 */
    "Invalid Setting"
    /* 170 */
    "Number of decimal places"
    /* 171 */
    "Invalid serial port speed"
    /* 172 */
    "Imaginary results of calculation"
    /* 173 */
    "Enter column width (0-240)"
    /* 174 */
    "\0"
    /* 175 */
    "\0"
    /* 176 */
    "\0"
    /* 177 */
    "\0"
    /* 178 */
    "Enter Range to Xtract"
    /* 179 */
    "Unavailable serial port"
    /* 180 */
    "Directory "
    /* 181 */
    "Directory of files "
    /* 182 */
    "\0"
    /* 183 */
    " does not exist"
    /* 184 */
    "Maximum of 10 Data Tables"
    /* 185 */
    "Enter Range for the Table"
    /* 186 */
    "Table is not large enough"
    /* 187 */
    "\0"
    /* 188 */
    "Cell Pointer is not in a Data Table"
    /* 189 */
    "Table substitution cell Invalid "
    /* 190 */
    "Enter Data Fill Range"
    /* 191 */
    "Enter Start Value"
    /* 192 */
    "Enter Step Value"
    /* 193 */
    "Enter Stop Value"
    /* 194 */
    "Enter Data Sort Range"
    /* 195 */
    "Locate Primary Key Column, Press Enter"
    /* 196 */
    "Locate Secondary Key Column, Press Enter"
    /* 197 */
    "Key Column not within Sort Range"
    /* 198 */
    "Sort Range contains Fixed Label cells"
    /* 199 */
    "Sort records have different cell types"
    /* 200 */
    "Enter file name to Import"
    /* 201 */
    "Enter Range"
    /* 202 */
    "Enter Range Name"
    /* 203 */
    "Enter Range Name to Delete"
    /* 204 */
    "Range Name does not exist"
    /* 205 */
    "\0"
    /* 206 */
    "LPT"
    /* 207 */
    "COM"
    /* 208 */
    "No Input Cells in Input Range"
    /* 209 */
    "No Range Names are defined"
    /* 210 */
    "Data Files directory of "
    /* 211 */
    "\0"
    /* 212 */
    "Enter Global column width (1-240)"
    /* 213 */
    "Enter Header Line"
    /* 214 */
    "Enter Footer Line"
    /* 215 */
    "Top Margin"
    /* 216 */
    "Bottom Margin"
    /* 217 */
    "Enter Border Range"
    /* 218 */
    "Wait for Paper Load at New Page"
    /* 219 */
    "Default "
    /* 220 */
    "No Print Range specified"
    /* 221 */
    "Parse input range must start with format line"
    /* 222 */
    "Enter FROM range"
    /* 223 */
    "Enter TO Range"
    /* 224 */
    "Sound bell when an error occurs"
    /* 225 */
    "Use PgDn, Arrows, or Escape"
    /* 226 */
    ",ASC,LF"
    /* 227 */
    "Invalid Criteria Range"
    /* 228 */
    "Invalid Data Base Range"
    /* 229 */
    "No drill down cells in area"
    /* 230 */
    "Enter Input Range"
    /* 231 */
    "Enter Criterion Range"
    /* 232 */
    "Enter Output Range"
    /* 233 */
    "Press ENTER When Paper is Loaded"
    /* 234 */
    "Invalid Output Range"
    /* 235 */
    "Enter Values Range"
    /* 236 */
    "Enter Bin Range"
    /* 237 */
    "Cannot hide all columns"
    /* 238 */
    "Select columns to hide"
    /* 239 */
    "Select columns to display"
    /* 240 */
    "Edit Currency Indicator"
    /* 241 */
    "Enter Name of Program to Retrieve"
    /* 242 */
    "Transpose ranges may NOT overlap"
    /* 243 */
    "Edit default directory"
    /* 244 */
    "Edit contents:"
    /* 245 */
    "Range not found"
    /* 246 */
    "Enter range for column-width change"
    /* 247 */
    "Range to Combine in"
    /* 248 */
    "Use arrow keys or first letters to move selection, Press Enter to select"
    /* 249 */
    "Legend Range"
    /* 250 */
    "Enter Range to Protect"
    /* 251 */
    "Enter Range to Unprotect"
    /* 252 */
    "Macro Stack Overflow"
    /* 253 */
    "Descending or Ascending (D or A)?"
    /* 254 */
    "Hidden columns not allowed in title region"
    /* 255 */
    "Target cell is of wrong type: "
    /* 256 */
    "Unsupported macro command: "
    /* 257 */
    "Enter Input Cell 1"
    /* 258 */
    "Enter Input Cell 2"
    /* 259 */
    "Enter X axis range"
    /* 260 */
    "Edit Legend "
    /* 261 */
    "Out of memory. Press [Enter] and save your data"
    /* 262 */
    "Graph Name to Delete"
    /* 263 */
    "Graph Name to Create"
    /* 264 */
    "Graph Name to Use"
    /* 265 */
    "Display the Scale Indicator"
    /* 266 */
    "Enter Lower Limit"
    /* 267 */
    "Enter Upper Limit"
    /* 268 */
    "Enter Skip Factor"
    /* 269 */
    "Edit Title "
    /* 270 */
    "Graph Group Range"
    /* 271 */
    "Name of PIC file to Save (.PIC)"
    /* 272 */
    "Header setup string"
    /* 273 */
    "Footer setup string"
    /* 274 */
    "All columns are hidden"
    /* 275 */
    "Data-Label Group Range"
    /* 276 */
    "Report Body setup string"
    /* 277 */
    "(F) "
    /* 278 */
    "Error in macro command: "
    /* 279 */
    "Setup string to begin Bold printing"
    /* 280 */
    "Setup string to stop Bold printing"
    /* 281 */
    "Range to Insert"
    /* 282 */
    "Range to Delete"
    /* 283 */
    "May Insert/Delete only below row "
    /* 284 */
    "Enter Input Range"
    /* 285 */
    "Enter Output Range"
    /* 286 */
    "Cannot make room for format string"
    /* 287 */
    "Enter file name to Xtract"
    /* 288 */
    "Enter file name to Combine"
    /* 289 */
    "Maximum 32000 Rows"
    /* 290 */
    "Top and Bottom Margins too big to allow a data line on the page"
    /* 291 */
    "Enter first data range"
    /* 292 */
    "Enter second data range"
    /* 293 */
    "Enter third data range"
    /* 294 */
    "Enter fourth data range"
    /* 295 */
    "Enter fifth data range"
    /* 296 */
    "Enter sixth data range"
    /* 297 */
    "Enter label range for A range data"
    /* 298 */
    "Enter label range for B range data"
    /* 299 */
    "Enter label range for C range data"
    /* 300 */
    "Enter label range for D range data"
    /* 301 */
    "Enter label range for E range data"
    /* 302 */
    "Enter label range for F range data"
    /* 303 */
    "Enter matrix 1"
    /* 304 */
    "Enter matrix 2"
    /* 305 */
    "Output matrix"
    /* 306 */
    "Matrix to invert"
    /* 307 */
    "Matrix not square"
    /* 308 */
    "Cannot invert matrix"
    /* 309 */
    "Too few observations for number of variables"
    /* 310 */
    "Matrices incompatible for multiply"
    /* 311 */
    "Invalid matrix"
    /* 312 */
    "Invalid X range"
    /* 313 */
    "Invalid Y range"
    /* 314 */
    "Regression Output:"
    /* 315 */
    "Constant"
    /* 316 */
    "Std Err of Y Est"
    /* 317 */
    "R Squared"
    /* 318 */
    "No. of Observations"
    /* 319 */
    "Degrees of Freedom"
    /* 320 */
    "X Coefficient(s)"
    /* 321 */
    "Std Err of Coef."
    /* 322 */
    "\0"
    /* 323 */
    "\0"
    /* 324 */
    "\0"
    /* 325 */
    "\0"
    /* 326 */
    "\0"
    /* 327 */
    "\0"
    /* 328 */
    "\0"
    /* 329 */
    "\0"
    /* 330 */
    "\0"
    /* 331 */
    "\0"
    /* 332 */
    "\0"
    /* 333 */
    "\0"
    /* 334 */
    "\0"
    /* 335 */
    "\0"
    /* 336 */
    "\0"
    /* 337 */
    "\0"
    /* 338 */
    "\0"
    /* 339 */
    "\0"
    /* 340 */
    "\0"
    /* 341 */
    "Border rows leave no line on the page for the print range"
    /* 342 */
    "Left Margin must be less than Right Margin"
    /* 343 */
    "\0"
    /* 344 */ "\0";
// Entry n is where text n starts and entry 345 is the end, so 345 texts need 346 entries. Text 0
// is empty, so entries 0 and 1 are both 0; text 1 has 29 bytes, so entry 2 is 29. Full rows hold
// sixteen entries: entry 230 is in row 14, column 6, counting from 0, and reads 3513. The next is
// 3530, after the 17 bytes of "Enter Input Range". A reserved number takes one byte, which is why
// entries 64 to 103 climb by one from 1193 to 1232.
constexpr std::array<uint16_t, 346> kMessageOffsets = {
    0,    0,    29,   51,   80,   106,  123,  146,  165,  186,  217,  245,  268,  298,  311,  356,
    373,  415,  438,  450,  462,  485,  499,  526,  539,  556,  576,  598,  622,  629,  643,  680,
    684,  710,  742,  759,  770,  771,  772,  793,  821,  841,  874,  891,  892,  893,  894,  895,
    896,  897,  918,  944,  981,  992,  1004, 1018, 1029, 1057, 1076, 1088, 1103, 1124, 1143, 1158,
    1193, 1194, 1195, 1196, 1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208,
    1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1219, 1220, 1221, 1222, 1223, 1224,
    1225, 1226, 1227, 1228, 1229, 1230, 1231, 1232, 1252, 1263, 1289, 1306, 1326, 1346, 1372, 1392,
    1406, 1426, 1446, 1482, 1502, 1511, 1517, 1523, 1583, 1626, 1643, 1658, 1683, 1703, 1705, 1708,
    1719, 1726, 1734, 1747, 1754, 1774, 1794, 1814, 1834, 1852, 1856, 1859, 1865, 1869, 1875, 1879,
    1927, 1949, 1967, 1980, 1988, 1989, 1990, 1991, 1992, 1993, 2053, 2078, 2100, 2135, 2160, 2195,
    2214, 2244, 2258, 2271, 2284, 2302, 2303, 2304, 2305, 2306, 2321, 2345, 2370, 2402, 2428, 2429,
    2430, 2431, 2432, 2453, 2476, 2486, 2505, 2506, 2521, 2546, 2571, 2596, 2597, 2632, 2664, 2685,
    2702, 2718, 2734, 2755, 2793, 2833, 2865, 2902, 2940, 2965, 2976, 2992, 3018, 3043, 3044, 3047,
    3050, 3079, 3105, 3129, 3130, 3163, 3180, 3197, 3207, 3220, 3238, 3269, 3277, 3301, 3346, 3362,
    3376, 3407, 3434, 3441, 3463, 3486, 3513, 3530, 3551, 3569, 3601, 3621, 3639, 3654, 3677, 3699,
    3724, 3747, 3780, 3812, 3834, 3848, 3863, 3898, 3917, 3989, 4001, 4023, 4047, 4067, 4100, 4142,
    4172, 4199, 4217, 4235, 4253, 4265, 4312, 4332, 4352, 4369, 4396, 4413, 4430, 4447, 4458, 4475,
    4506, 4525, 4544, 4566, 4588, 4612, 4616, 4640, 4675, 4709, 4724, 4739, 4772, 4789, 4807, 4841,
    4866, 4892, 4910, 4973, 4995, 5018, 5040, 5063, 5085, 5107, 5141, 5175, 5209, 5243, 5277, 5311,
    5325, 5339, 5352, 5368, 5385, 5405, 5449, 5483, 5497, 5512, 5527, 5545, 5553, 5569, 5578, 5597,
    5615, 5631, 5647, 5648, 5649, 5650, 5651, 5652, 5653, 5654, 5655, 5656, 5657, 5658, 5659, 5660,
    5661, 5662, 5663, 5664, 5665, 5666, 5723, 5765, 5766, 5767,
};
// Stops the build when the end entry and the byte count disagree; both are 5767. sizeof includes
// the NUL that closes the literal, which belongs to no text, so it is subtracted. The array size
// is written out, so an array declared longer than its list would end in 0 and fail here as well.
// Only the total is compared: two lengths changed by opposite amounts leave it equal, and then the
// entries in between have to be counted again by hand. kCount in the header is a separate number
// that has to stay one less than the array size.
static_assert(sizeof(kMessageBytes) - 1 == kMessageOffsets.back());

// Stands in front of the number in the text of an InternalError, so that a bad message number can
// be told from a bad error number, for which ErrorTextTable passes "ERRTEXTS".
constexpr const char* kSource = "MESSAGES";

}  // namespace

// Text n is the stretch between two neighbouring offsets, so nothing is scanned and a zero byte in
// the table ends nothing. Error text 40, for example, runs from 757 to 795 and has 38 bytes. The
// result is a view into the stored bytes, and no NUL is put after it: the next text starts right
// there, so code that needs a C string has to copy it by its size.
std::string_view PackedTexts::Text(int n, std::string_view source) const {
  // Count() is one less than the number of offsets, because the last is an end and starts no text.
  // With the 346 message offsets, numbers 0 to 344 pass; 345 is refused although offsets_[345]
  // exists, as its end would need offsets_[346]. Negative numbers have to be caught while n is
  // still an int, since the casts below would turn -1 into a huge index. A refused 345 gives the
  // text "Internal error: MESSAGES Text 345".
  if (n < 0 || n >= Count()) throw program::InternalError(source, "Text " + std::to_string(n));
  const auto from = offsets_[static_cast<size_t>(n)];
  // In range because the check leaves n at most Count() - 1, which makes n + 1 at most the last
  // index.
  const auto to = offsets_[static_cast<size_t>(n) + 1];
  // Offsets must not descend. Both are uint16_t and are promoted to int before the subtraction, so
  // a smaller end would give a negative number, which becomes a huge count, and substr would then
  // return everything up to the end of the bytes. Equal offsets are fine and give an empty view. A
  // reserved number gives a view of size 1 that holds a zero byte, so empty() is false for it.
  return bytes_.substr(from, to - from);
}

// The length is given because the bytes contain NULs: built from the pointer alone, the view would
// stop at offset 770, the reserved text 36, and the later texts would be out of reach. Both arrays
// have static storage, so texts_ can refer to them without owning them, and a copied table refers
// to the same bytes. build_settings_ starts empty.
MessageTable::MessageTable()
    : texts_(std::string_view(kMessageBytes, sizeof(kMessageBytes) - 1), kMessageOffsets) {}

// Delegates so that the arrays are bound in one place. A delegating constructor cannot initialize
// members itself, so the settings are assigned in the body, replacing the empty string.
MessageTable::MessageTable(std::string build_settings) : MessageTable() {
  build_settings_ = std::move(build_settings);
}

// The view for number 0 points into build_settings_, so it must not be kept past a call of
// SetBuildSettings or the life of this object; views for the other numbers point into static bytes
// and stay valid. A number outside 0 to 344 throws InternalError.
std::string_view MessageTable::Text(int msg_no) const {
  // Number 0 has to be caught first: the packed table does have an entry 0, but with no bytes, so
  // passing it on would give an empty text without an error. That entry stays in the table so that
  // the other numbers can index the offsets directly. Until settings are supplied, the answer here
  // is empty too.
  if (msg_no == kBuildSettings) return build_settings_;
  return texts_.Text(msg_no, kSource);
}

}  // namespace sheetrun::program
