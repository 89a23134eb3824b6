// The out-of-memory rescue of the cell store when the swap file cannot grow (its disk is full):
// the store asks again for as long as the user does not save, but only as often as the user
// answers, and a rescue that cannot save ends in the store's own message.
#include <gtest/gtest.h>

#include <string>

#include "cells/StoreHarness.h"

namespace sheetrun::cells {
namespace {

using testing::Number;
using testing::StoreHarness;

constexpr int kPage = 16;  // kilobytes

// The scripted user's keys ran out: a headless run ends there.
struct KeysRanOut {};

// A user at the keyboard, as the rescue meets one: every round reads a key for message 261 and
// one for the save, where 'S' saves and any other key leaves the save undone.
class RescueAtTheKeys {
 public:
  explicit RescueAtTheKeys(std::string keys) : keys_(std::move(keys)) {}
  RescueAnswer Round() {
    ReadKey();
    return ReadKey() == 'S' ? RescueAnswer::kSaved : RescueAnswer::kAskAgain;
  }
  int KeysRead() const { return static_cast<int>(next_); }

 private:
  char ReadKey() {
    if (next_ == keys_.size()) throw KeysRanOut{};
    return keys_[next_++];
  }
  std::string keys_;
  size_t next_ = 0;
};

// Six conventional pages, of which five hold the cells and the text pages; the swap file's disk
// has no room at all.
struct FullDisk : ::testing::Test {
  FullDisk() : h({6 * kPage, 0}, 0) {
    h.files.SetFreeSpace(3, 0, 32u << 20);
    std::vector<CellRecord> cells;
    for (int row = 1; row <= 3 * kRecordsPerPage; ++row) cells.push_back(Number(row, row * 0.5));
    h.AppendColumn(1, cells);
    count = h.store.RecordCount();
  }
  // Needs three pages more than there are.
  bool FillTooMuch() { return h.store.FillRange(0, 2, 2, 1, 3000); }
  void ExpectCellsUnchanged() {
    EXPECT_EQ(h.store.RecordCount(), count);
    for (int row = 1; row <= 3 * kRecordsPerPage; row += 101) {
      ASSERT_TRUE(h.store.FindCell(1, row)) << row;
      EXPECT_EQ(h.store.FoundRecord().Number(), row * 0.5) << row;
    }
  }

  StoreHarness h;
  int32_t count = 0;
};

TEST_F(FullDisk, TheRescueAsksAgainUntilASaveSucceedsOneRoundPerAnswer) {
  struct Case {
    std::string keys;
    int rounds;
  };
  for (const Case& c : {Case{"~S", 1}, Case{"~C{S", 2}, Case{"~C~C\x1bS", 3}}) {
    SCOPED_TRACE(c.keys);
    RescueAtTheKeys user(c.keys);
    h.reporter.rescues = 0;
    h.reporter.rescue = [&] { return user.Round(); };
    EXPECT_FALSE(FillTooMuch());
    EXPECT_EQ(h.reporter.rescues, c.rounds);
    EXPECT_EQ(user.KeysRead(), 2 * c.rounds);
    EXPECT_EQ(h.store.StoreErrorCode(), StoreError::kNone);
    EXPECT_TRUE(h.reporter.ended.empty());
    // The swap file was made but could not grow.
    EXPECT_TRUE(h.files.Exists("C:\\VM.TMP"));
    EXPECT_TRUE(h.store.Memory().DiskUnusable());
    ExpectCellsUnchanged();
  }
}

TEST_F(FullDisk, AUserWhoNeverSavesEndsTheRunWhenTheKeysRunOut) {
  RescueAtTheKeys user("~C~C~");
  h.reporter.rescue = [&] { return user.Round(); };
  EXPECT_THROW(FillTooMuch(), KeysRanOut);
  EXPECT_EQ(h.reporter.rescues, 3);
  EXPECT_EQ(user.KeysRead(), 5);
}

TEST_F(FullDisk, WhenNoSaveCanBeOfferedTheStoreShowsOutOfMemoryAndEnds) {
  h.reporter.rescue = [] { return RescueAnswer::kCannotSave; };
  try {
    FillTooMuch();
    ADD_FAILURE() << "the store went on";
  } catch (const StoreFatalError& error) {
    EXPECT_EQ(error.Code(), StoreError::kOutOfMemory);
  }
  EXPECT_EQ(h.reporter.rescues, 1);
  EXPECT_EQ(h.reporter.ended, (std::vector<int>{5}));
  EXPECT_EQ(h.reporter.last_text, "Out of memory");
}

}  // namespace
}  // namespace sheetrun::cells
