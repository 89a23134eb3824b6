/*
 * Holds the error texts back to back in one array, with a second array of offsets, and hands both
 * to a PackedTexts that does the lookup and the range check. An error number is the index into the
 * offsets, so a text cannot move without changing its number.
 */
#include "program/ErrorTextTable.h"

#include <array>
#include <cstdint>

namespace sheetrun::program {

namespace {

// Each line is one text, its number in the comment.
constexpr char kErrorTextBytes[] =
    /*   0 */
    "\0"
    /*   1 */
    "All VM buffers are locked"
    /*   2 */
    "All EMS buffers are locked"
    /*   3 */
    "All Ext buffers are locked"
    /*   4 */
    "Unexpected EMM error"
    /*   5 */
    "Out of memory"
    /*   6 */
    "Segment Table full"
    /*   7 */
    "Name Table corrupt"
    /*   8 */
    "Name Table full"
    /*   9 */
    "Attribute Table overflow"
    /*  10 */
    " -- Invalid Coordinate"
    /*  11 */
    "Unexpected file error"
    /*  12 */
    " -- "
    /*  13 */
    "File locked -- read access only"
    /*  14 */
    "DGROUP memory full"
    /*  15 */
    "File not found"
    /*  16 */
    "Bad file name"
    /*  17 */
    " Try again"
    /*  18 */
    "Error"
    /*  19 */
    "Unavailable"
    /*  20 */
    " or LINKed with NOCOM.OBJ"
    /*  21 */
    "Not enough buffers for virtual memory"
    /*  22 */
    "Disk full"
    /*  23 */
    "Input past end of file"
    /*  24 */
    "Permission denied"
    /*  25 */
    "Disk drive not ready"
    /*  26 */
    "Not a valid input file"
    /*  27 */
    "File already open"
    /*  28 */
    "File is read-only"
    /*  29 */
    "Printer error"
    /*  30 */
    "Disk error"
    /*  31 */
    "Disk is write-protected"
    /*  32 */
    "Unexpected error"
    /*  33 */
    "Can't open file"
    /*  34 */
    "File seek error"
    /*  35 */
    "File does not exist"
    /*  36 */
    "Directory does not exist"
    /*  37 */
    "You have no reservation for this file"
    /*  38 */
    "Backup unsuccessful. Save aborted."
    /*  39 */
    "Invalid character in file name"
    /*  40 */ "Compatibility mode does not match file";
// One start per text plus the end, 42 entries for 41 texts. Text 1 starts at 1, after the zero
// byte of text 0, and has 25 bytes, so text 2 starts at 26. Changing a text's length shifts every
// offset after it.
constexpr std::array<uint16_t, 42> kErrorTextOffsets = {
    0,   1,   26,  52,  78,  98,  111, 129, 147, 162, 186, 208, 229, 233,
    264, 282, 296, 309, 319, 324, 335, 360, 397, 406, 428, 445, 465, 487,
    504, 521, 534, 544, 567, 583, 598, 613, 632, 656, 693, 727, 757, 795,
};
// sizeof counts the literal's closing NUL, which belongs to no text, hence the - 1.
static_assert(sizeof(kErrorTextBytes) - 1 == kErrorTextOffsets.back());

}  // namespace

// The length is passed because text 0 is a zero byte, where a plain C string would end.
ErrorTextTable::ErrorTextTable()
    : texts_(std::string_view(kErrorTextBytes, sizeof(kErrorTextBytes) - 1), kErrorTextOffsets) {}

std::string_view ErrorTextTable::Text(int err_no) const {
  // Numbers such as -1 or 41 throw InternalError with this name as the source.
  return texts_.Text(err_no, "ERRTEXTS");
}

}  // namespace sheetrun::program
