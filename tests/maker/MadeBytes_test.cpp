// The bytes sheetmk writes for a table of sources, the delivered examples among them, held to the
// digests of the programs the maker has always made: a change in how the maker keeps a source,
// compiles, orders or writes it must not change one byte of what it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "W1Source.h"
#include "maker/Maker.h"
#include "program/BuildSettings.h"

namespace sheetrun::maker {
namespace {

namespace fs = std::filesystem;

std::string Example(const char* name) {
  std::ifstream in(fs::path(SHEETRUN_SOURCE_DIR) / "examples" / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every attribute statement, names, links, exact forms and the tables of other parts.
constexpr const char* kEverything = R"(set interface = boxes
set recalculation = manual
set label-prefix = "^"
set print-header = "Page #"
set colours-mono = 07 0F 70 70 70 07 07 07 07 70 0F 70 07 07 0F 01 70 07 70 07 0F 70 07 11
screen 1: {2}Shop
screen 25: last line   
width B 14
hide-column D
attribute 0x0000 0x0200 0x0000
A1: Heading
A2: 'Left
A3: "Right
A4: \-
A5 hex: 27 41 00 42
A6: |hidden row
B1: +C1*2
C1: +D1+1
D1: 41
B3: 12.5
B4: @SUM(B1..B3)
B7: +<<PRICES>>TOTAL
B8: +<<C:\DATA\RATES.WK1>>B7
C3: 'abc
C4: +C3&"x"
E5: 1
E6: @NOW
E7: @IF(E5>0,@SUM(B1..E6),@ERR)
input B5..B6 periods
input F1..F3 underline
format B1..B3 F2
format B4 ,0 parentheses
format B5 D1
format E5..E7 C2 plus
typeover B1
hide E6
tabstop B4..B6
tabstop A2
unprotect A2
protect F2
name TOTAL B1
name ITEMS B5..B6
name \0 A50
A50: '{GOTO}B5~
flags E5 0x8801
words E6 0x0001 0x0200 0x0000
code E7 01 01 04 07 00 07 80 04 05 00 16 01 03 00
record 536:300 0x0600 0 43 3A 5C 58
raw state 5400 D2 04
raw settings 450 5A
menu remove 5.11
graph type bar
graph x A1..A4
graph range a B1..B4
graph title first "Sales"
graph name FIRST
graph reset
graph type pie
graph range a E5..E7
data sort-range A1..E7
data sort-primary B descending
)";

// Formulas that read each other in circles, a formula that reads itself, readers of a circle,
// and ranges over formulas down to the worksheet's last row.
constexpr const char* kCircles = R"(A1: +B1+1
B1: +A1*2
C1: +C1+1
D1: +A1+C1
E1: @SUM(A1..D1)
A3: @SUM(A4..A8192)
A4: 5
A5: +A4*2
A6: +A5+A3
B3: @SUM(B4..B9)
B4: +B5
B5: +B6
B6: +B7
B7: +B4
B9: +B3
F1: 1
F2: +F1+G2
G2: +F2
H1: +H2
H2: +H3
H3: 7
)";

struct Case {
  const char* name;
  std::string source;
  bool standalone;
  uint64_t digest;
  size_t size;
};

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MadeBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sheetmk_bytes_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // A stand-in runner: bytes before the build settings block and after it, as an executable
    // has them.
    std::ofstream runner(Path("runner"), std::ios::binary);
    runner << std::string(300, 'R') << *program::BuildSettings{}.EncodeBlock()
           << std::string(77, 'r');
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(MadeBytes, EveryProgramKeepsItsBytes) {
  const std::vector<Case> cases = {
      {"demo", Example("demo.src"), false, 0x691dea46af8e6759ull, 1608},
      {"sales", Example("sales.src"), false, 0xd167379e0e13f480ull, 2112},
      {"savings", Example("savings.src"), false, 0x8b084d5db520182full, 3040},
      {"everything", kEverything, false, 0x7172c6580977d211ull, 1488},
      {"shop", std::string(kEverything) + "menu rename 1.6 \"Leave\"\nmenu describe 1.6 \"Go\"\n",
       true, 0x3e034dc388f10638ull, 11393},
      {"circles", kCircles, false, 0x5c12e04415062cb3ull, 1216},
      {"w1-20000", bench::W1Source(20000), false, 0xec3db89621fdd75eull, 1436880},
      {"w1-9000-automatic", bench::W1Source(9000, false), false, 0x7a9963b75b52486bull, 643760},
  };
  for (const Case& c : cases) {
    const std::string source = Path(std::string(c.name) + ".src");
    const std::string made = Path(std::string(c.name) + ".out");
    std::ofstream(source, std::ios::binary) << c.source;
    std::vector<std::string> args = {source, "-o", made};
    if (c.standalone) args.insert(args.end(), {"--standalone", "--runner", Path("runner")});
    std::ostringstream out, err;
    ASSERT_EQ(MakerMain(args, "", out, err), 0) << c.name << ": " << err.str() << out.str();
    const std::string bytes = ReadAll(made);
    EXPECT_EQ(bytes.size(), c.size) << c.name;
    EXPECT_EQ(Fnv1a(bytes), c.digest) << c.name << " 0x" << std::hex << Fnv1a(bytes);
  }
}

}  // namespace
}  // namespace sheetrun::maker
