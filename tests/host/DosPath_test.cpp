/*
 * Runs tables of DOS paths and wildcard patterns through DosPath and compares the full path, the
 * refusal or the match that comes out. Resolving depends on the directory set beforehand for each
 * drive, while matching is static and needs no such state. Resolved paths keep their case, and a
 * separate key serves for comparing them.
 */
#include "host/DosPath.h"

#include <gtest/gtest.h>

namespace sheetrun::host {
namespace {

// Drives count from A as 1, so 3 is C: and 4 is D:. No current drive is set, so the names without
// a letter also show that a new DosPath starts on C:.
TEST(DosPath, ResolvesAgainstCurrentDriveAndDirectories) {
  DosPath paths;
  paths.SetCurrentDirectory(3, {"WORK", "SUB"});
  paths.SetCurrentDirectory(4, {"DATA"});
  struct Case {
    const char* path;
    const char* text;  // empty: refused
  } cases[] = {
      {"FILE.WK1", "C:\\WORK\\SUB\\FILE.WK1"},
      {"c:file.wk1", "C:\\WORK\\SUB\\file.wk1"},
      {"\\FILE", "C:\\FILE"},
      {"/dir/file", "C:\\dir\\file"},
      {"D:x", "D:\\DATA\\x"},
      {"d:\\x\\.\\y\\..\\z", "D:\\x\\z"},
      {"..\\OTHER", "C:\\WORK\\OTHER"},
      {"C:\\A\\", "C:\\A"},
      {"C:", "C:\\WORK\\SUB"},
      {"C:\\", "C:\\"},
      {"C:\\..", ""},
      {"\\A\\..\\..", ""},
      {"", ""},
      {"1:X", ""},
  };
  for (const Case& c : cases) {
    ResolvedPath resolved;
    DosError error = paths.Resolve(c.path, resolved);
    if (c.text[0] == '\0') {
      EXPECT_EQ(error, DosError::kPathNotFound) << c.path;
    } else {
      ASSERT_EQ(error, DosError::kNone) << c.path;
      EXPECT_EQ(resolved.Text(), c.text) << c.path;
    }
  }
}

TEST(DosPath, KeysIgnoreCase) {
  DosPath paths;
  ResolvedPath a, b;
  ASSERT_EQ(paths.Resolve("c:\\Dir\\File.Wk1", a), DosError::kNone);
  ASSERT_EQ(paths.Resolve("C:/DIR/FILE.WK1", b), DosError::kNone);
  // Text() would differ here, since it keeps the case that was typed.
  EXPECT_EQ(a.Key(), b.Key());
}

TEST(DosPath, MatchesWildcardsAsDosDoes) {
  // A "?" takes one character or the blank end of a field. In "B?DGET" against "BDGET" it takes
  // the D, and the pattern's next D then meets G and fails.
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "BUDGET.WK1", true},
      {"*.*", "README", true},
      {"*", "README", true},
      {"*", "BUDGET.WK1", false},  // "*" alone leaves the extension blank
      {"*.WK1", "budget.wk1", true},
      {"*.WK?", "BUDGET.WK1", true},
      {"*.WK?", "BUDGET.WK", true},  // "?" also matches the end of the field
      {"*.WK?", "BUDGET.WKS1", false},
      {"B?DGET.*", "BUDGET.X", true},
      {"B?DGET.*", "BDGET.X", false},
      {"BUD?????.*", "BUD.X", true},
      {"BUD*X.WK1", "BUDGET.WK1", true},  // what follows "*" in a field is ignored
      {"BUDGET", "BUDGET.WK1", false},
      {"BUDGET.WK1", "BUDGET.WK1", true},
      {"BUDGET.WK1", "BUDGET.WK2", false},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"A.B.*", "A.B.C", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosPath::Matches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
}  // namespace sheetrun::host
