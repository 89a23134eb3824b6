/*
 * Opens files through FileOpener in each OpenKind and checks what may be read or written, what is
 * refused and when a new file takes its name. Most tests use the in-memory host, and the last one
 * uses two processes on a real directory to show that a hold reaches across them. A refused open
 * returns null and leaves its reason in the shared FileErrors, so the tests read it before the
 * next open. Dropping the returned pointer closes the file, which is why the tests reset pointers
 * before they open the same name again. TextModeFile is also tested on its own for its translation
 * of line ends.
 */
#include "start/FileOpen.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/linux/LinuxFileSystem.h"
#include "host/memory/MemoryHost.h"
#include "start/TextModeFile.h"

namespace sheetrun::start {
namespace {

// Reads until a read brings nothing or fails. Both end the loop alike, so a failure shows only as
// text that is too short. The chunk size decides where one read stops and the next begins.
std::string ReadAll(host::DosFile& file, size_t chunk = 64) {
  std::string text;
  std::vector<uint8_t> buffer(chunk);
  for (;;) {
    host::IoResult got = file.Read(buffer);
    if (got.error != host::DosError::kNone || got.count == 0) break;
    text.append(buffer.begin(), buffer.begin() + got.count);
  }
  return text;
}

// The count in the result is in characters handed over, not bytes on the disk: in text mode
// "a\nb\n" counts 4 although 6 bytes are stored.
host::IoResult WriteText(host::DosFile& file, std::string_view text) {
  return file.Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

struct FileOpenTest : ::testing::Test {
  host::MemoryHost host;
  FileErrors errors;
  // Built from the host's files and the error record, so it is declared after both and destroyed
  // before them.
  FileOpener opener{host.Files(), errors};
};

TEST_F(FileOpenTest, EachKindOpensAsItsTableSays) {
  host.Files().AddFile("C:\\A.TXT", "one\r\ntwo\r\n");
  // Update and shared read: read and write, the file must exist.
  for (OpenKind kind : {OpenKind::kUpdate, OpenKind::kSharedRead}) {
    // The pointer ends with each pass, so the second kind finds the file free.
    auto file = opener.Open(kind, "C:\\A.TXT");
    ASSERT_NE(file, nullptr);
    // Only the start is compared, because the second pass also reads the "!" that the first one
    // wrote.
    EXPECT_TRUE(ReadAll(*file).starts_with("one\r\ntwo\r\n"));
    // The read has left the position at the end of the file, so the write appends. Two passes
    // leave "!!" behind the text.
    EXPECT_EQ(WriteText(*file, "!").count, 1);
  }
  EXPECT_FALSE(opener.LastOpenReadOnly());
  auto text = opener.Open(OpenKind::kSharedReadText, "C:\\A.TXT");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(ReadAll(*text), "one\ntwo\n!!");
  text.reset();

  EXPECT_EQ(opener.Open(OpenKind::kUpdate, "C:\\NONE.TXT"), nullptr);
  EXPECT_EQ(errors.Last(), host::DosError::kFileNotFound);
  EXPECT_EQ(opener.Open(OpenKind::kSharedRead, "C:\\NONE.TXT"), nullptr);

  // Create: a new file, written in binary or text mode, that has the name only once committed;
  // one dropped before that leaves the old file (or none) as it was.
  auto dropped = opener.Open(OpenKind::kCreate, "C:\\A.TXT");
  ASSERT_NE(dropped, nullptr);
  WriteText(*dropped, "lost\n");
  // Dropped without Commit, so "lost" never reaches A.TXT.
  dropped.reset();
  EXPECT_EQ(host.Files().FileText("C:\\A.TXT"), "one\r\ntwo\r\n!!");
  auto created = opener.Open(OpenKind::kCreate, "C:\\A.TXT");
  ASSERT_NE(created, nullptr);
  WriteText(*created, "x\n");
  // The text is written but not committed, so the name still shows the old contents.
  EXPECT_EQ(host.Files().FileText("C:\\A.TXT"), "one\r\ntwo\r\n!!");
  EXPECT_EQ(created->Commit(), host::DosError::kNone);
  created.reset();
  EXPECT_EQ(host.Files().FileText("C:\\A.TXT"), "x\n");
  auto created_text = opener.Open(OpenKind::kCreateText, "C:\\NEW.TXT");
  ASSERT_NE(created_text, nullptr);
  EXPECT_EQ(WriteText(*created_text, "a\nb\n").count, 4);
  EXPECT_EQ(created_text->Commit(), host::DosError::kNone);
  created_text.reset();
  EXPECT_EQ(host.Files().FileText("C:\\NEW.TXT"), "a\r\nb\r\n");
  std::vector<host::DirectoryEntry> entries;
  // The mask takes in hidden files, so a leftover working file with that attribute would be
  // counted too. The two expected entries are A.TXT and NEW.TXT.
  host.Files().FindFiles("C:\\*.*", host::kHidden, entries);
  EXPECT_EQ(entries.size(), 2u) << "no new file is left behind";
}

TEST_F(FileOpenTest, SharedReadFallsBackToReadingOnlyAndUpdateFails) {
  host.Files().AddFile("C:\\BOOK.WK1", "cells");
  // Stays open to the end of the test, so each later open of BOOK.WK1 meets a file that is held.
  auto holder = opener.Open(OpenKind::kUpdate, "C:\\BOOK.WK1");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(opener.Open(OpenKind::kUpdate, "C:\\BOOK.WK1"), nullptr);
  EXPECT_EQ(errors.Last(), host::DosError::kSharingViolation);
  // A new file for a held one may be written (whether it may take the name is the reservation
  // check's to say); the held file is untouched meanwhile.
  auto beside = opener.Open(OpenKind::kCreate, "C:\\BOOK.WK1");
  ASSERT_NE(beside, nullptr);
  WriteText(*beside, "new");
  EXPECT_EQ(host.Files().FileText("C:\\BOOK.WK1"), "cells");
  beside.reset();
  for (OpenKind kind : {OpenKind::kSharedRead, OpenKind::kSharedReadText}) {
    auto reader = opener.Open(kind, "C:\\BOOK.WK1");
    ASSERT_NE(reader, nullptr);
    // The caller gets a file either way, so this flag is how it learns that writing will fail.
    EXPECT_TRUE(opener.LastOpenReadOnly());
    EXPECT_EQ(ReadAll(*reader), "cells");
    EXPECT_NE(WriteText(*reader, "x").error, host::DosError::kNone);
  }
  // A read-only file is read the same way.
  host.Files().AddFile("C:\\RO.WK1", "r", host::kReadOnly);
  EXPECT_EQ(opener.Open(OpenKind::kUpdate, "C:\\RO.WK1"), nullptr);
  // The reason differs from that of a held file, a sharing violation above, but shared read falls
  // back to reading for both.
  EXPECT_EQ(errors.Last(), host::DosError::kAccessDenied);
  EXPECT_NE(opener.Open(OpenKind::kSharedRead, "C:\\RO.WK1"), nullptr);
}

TEST_F(FileOpenTest, CloseAllClosesWhatIsStillOpen) {
  host.Files().AddFile("C:\\A", "a");
  auto first = opener.Open(OpenKind::kUpdate, "C:\\A");
  auto second = opener.Open(OpenKind::kCreateText, "C:\\B");
  auto third = opener.Open(OpenKind::kCreate, "C:\\C");
  // Closed by its owner, so it leaves the count: of three opened files two remain.
  third.reset();
  EXPECT_EQ(opener.OpenCount(), 2);
  EXPECT_EQ(host.Files().OpenCount("C:\\A"), 1);
  // The files are closed while first and second still point to them. The objects stay valid, and a
  // later read returns kInvalidHandle instead of touching a closed file.
  opener.CloseAll();
  EXPECT_EQ(opener.OpenCount(), 0);
  EXPECT_EQ(host.Files().OpenCount("C:\\A"), 0);
  EXPECT_EQ(host.Files().OpenCount("C:\\B"), 0);
  uint8_t byte = 0;
  EXPECT_EQ(first->Read(std::span(&byte, 1)).error, host::DosError::kInvalidHandle);
  EXPECT_NE(opener.Open(OpenKind::kUpdate, "C:\\A"), nullptr);
}

// Text mode as the C library's streams have it, across the edges of a read.
TEST(TextModeFile, LineEndsAndTheEndOfTextMark) {
  struct Case {
    // The literals with \x1A are split in two because the hex escape would otherwise take the
    // letters of "def" as further digits.
    std::string bytes;
    // Sizes 1 and 2 put the edge of a read between CR and LF, so the pair must be recognised
    // across two reads. With "a\r\r\nb" and 3 the edge follows the second CR: the first CR stays,
    // the second joins the LF as one line end.
    size_t chunk;
    std::string text;
  } cases[] = {
      {"a\r\nb\r\n", 64, "a\nb\n"},
      {"a\r\nb\r\n", 1, "a\nb\n"},
      {"a\r\nb\r\n", 2, "a\nb\n"},
      {"a\rb\r", 1, "a\rb\r"},
      {"a\r\r\nb", 3, "a\r\nb"},
      {"abc\x1A"
       "def",
       64, "abc"},
      {"abc\x1A"
       "def",
       2, "abc"},
      {"\x1A", 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes + " / " + std::to_string(c.chunk));
    host::MemoryHost host;
    host.Files().AddFile("C:\\T", c.bytes);
    TextModeFile file(host.Files()
                          .Open("C:\\T", host::DosAccess::kRead, host::DosShare::kDenyNone,
                                host::DosDisposition::kOpenExisting)
                          .file);
    EXPECT_EQ(ReadAll(file, c.chunk), c.text);
    // The end of text stays the end.
    uint8_t byte = 0;
    // After \x1A the bytes of "def" are still in the file, but a further read must not bring them.
    EXPECT_EQ(file.Read(std::span(&byte, 1)).count, 0);
  }
}

TEST(TextModeFile, AShortWriteCountsWholeCharacters) {
  host::MemoryHost host;
  // Room for three bytes ends the write inside the CR LF pair that the newline becomes. The
  // newline is then not counted, since only half of it was stored.
  host.Files().SetFreeSpace(3, 3, 100);
  TextModeFile file(host.Files()
                        .Open("C:\\T", host::DosAccess::kWrite, host::DosShare::kDenyWrite,
                              host::DosDisposition::kCreateTruncate)
                        .file);
  host::IoResult put = WriteText(file, "ab\ncd");
  EXPECT_EQ(put.count, 2);  // "ab" and the CR of the line end reached the disk
  EXPECT_EQ(host.Files().FileText("C:\\T"), "ab\r");
}

// Two processes with the real file system: what one holds for update the other cannot update,
// but it can still read it.
TEST(FileOpenBetweenProcesses, UpdateIsRefusedAndSharedReadReadsOnly) {
  // The process id keeps test runs at the same time apart. It is taken before the fork, so both
  // processes use the same directory.
  std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("sheetrun-share-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  { std::ofstream(directory / "book.wk1") << "cells"; }
  // One pipe tells the parent that the child holds the file, and the other tells the child that it
  // may end. Without them the parent could try its open before the hold is there or after it is
  // gone.
  int to_parent[2];
  int to_child[2];
  ASSERT_EQ(pipe(to_parent), 0);
  ASSERT_EQ(pipe(to_child), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves by _exit on each path, so it never runs the rest of the test program. Its
  // exit codes 2 and 3 tell which pipe step failed.
  if (child == 0) {
    // Drive number 4 is D:, so D:\BOOK.WK1 names the book.wk1 written above.
    host::LinuxFileSystem files({{4, directory.string()}});
    FileErrors errors;
    FileOpener opener(files, errors);
    auto held = opener.Open(OpenKind::kUpdate, "D:\\BOOK.WK1");
    // A failed open is reported as well, so the parent fails on the letter instead of waiting for
    // one.
    char ready = held ? 'y' : 'n';
    if (write(to_parent[1], &ready, 1) != 1) _exit(2);
    char done = 0;
    // Waiting here keeps the file held while the parent makes its attempts.
    if (read(to_child[0], &done, 1) != 1) _exit(3);
    _exit(0);
  }
  char ready = 0;
  ASSERT_EQ(read(to_parent[0], &ready, 1), 1);
  ASSERT_EQ(ready, 'y');
  {
    host::LinuxFileSystem files({{4, directory.string()}});
    FileErrors errors;
    FileOpener opener(files, errors);
    EXPECT_EQ(opener.Open(OpenKind::kUpdate, "D:\\BOOK.WK1"), nullptr);
    EXPECT_TRUE(FileOpener::Denied(errors.Last()));
    for (OpenKind kind : {OpenKind::kSharedRead, OpenKind::kSharedReadText}) {
      auto reader = opener.Open(kind, "D:\\BOOK.WK1");
      ASSERT_NE(reader, nullptr);
      EXPECT_TRUE(opener.LastOpenReadOnly());
      EXPECT_EQ(ReadAll(*reader), "cells");
    }
  }
  char done = 'x';
  EXPECT_EQ(write(to_child[1], &done, 1), 1);
  int status = 0;
  // The hold ends with the child, so the parent must wait for that before it opens the file for
  // update again.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  {
    // Once the other process has ended, the file is free again.
    host::LinuxFileSystem files({{4, directory.string()}});
    FileErrors errors;
    FileOpener opener(files, errors);
    EXPECT_NE(opener.Open(OpenKind::kUpdate, "D:\\BOOK.WK1"), nullptr);
  }
  for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) close(fd);
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace sheetrun::start
