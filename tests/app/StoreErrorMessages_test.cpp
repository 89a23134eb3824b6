// The out-of-memory rescue as the run offers it, over a cell store whose swap file's disk is
// full: message 261 and the save for as long as the save does not succeed, and "Out of memory"
// with the orderly end where no save can be offered.
#include "app/StoreErrorMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cells/CellStore.h"
#include "host/memory/MemoryHost.h"
#include "program/MessageTable.h"
#include "screen/Video.h"
#include "start/FileErrorText.h"
#include "start/FileOpen.h"

namespace sheetrun::app {
namespace {

constexpr int kPage = 16;  // kilobytes
constexpr const char* k261 = "Out of memory. Press [Enter] and save your data";

class RecordedMessages : public screen::MessageSink {
 public:
  explicit RecordedMessages(cells::TextBuilder& text) : text_(text) {}
  void ShowMessage() override {
    shown.emplace_back(text_.TopText());
    text_.Pop();
  }
  std::vector<std::string> shown;

 private:
  cells::TextBuilder& text_;
};

struct StoreErrorRescue : ::testing::Test {
  StoreErrorRescue() {
    host.Files().SetFreeSpace(3, 0, 32u << 20);
    EXPECT_TRUE(store.StoreInit(""));
    // Five of the six conventional pages: three cell pages and the two text pages.
    EXPECT_TRUE(store.EnsureCellPages(2));
  }
  // Needs more pages than there are; the swap file cannot grow.
  bool FillTooMuch() { return store.FillRange(0, 2, 2, 1, 8000); }

  host::MemoryHost host;
  cells::ValueStack stack;
  program::MessageTable message_table;
  program::ErrorTextTable error_texts;
  cells::TextBuilder text{stack, message_table, error_texts};
  screen::Video video{host.Screen(), host.Graph(), text};
  screen::VideoServices services{host.Time(), host.Break()};
  start::FileErrors file_errors;
  start::FileOpener opener{host.Files(), file_errors};
  start::EndProgram end{video, services, opener};
  RecordedMessages messages{text};
  StoreErrorMessages reporter{error_texts, text, messages, end, services};
  cells::CellStore store{host.Files(), host.Ems(), reporter, text, {6 * kPage, 0}};
};

TEST_F(StoreErrorRescue, TheSaveIsOfferedUntilItSucceeds) {
  std::vector<bool> saves = {false, false, true};
  size_t next = 0;
  reporter.OfferSave([&] { return saves.at(next++); });
  EXPECT_FALSE(FillTooMuch());
  EXPECT_EQ(next, 3u);
  EXPECT_EQ(messages.shown, (std::vector<std::string>{k261, k261, k261}));
  EXPECT_EQ(store.StoreErrorCode(), cells::StoreError::kNone);
}

TEST_F(StoreErrorRescue, ABreakLeftFromTheCommandDoesNotAnswerTheMessage) {
  services.break_flag = 1;
  std::vector<int> flags;
  reporter.OfferSave([&] {
    flags.push_back(services.break_flag);
    services.break_flag = 1;  // the user broke off the save
    return flags.size() == 2;
  });
  EXPECT_FALSE(FillTooMuch());
  EXPECT_EQ(flags, (std::vector<int>{0, 0}));
}

TEST_F(StoreErrorRescue, WithoutASaveOnOfferTheRunEndsWithOutOfMemory) {
  // Before the worksheet is on the screen, and again once a program load took the save away.
  for (bool offered_before : {false, true}) {
    SCOPED_TRACE(offered_before);
    messages.shown.clear();
    if (offered_before) {
      reporter.OfferSave([] { return true; });
      reporter.WithdrawSave();
    }
    EXPECT_THROW(FillTooMuch(), start::ProgramEnd);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Out of memory"}));
  }
}

TEST_F(StoreErrorRescue, ASaveThatRunsOutOfMemoryItselfEndsTheRun) {
  int saves = 0;
  reporter.OfferSave([&] {
    ++saves;
    return FillTooMuch();
  });
  EXPECT_THROW(FillTooMuch(), start::ProgramEnd);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(messages.shown, (std::vector<std::string>{k261, "Out of memory"}));
}

}  // namespace
}  // namespace sheetrun::app
