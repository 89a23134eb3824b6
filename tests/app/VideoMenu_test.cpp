// The Video menu in whole runs over the memory host: colours chosen from the lists and drawn at
// once, kept in the settings' default tables, the display kinds a display refuses, the screen
// sizes the terminal has room for, and VID colour files written and read, damaged ones refused.
#include <gtest/gtest.h>

#include <memory>

#include "app/MemoryRun.h"
#include "commands/ColourFile.h"
#include "program/CodecEncoder.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/SettingsBlock.h"

namespace sheetrun::app {
namespace {

namespace so = program::settings_offset;

constexpr const char* kSource = "A1: 'Colours\ninput B2\n";
// The same kind of small program, built for a monochrome display; only the test of refused display
// kinds runs it.
constexpr const char* kMonoSource = "set mono-display = yes\nA1: 'Colours\n";

// Gives the bytes as the program's own encoder packs them, so tests can compare a written colour
// file or supply one to read. The inner block ends the encoder and the file before the buffer is
// read, and the shared pointer keeps that buffer alive after the file object is gone.
std::string Packed(const std::vector<uint8_t>& bytes) {
  auto out = std::make_shared<std::vector<uint8_t>>();
  {
    program::CodecFile file(std::make_unique<program::CodecMemoryFile>(out));
    program::Encoder encoder;
    encoder.EncoderStart(file);
    encoder.EncoderWrite(bytes);
    encoder.EncoderFlush();
  }
  return std::string(out->begin(), out->end());
}

// Fills each table with one repeated byte, so a single attribute on the screen or in the settings
// tells which table it came from.
commands::ColourFileTables Tables(uint8_t colour, uint8_t black_and_white, uint8_t mono) {
  commands::ColourFileTables t;
  t.colour.fill(colour);
  t.black_and_white.fill(black_and_white);
  t.monochrome.fill(mono);
  return t;
}

// The unpacked content of a colour file: the colour table, then black and white, then monochrome.
// The order matters, because the save test compares the whole file with it.
std::vector<uint8_t> Bytes(const commands::ColourFileTables& t) {
  std::vector<uint8_t> b(t.colour.begin(), t.colour.end());
  b.insert(b.end(), t.black_and_white.begin(), t.black_and_white.end());
  b.insert(b.end(), t.monochrome.begin(), t.monochrome.end());
  return b;
}

// Builds the two programs once for the suite, since they are only read; each test then makes runs
// of its own from them. SetUp stops a test whose program did not build.
class VideoRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    made_ = new testing::MadeProgram(testing::MadeProgram::Of(kSource));
    mono_ = new testing::MadeProgram(testing::MadeProgram::Of(kMonoSource));
  }
  static void TearDownTestSuite() {
    delete made_;
    delete mono_;
  }
  void SetUp() override {
    ASSERT_EQ(made_->error, "");
    ASSERT_EQ(mono_->error, "");
  }
  // Plays the keys to their end and returns the finished run, whose screen, files and settings can
  // still be inspected. Keys may stop inside a menu, which is how tests see an open list. The
  // default of 50 rows leaves room for the larger screen sizes.
  static std::unique_ptr<testing::MemoryRun> Run(const testing::MadeProgram& made,
                                                 std::string_view keys,
                                                 std::map<std::string, std::string> files = {},
                                                 int max_rows = 50) {
    host::MemoryHostOptions options;
    options.max_rows = max_rows;
    auto run = std::make_unique<testing::MemoryRun>(made, keys, files, options);
    run->Run();
    return run;
  }
  // Counts every tone the host received, whatever caused it, so a message that sounds its own bell
  // adds one.
  static int Bells(const testing::MemoryRun& run) {
    return static_cast<int>(run.host->Sound().Tones().size());
  }
  // Reads the settings block rather than the screen; table is one of the settings offsets, slot
  // the byte within that table.
  static uint8_t Stored(testing::MemoryRun& run, int table, int slot) {
    return run.Worksheet().Loaded().settings.ColourTableBytes(table)[static_cast<size_t>(slot)];
  }

  static testing::MadeProgram* made_;
  static testing::MadeProgram* mono_;
};
testing::MadeProgram* VideoRun::made_ = nullptr;
testing::MadeProgram* VideoRun::mono_ = nullptr;

TEST_F(VideoRun, AColourChosenIsDrawnAtOnceAndKeptInTheColourTable) {
  auto open = Run(*made_, "/VCWN");
  EXPECT_EQ(open->Row(2), "Select background color");
  EXPECT_EQ(open->Row(3), "[ 0]  1   2   3   4   5   6   7");
  // Each list entry is four columns wide and drawn on its own background: columns 1 to 4 in 0F,
  // columns 5 to 8 in 1F.
  EXPECT_EQ(open->Attributes(3, 1, 8), "0F0F0F0F1F1F1F1F");

  // Background 1 and then foreground 4 make the byte 1 * 16 + 4 = 0x14, which must appear both on
  // the screen and in slot 0.
  auto chosen = Run(*made_, "/VCWN1~4~{ESC}{ESC}Q");
  EXPECT_EQ(chosen->Attributes(10, 10, 1), "14") << "normal cells in red on blue";
  EXPECT_EQ(Stored(*chosen, so::kColourColours, 0), 0x14);
  EXPECT_FALSE(chosen->Worksheet().Loaded().settings.Flag(so::kBlackAndWhite));
}

