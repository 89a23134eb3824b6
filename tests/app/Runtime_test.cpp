/*
 * Runs the whole runtime over an in-memory host and checks what is left afterwards: exit code,
 * final screen, paths, message texts and break state. The helper parses a key script and hands
 * host and keys to the runtime; a test then adds files or replaces start-up hooks, which has to
 * happen before Run. The last test leaves the runtime out and dumps a hand-filled screen.
 */
#include "app/Runtime.h"

#include <gtest/gtest.h>

#include "host/memory/MemoryHost.h"

namespace sheetrun::app {
namespace {

struct HeadlessRun {
  explicit HeadlessRun(std::string_view keys, program::BuildSettings settings = {}) {
    auto owned = std::make_unique<host::MemoryHost>();
    // Taken before the move below empties the unique_ptr; it may be used only while the runtime
    // lives.
    host = owned.get();
    KeyScript script = ParseKeyScript(keys);
    EXPECT_EQ(script.error, "");
    runtime =
        std::make_unique<Runtime>(std::move(owned), host, HostOptions{}, settings, script.keys);
  }
  host::MemoryHost* host = nullptr;
  std::unique_ptr<Runtime> runtime;
};

TEST(Runtime, ARunWithoutArgumentsShowsTheSyntaxLine) {
  HeadlessRun run("");
  EXPECT_EQ(run.runtime->Run(""), 1);
  ScreenDump screen = run.runtime->FinalScreen();
  ASSERT_EQ(screen.text_rows.size(), 25u);
  EXPECT_EQ(screen.text_rows[0], "Correct Syntax is SHEETRUN ProgramName [DataFileName]");
  EXPECT_TRUE(run.runtime->RandomSeed().has_value());
  EXPECT_FALSE(run.host->Break().Installed());
}

TEST(Runtime, TheScriptedKeysReachTheKeyboardAndTheirEndEndsTheRun) {
  HeadlessRun run("a{CTRL+BREAK}~");
  run.host->Files().AddFile("C:\\BUDGET.OVR", "program");
  std::vector<uint16_t> words;
  bool broke = false;
  // The file added above holds just a word, so this hook answers for the real opening.
  run.runtime->StartUp().Hooks().open_program_file = [] { return true; };
  run.runtime->StartUp().Hooks().main_loop = [&] {
    host::Keyboard& keys = run.runtime->Keyboard();
    for (;;) {
      // The loop has no successful exit of its own: once the keys are used up, a keyboard call
      // must leave it. The return keeps a failure from looping forever.
      if (!keys.WaitForKey(100)) {
        ADD_FAILURE() << "the end of the keys did not end the run";
        return;
      }
      while (keys.KeyWaiting()) words.push_back(keys.ReadKeyWord());
      broke = broke || run.host->Break().TakeBreak();
      // The column is the count of keys read so far, so rounds ending at one and two keys leave
      // column 0 blank and give " **".
      run.host->Screen().At(5, static_cast<int>(words.size())) = {'*', 0x07};
    }
  };
  EXPECT_EQ(run.runtime->Run("budget"), 0);
  // The keyboard detection of INIT found the enhanced services and ate none of the keys.
  EXPECT_EQ(run.runtime->Keys().bios_service, 0x10);
  // Ctrl+Break is no key word: it came through the break signal, between the two keys.
  EXPECT_EQ(words, (std::vector<uint16_t>{0x1E61, 0x1C0D}));
  EXPECT_TRUE(broke);
  EXPECT_EQ(run.runtime->FinalScreen().text_rows[5], " **");
  EXPECT_EQ(run.runtime->Paths().program_file, "C:\\BUDGET.OVR");
}

TEST(Runtime, AStandAloneApplicationHasItsNameInTextZeroAndFindsItsFiles) {
  HeadlessRun run("", program::BuildSettings{"BUDGET", false});
  run.host->Files().AddFile("C:\\BUDGET.EXE", "");
  EXPECT_EQ(run.runtime->Run(""), 1);
  EXPECT_EQ(run.runtime->Paths().data_file, "C:\\BUDGET");
  EXPECT_EQ(run.runtime->Paths().program_file, "C:\\BUDGET.EXE");
  EXPECT_EQ(run.runtime->Messages().Text(0), "BUDGET   STANDALONE");
}

TEST(ScreenDump, TextInUtf8ThenAttributesInHex) {
  host::MemoryHost host;
  host.Screen().At(0, 0) = {0xC9, 0x1F};
  host.Screen().At(0, 1) = {'A', 0x70};
  // Character 0 counts as blank, so row 1 dumps as an empty string.
  host.Screen().At(1, 3) = {0, 0x07};
  ScreenDump dump = ScreenDump::Of(host.Screen());
  EXPECT_EQ(dump.text_rows[0],
            "\xE2\x95\x94"
            "A");
  EXPECT_EQ(dump.text_rows[1], "");
  EXPECT_EQ(dump.attribute_rows[0].substr(0, 6), "1F7007");
  std::string text = dump.Text();
  // 25 text rows and 25 attribute rows, each ending in a newline.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 50);
}

}  // namespace
}  // namespace sheetrun::app
