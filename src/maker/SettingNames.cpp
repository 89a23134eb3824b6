/*
 * Ties the setting names an application source can use to the places where their values live in a
 * program. One constant table holds a row for each name, giving the block it belongs to (settings,
 * state or string slots), the form of its value and its position there, with a length, word
 * choices or limits where the form needs them. A caller looks up one name or walks the whole
 * table; both ways hand out the same rows, so a setting added to the table is at once known to
 * both. Nothing here changes after compilation, and no call has to come before another.
 */
#include "maker/SettingNames.h"

#include "print/PrintSettings.h"
#include "program/SettingsBlock.h"
#include "program/StateImage.h"

namespace sheetrun::maker {

namespace so = program::settings_offset;
namespace st = program::state_offset;
namespace pw = print::print_word;
using S = program::StringSlots;
using P = SettingPlace;
using F = SettingForm;

namespace {

// The choice lists pair a word written in the source with the number it stands for. They stand
// ahead of the table because its rows refer to them by name.
constexpr SettingChoice kInterface[] = {{"lines", 0}, {"boxes", -1}};
// The numbers are not positions in the list: "pause" is the second word but gives 2, and no word
// gives 1.
constexpr SettingChoice kStartMode[] = {{"normal", 0}, {"pause", 2}};
// The table puts this list on kSaveParametersOff, a word that is set to turn saving off. The sense
// is therefore reversed: "on" gives 0 and "off" gives -1.
constexpr SettingChoice kSaving[] = {{"on", 0}, {"off", -1}};
// The word is the macros' {QSFCOMPATIBLEON} (0, plain record files) and {QSFCOMPATIBLEOFF} (-1,
// packed files): compatible files are the plain ones, so yes is the word 0.
constexpr SettingChoice kCompatible[] = {{"yes", 0}, {"no", -1}};
// Automatic recalculation is the zero value, so a state word of 0 reads as "auto" and -1 as
// "manual".
constexpr SettingChoice kRecalc[] = {{"auto", 0}, {"manual", -1}};
// Three states, so this is a choice and not a flag: 0, 1 and 2. The text of the zero label is a
// setting of its own, "zero-label", kept in a string slot.
constexpr SettingChoice kZero[] = {{"no", 0}, {"yes", 1}, {"label", 2}};
// "all" is -1 and not 2, so the numbers don't follow the order of the words.
constexpr SettingChoice kSaveMode[] = {{"input", 0}, {"both", 1}, {"all", -1}};
// "unset" takes 0, which keeps it apart from an explicit "none" at 1; "even" then gives 2. Data
// bits and stop bits have no such list and are given as plain words.
constexpr SettingChoice kParity[] = {{"unset", 0}, {"none", 1},  {"even", 2},
                                     {"odd", 3},   {"space", 4}, {"mark", 5}};

// The place in a row decides how its fourth value is read: a position in the settings or state
// block, or a slot number for kString, as with "legend-c" at kFirstLegend + 2. The print_word
// positions share kState with the state_offset ones, so both must count from the same start. Text
// rows add a length and a character, such as 4 and a zero byte for "data-extension". The last two
// numbers are the limits: 0 to 240 for "print-left-margin", 1 to 100 for "print-page-length".
// Range rows give just the position of the first column.
constexpr SettingName kNames[] = {
    {"vga-display", P::kSettings, F::kFlag, so::kVgaDisplay},
    {"ega-display", P::kSettings, F::kFlag, so::kEgaDisplay},
    {"no-retrace-wait", P::kSettings, F::kFlag, so::kNoRetraceWait},
    {"mono-display", P::kSettings, F::kFlag, so::kMonoDisplay},
    {"hercules-display", P::kSettings, F::kFlag, so::kHerculesDisplay},
    {"black-and-white", P::kSettings, F::kFlag, so::kBlackAndWhite},
    {"work-area-width", P::kSettings, F::kWord, so::kWorkAreaWidth},
    {"work-area-height", P::kSettings, F::kWord, so::kWorkAreaHeight},
    {"screen-width", P::kSettings, F::kWord, so::kScreenWidth},
    {"last-screen-row", P::kSettings, F::kWord, so::kLastScreenRow},
    {"printer", P::kSettings, F::kText, so::kPrinterDevice, so::kPrinterDeviceLength, ' '},
    {"compatible-files", P::kSettings, F::kChoice, so::kCompatibleFiles, 0, 0, kCompatible},
    {"security", P::kSettings, F::kWord, so::kSecurityFlags},
    {"carried-text", P::kSettings, F::kText, so::kCarriedText, so::kCarriedTextLength, ' '},
    {"colours-black-and-white", P::kSettings, F::kColours, so::kBlackAndWhiteColours, 24},
    {"colours-colour", P::kSettings, F::kColours, so::kColourColours, 24},
    {"colours-mono", P::kSettings, F::kColours, so::kMonochromeColours, 24},
    {"start-mode", P::kSettings, F::kChoice, so::kStartMode, 0, 0, kStartMode},
    {"start-message-column", P::kSettings, F::kWord, so::kStartMessageColumn},
    {"start-message-row", P::kSettings, F::kWord, so::kStartMessageRow},
    {"interface", P::kSettings, F::kChoice, so::kInterfaceStyle, 0, 0, kInterface},
    {"break-off", P::kSettings, F::kFlag, so::kBreakOff},
    {"serial-parity", P::kSettings, F::kChoice, so::kSerialParity, 0, 0, kParity},
    {"serial-data-bits", P::kSettings, F::kWord, so::kSerialDataBits},
    {"serial-stop-bits", P::kSettings, F::kWord, so::kSerialStopBits},
    {"confirm-quit", P::kSettings, F::kFlag, so::kConfirmQuit},
    {"frame-hidden", P::kSettings, F::kFlag, so::kBordersHidden},
    {"save-parameters", P::kSettings, F::kChoice, so::kSaveParametersOff, 0, 0, kSaving},
    {"data-extension", P::kSettings, F::kText, so::kDataExtension, 4, '\0'},
    {"read-only-without-asking", P::kSettings, F::kFlag, so::kReadOnlyWithoutAsking},
    {"decimal-point", P::kSettings, F::kChar, so::kDecimalPointChar},
    {"thousands-separator", P::kSettings, F::kChar, so::kThousandsChar},
    {"currency-symbol", P::kSettings, F::kChar, so::kCurrencySymbol},
    {"currency-prefix", P::kSettings, F::kFlag, so::kCurrencyPrefix},
    {"negative-parentheses", P::kSettings, F::kWord, so::kNegativeParentheses},
    {"date-order", P::kSettings, F::kWord, so::kDateOrder},
    {"time-style", P::kSettings, F::kWord, so::kTimeStyle},
    {"zero-suppress", P::kSettings, F::kFlag, so::kGlobalZeroSuppress},
    {"in-cell-editing", P::kSettings, F::kFlag, so::kInCellEditing},
    {"worksheet-menu-items", P::kSettings, F::kWord, so::kWorksheetMenuItems},
    {"help-file", P::kSettings, F::kText, so::kHelpFileName, so::kHelpFileNameLength, '\0'},
    {"recalculation", P::kState, F::kChoice, st::kRecalcMode, 0, 0, kRecalc},
    {"recalculation-order", P::kState, F::kWord, st::kRecalcOrder},
    {"iterations", P::kState, F::kWord, st::kIterationCount},
    {"protection", P::kState, F::kFlag, st::kGlobalProtection},
    {"zero-display", P::kState, F::kChoice, st::kZeroDisplay, 0, 0, kZero},
    {"label-prefix", P::kState, F::kChar, st::kDefaultLabelPrefix},
    {"save-mode", P::kState, F::kChoice, st::kSaveMode, 0, 0, kSaveMode},
    {"slash-off", P::kState, F::kFlag, st::kSlashOff},
    {"escape-off", P::kState, F::kFlag, st::kEscapeOff},
    {"bell-off", P::kState, F::kFlag, st::kBellOff},
    {"global-format", P::kState, F::kWord, st::kGlobalFormat},
    {"global-width", P::kState, F::kWord, st::kGlobalColumnWidth},
    {"last-row", P::kState, F::kWord, st::kLastRow},
    {"last-column", P::kState, F::kWord, st::kLastColumn},
    {"title-first", P::kString, F::kString, S::kFirstTitle},
    {"title-second", P::kString, F::kString, S::kSecondTitle},
    {"title-x", P::kString, F::kString, S::kXTitle},
    {"title-y", P::kString, F::kString, S::kYTitle},
    {"legend-a", P::kString, F::kString, S::kFirstLegend},
    {"legend-b", P::kString, F::kString, S::kFirstLegend + 1},
    {"legend-c", P::kString, F::kString, S::kFirstLegend + 2},
    {"legend-d", P::kString, F::kString, S::kFirstLegend + 3},
    {"legend-e", P::kString, F::kString, S::kFirstLegend + 4},
    {"legend-f", P::kString, F::kString, S::kFirstLegend + 5},
    {"punctuation", P::kString, F::kString, S::kPunctuation},
    {"recalculation-order-text", P::kString, F::kString, S::kRecalcOrderText},
    {"carried-string", P::kString, F::kString, S::kCarried},
    {"print-bold-on", P::kString, F::kString, S::kBoldOnSetup},
    {"print-bold-off", P::kString, F::kString, S::kBoldOffSetup},
    {"print-setup", P::kString, F::kString, S::kSetupString},
    {"print-footer", P::kString, F::kString, S::kFooterLine},
    {"print-header", P::kString, F::kString, S::kHeaderLine},
    {"print-default-setup", P::kString, F::kString, S::kDefaultSetupString},
    {"print-header-setup", P::kString, F::kString, S::kHeaderSetup},
    {"print-footer-setup", P::kString, F::kString, S::kFooterSetup},
    {"print-body-setup", P::kString, F::kString, S::kBodySetup},
    {"print-range", P::kState, F::kRange, pw::kRangeFirstColumn},
    {"print-borders", P::kState, F::kRange, pw::kBorderFirstColumn},
    {"print-left-margin", P::kState, F::kWord, pw::kLeftMargin, 0, 0, {}, 0, 240},
    {"print-right-margin", P::kState, F::kWord, pw::kRightMargin, 0, 0, {}, 0, 240},
    {"print-top-margin", P::kState, F::kWord, pw::kTopMargin, 0, 0, {}, 0, 32},
    {"print-bottom-margin", P::kState, F::kWord, pw::kBottomMargin, 0, 0, {}, 0, 32},
    {"print-page-length", P::kState, F::kWord, pw::kPageLength, 0, 0, {}, 1, 100},
    {"print-default-left-margin", P::kState, F::kWord, pw::kDefaultLeftMargin, 0, 0, {}, 0, 240},
    {"print-default-right-margin", P::kState, F::kWord, pw::kDefaultRightMargin, 0, 0, {}, 0, 240},
    {"print-default-top-margin", P::kState, F::kWord, pw::kDefaultTopMargin, 0, 0, {}, 0, 32},
    {"print-default-bottom-margin", P::kState, F::kWord, pw::kDefaultBottomMargin, 0, 0, {}, 0, 32},
    {"print-default-page-length", P::kState, F::kWord, pw::kDefaultPageLength, 0, 0, {}, 1, 100},
    {"print-extra-spaces", P::kState, F::kWord, pw::kExtraSpaces, 0, 0, {}, 0, 240},
    {"print-double-space", P::kState, F::kFlag, pw::kDoubleSpace},
    {"print-line-feed", P::kState, F::kFlag, pw::kAutoLineFeed},
    {"print-wait", P::kState, F::kFlag, pw::kWaitForPaper},
    {"print-unformatted", P::kState, F::kFlag, pw::kUnformatted},
    {"currency", P::kString, F::kString, S::kCurrency},
    {"zero-label", P::kString, F::kString, S::kZeroLabel},
};

}  // namespace

// Gives a view of the table itself in its written order, without copying. The table has static
// storage, so the span stays valid for the whole run.
std::span<const SettingName> AllSettingNames() {
  return kNames;
}

// The result points into the constant table: the caller must not free it, and may keep it as long
// as the program runs.
const SettingName* FindSettingName(std::string_view name) {
  // Compares the whole name exactly, so case and hyphens count: "Printer" does not find "printer".
  // The search stops at the first match, so a second row with the same name would never be
  // reached.
  for (const SettingName& n : kNames)
    if (n.name == name) return &n;
  // An unknown name, the empty one included, ends here, so callers must test for null before they
  // use the row.
  return nullptr;
}

}  // namespace sheetrun::maker