TEST_F(VideoRun, BlinkIsAskedForItsElementsAndEscLeavesTheSlot) {
  // Background 2 and foreground 15 give 0x2F, and the Y to blinking sets the top bit: 0xAF.
  auto blink = Run(*made_, "/VCWO2~15~Y{ESC}{ESC}Q");
  EXPECT_EQ(Stored(*blink, so::kColourColours, 14), 0x80 + 0x2F);
  // A run without keys supplies the default of slot 1. The escaped run had already taken
  // background 3, so this shows that a background without its foreground is not stored.
  auto plain = Run(*made_, "");
  const uint8_t before = Stored(*plain, so::kColourColours, 1);
  auto escaped = Run(*made_, "/VCWB3~{ESC}{ESC}{ESC}Q");
  EXPECT_EQ(Stored(*escaped, so::kColourColours, 1), before);
}

TEST_F(VideoRun, DigitsBeyondTheListSelectItsLastEntryWithTheBell) {
  auto run = Run(*made_, "/VCWN9");
  EXPECT_EQ(run->Row(3), "  0   1   2   3   4   5   6 [ 7]");
  EXPECT_EQ(Bells(*run), 1);
  // The 0~ settles the background first; 17 then goes to the sixteen-entry foreground list and
  // ends on 15.
  auto sixteen = Run(*made_, "/VCWN0~17");
  EXPECT_NE(sixteen->Row(3).find("[15]"), std::string::npos) << sixteen->Row(3);
  EXPECT_EQ(Bells(*sixteen), 1);
}

TEST_F(VideoRun, DisplayKindsTheDisplayDoesNotHaveAreRefused) {
  auto colour = Run(*made_, "/VM");
  EXPECT_EQ(Bells(*colour), 1) << "Mono/Herc on a colour display";
  auto mono = Run(*mono_, "/VM{ESC}Q");
  EXPECT_EQ(Bells(*mono), 0) << "Mono/Herc on a monochrome display";
  // The refused C leaves the menu open, so L is read as a second choice and refused with a bell of
  // its own.
  auto mono_refused = Run(*mono_, "/VCL");
  EXPECT_EQ(Bells(*mono_refused), 2) << "Color and LCD/B&W on a monochrome display";
}

TEST_F(VideoRun, ScreenSizesNeedTheRowsOfTheTerminal) {
  auto small = Run(*made_, "/VS4", {}, 25);
  EXPECT_EQ(small->Row(1), "Selection not available for this display type");
  EXPECT_EQ(Bells(*small), 2) << "the bell and the message's";
  // With 50 rows the status line moves to screen row 50, while the settings keep the last row
  // counted from zero, hence 49.
  auto large = Run(*made_, "/VS5Q");
  EXPECT_EQ(large->screen.text_rows.size(), 50u);
  EXPECT_EQ(large->Row(50).substr(75), "READY");
  EXPECT_EQ(large->Worksheet().Loaded().settings.Word(so::kLastScreenRow), 49);
}

TEST_F(VideoRun, ColourFilesAreWrittenAndReadBack) {
  auto saved = Run(*made_, "/VCWN1~4~{ESC}{ESC}/VFSCOLOURS~Q");
  const std::optional<std::string> file = saved->host->Files().FileText("C:\\COLOURS.VID");
  ASSERT_TRUE(file.has_value());
  const program::SettingsBlock& settings = saved->Worksheet().Loaded().settings;
  // The expected content is taken from the settings the run left behind, so the file has to hold
  // the tables as changed. The check for 0x14 makes sure that the chosen colour is among them.
  commands::ColourFileTables expected;
  auto copy = [&](int offset, screen::ColourBytes& into) {
    auto table = settings.ColourTableBytes(offset);
    std::copy(table.begin(), table.end(), into.begin());
  };
  copy(so::kColourColours, expected.colour);
  copy(so::kBlackAndWhiteColours, expected.black_and_white);
  copy(so::kMonochromeColours, expected.monochrome);
  EXPECT_EQ(expected.colour[0], 0x14);
  EXPECT_EQ(*file, Packed(Bytes(expected)));

  // Three different fill bytes show that the colour table is the one drawn, while the
  // black-and-white table is loaded too although this display does not use it.
  auto loaded =
      Run(*made_, "/VFLNEW~Q", {{"C:\\NEW.VID", Packed(Bytes(Tables(0x1E, 0x70, 0x07)))}});
  EXPECT_EQ(loaded->Attributes(10, 10, 1), "1E") << "the colour table, the display being colour";
  EXPECT_EQ(Stored(*loaded, so::kBlackAndWhiteColours, 5), 0x70);
}

TEST_F(VideoRun, AColourFileOfAnotherSizeIsRefusedAndChangesNoColour) {
  std::vector<uint8_t> longer = Bytes(Tables(0x1E, 0x70, 0x07));
  longer.push_back(0);
  std::vector<uint8_t> shorter = Bytes(Tables(0x1E, 0x70, 0x07));
  shorter.resize(71);
  // Four kinds of damage: one byte too many before packing, content cut to 71 bytes, a stray byte
  // after otherwise good packed data, and text that was never packed. After each, both the stored
  // table and the screen are checked, so a file refused halfway cannot leave some colours behind.
  for (const auto& bytes :
       {Packed(longer), Packed(shorter), Packed(Bytes(Tables(0x1E, 0x70, 0x07))) + "x",
        std::string("not a colour file")}) {
    auto run = Run(*made_, "/VFLBAD~", {{"C:\\BAD.VID", bytes}});
    EXPECT_EQ(run->Row(1), "Not a valid input file: C:\\BAD.VID");
    EXPECT_NE(Stored(*run, so::kColourColours, 0), 0x1E);
    EXPECT_NE(run->Attributes(10, 10, 1), "1E");
  }
}

}  // namespace
}  // namespace sheetrun::app
