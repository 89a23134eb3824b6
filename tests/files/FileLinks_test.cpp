// Values read from linked worksheet files: the typed link's form, names and addresses resolved
// in the file, runs of entries per file, and missing files.
#include "files/FileLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/FileRun.h"
#include "host/memory/MemoryHost.h"

namespace sheetrun::files {
namespace {

// Checks how a typed link is taken apart and how linked values are read from worksheet files on an
// in-memory host. In the refresh test one FileRun saves a file and a second one over the same file
// system reads it, so only the file carries the data across. Refresh reports outcomes by entry
// index into Table, while TypedLinkValue returns a single value directly.
TEST(FileLinks, TheTypedLinkForm) {
  struct Case {
    const char* text;
    bool link;
    const char* file;
    const char* reference;
  };
  // One leading plus is optional, both bracket pairs must be complete and neither part may be
  // empty: "+<<F>>" names a file but no reference and is refused.
  const Case cases[] = {
      {"+<<BUDGET.QSF>>A1", true, "BUDGET.QSF", "A1"},
      {"<<C:\\X\\Y.WK1>>TOTAL", true, "C:\\X\\Y.WK1", "TOTAL"},
      {"+<<>>A1", false, "", ""},
      {"+<<F>>", false, "", ""},
      {"+<F>>A1", false, "", ""},
      {"+<<F>A1", false, "", ""},
      {"++<<F>>A1", false, "", ""},
  };
  for (const Case& c : cases) {
    FileLinkText link;
    EXPECT_EQ(ParseFileLink(c.text, link), c.link) << c.text;
    if (c.link) {
      EXPECT_EQ(link.file, c.file);
      EXPECT_EQ(link.reference, c.reference);
    }
  }
}

// Keeps each outcome as a short word under its entry's index. The callbacks write seen[i] without
// growing the vector, so seen needs one element per entry before Refresh runs.
struct Table : LinkTable {
  std::vector<LinkEntry> entries;
  std::vector<std::string> seen;
  std::vector<LinkEntry> Entries() override { return entries; }
  void Resolve(size_t i, const LinkValue& v) override {
    if (!v.resolved) {
      seen[i] = "unresolved";
    } else if (!v.found) {
      seen[i] = "empty";
    } else if (v.value.kind == LoadValue::Kind::kText) {
      seen[i] = "t:" + v.value.text;
    } else if (v.value.kind == LoadValue::Kind::kNumber) {
      seen[i] = "n:" + std::to_string(static_cast<int>(v.value.number));
    } else {
      seen[i] = "special";
    }
  }
  void MarkNotFound(size_t i) override { seen[i] = "not found"; }
};

TEST(FileLinks, RefreshReadsEachFileOnceForItsEntries) {
  host::MemoryHost host;
  testing::FileRun writer(host.Files());
  writer.sheet.Number(2, 3, 7);            // B3
  writer.sheet.Label(4, 5, "named text");  // D5
  writer.sheet.names = {{"TOTAL", {4, 5, 4, 5}}};
  // Columns come first in a block: {2, 2, 6, 6} is B2 to F6, which takes in B3 and D5. C4 lies
  // inside it but was given no cell, so it reads as empty below.
  ASSERT_TRUE(writer.files.SaveFile("C:\\PART.QSF", false, {2, 2, 6, 6}, SaveMode::kInput));

  testing::FileRun run(host.Files());
  LinkFiles links(
      host.Files(), run.opener, run.messages, run.settings,
      [&](std::string_view text, CellBlock& block) { return run.sheet.ParseAddress(text, block); });
  Table table;
  // The missing file sits between entries of PART.QSF, so the last entry shows that a failed file
  // does not end the refresh. In small letters, total must still find the name TOTAL.
  table.entries = {{"C:\\PART.QSF", "B3"},
                   {"C:\\PART.QSF", "total"},
                   {"C:\\PART.QSF", "C4"},
                   {"C:\\NONE.QSF", "A1"},
                   {"C:\\PART.QSF", "NOSUCH"}};
  table.seen.assign(table.entries.size(), "");
  ASSERT_TRUE(links.Refresh(table));
  EXPECT_EQ(table.seen,
            (std::vector<std::string>{"n:7", "t:named text", "empty", "not found", "unresolved"}));
  EXPECT_TRUE(run.messages.shown.empty());

  LinkValue typed = links.TypedLinkValue({"C:\\PART.QSF", "TOTAL"});
  EXPECT_TRUE(typed.found);
  EXPECT_EQ(typed.value.text, "named text");
  EXPECT_EQ(links.TypedLinkValue({"C:\\NONE.QSF", "A1"}).value.kind, LoadValue::Kind::kErr);
  // A reference the file has no name or address for is ERR; an empty cell of it is 0.
  EXPECT_EQ(links.TypedLinkValue({"C:\\PART.QSF", "NOSUCH"}).value.kind, LoadValue::Kind::kErr);
  LinkValue empty_cell = links.TypedLinkValue({"C:\\PART.QSF", "C4"});
  EXPECT_EQ(empty_cell.value.kind, LoadValue::Kind::kNumber);
  EXPECT_EQ(empty_cell.value.number, 0);

  Table empty;
  // No entries gives false, while a table whose only entry is not found still gives true, as the
  // device test expects.
  EXPECT_FALSE(links.Refresh(empty));
}

// A device behind a link's file name is not read: its links are not found, a typed link is ERR.
TEST(FileLinks, ADeviceIsNoLinkedFile) {
  host::MemoryHost host;
  ASSERT_TRUE(host.Files().AddDevice("C:\\ZERO.QSF"));
  testing::FileRun run(host.Files());
  LinkFiles links(
      host.Files(), run.opener, run.messages, run.settings,
      [&](std::string_view text, CellBlock& block) { return run.sheet.ParseAddress(text, block); });
  Table table;
  table.entries = {{"C:\\ZERO.QSF", "A1"}};
  table.seen.assign(1, "");
  ASSERT_TRUE(links.Refresh(table));
  EXPECT_EQ(table.seen, std::vector<std::string>{"not found"});
  EXPECT_EQ(links.TypedLinkValue({"C:\\ZERO.QSF", "A1"}).value.kind, LoadValue::Kind::kErr);
  EXPECT_TRUE(run.messages.shown.empty());
}

}  // namespace
}  // namespace sheetrun::files
