/*
 * Answers the questions of the File commands from queues that a test fills beforehand, and writes
 * each question into one list in the order asked. A question takes the front answer of its queue;
 * an empty queue acts as a user who backs out, with an empty name, menu choice 0, Esc or false. A
 * command that asks more often than expected therefore ends instead of waiting. Entries is
 * separate: it passes entered values straight to a worksheet in memory.
 */
#pragma once
// The prompts, menus and keys of the File commands as a script the tests fill in, with a record of
// what was asked; and the entry target that stores into a MemoryWorksheet.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "files/EntryTarget.h"
#include "files/FileCommands.h"
#include "files/MemoryWorksheet.h"
#include "screen/KeyInputCodes.h"

namespace sheetrun::files::testing {

struct ScriptUi : FileCommandUi {
  // One queue serves both ChooseFile and ListFiles, so names must be queued in the order in which
  // the two are called.
  std::deque<std::string> names;
  std::deque<int> menus;
  std::deque<CellBlock> ranges;
  // Shared by AskKey and AskKeyAbout in the same way.
  std::deque<screen::KeyCode> keys;
  std::deque<std::string> texts;
  std::vector<std::string> asked;
  int column = 1, row = 1;

  // ChooseFile(5, "DATA", "QSF") is recorded as "file 5 DATA QSF"; an empty default name leaves
  // two spaces in a row.
  std::string ChooseFile(int msg_no, std::string_view default_name, std::string_view ext) override {
    asked.push_back("file " + std::to_string(msg_no) + " " + std::string(default_name) + " " +
                    std::string(ext));
    std::string n = names.empty() ? "" : names.front();
    if (!names.empty()) names.pop_front();
    return n;
  }
  int ShowMenu(int menu_no) override {
    asked.push_back("menu " + std::to_string(menu_no));
    int c = menus.empty() ? 0 : menus.front();
    if (!menus.empty()) menus.pop_front();
    return c;
  }
  bool PointRange(int msg_no, CellBlock& block) override {
    asked.push_back("range " + std::to_string(msg_no));
    if (ranges.empty()) return false;
    // The block is written only when a range was queued; on false the caller's block stays as it
    // was.
    block = ranges.front();
    ranges.pop_front();
    return true;
  }
  screen::KeyCode AskKey(int msg_no) override {
    asked.push_back("key " + std::to_string(msg_no));
    screen::KeyCode k = keys.empty() ? screen::key::kEsc : keys.front();
    if (!keys.empty()) keys.pop_front();
    return k;
  }
  bool EditText(int msg_no, std::string& text) override {
    // The text is recorded before it is replaced, so the record shows what the user was offered
    // for editing.
    asked.push_back("edit " + std::to_string(msg_no) + " " + text);
    if (texts.empty()) return false;
    text = texts.front();
    texts.pop_front();
    return true;
  }
  int PointerColumn() override { return column; }
  int PointerRow() override { return row; }
  std::string ListFiles(int msg_no, std::string_view ext) override {
    asked.push_back("list " + std::to_string(msg_no) + " " + std::string(ext));
    std::string n = names.empty() ? "" : names.front();
    if (!names.empty()) names.pop_front();
    return n;
  }
  std::deque<bool> chosen;
  bool ShowNames(int msg_no, const std::vector<std::string>& shown) override {
    std::string line = "names " + std::to_string(msg_no);
    for (const std::string& n : shown) line += " " + n;
    asked.push_back(line);
    bool c = !chosen.empty() && chosen.front();
    if (!chosen.empty()) chosen.pop_front();
    return c;
  }
  screen::KeyCode AskKeyAbout(int before, std::string_view name, int after) override {
    asked.push_back("ask " + std::to_string(before) + " " + std::string(name) + " " +
                    std::to_string(after));
    screen::KeyCode k = keys.empty() ? screen::key::kEsc : keys.front();
    if (!keys.empty()) keys.pop_front();
    return k;
  }
};

struct Entries : EntryTarget {
  testing::MemoryWorksheet& sheet;
  // The sheet is held by reference and must outlive this object.
  explicit Entries(testing::MemoryWorksheet& s) : sheet(s) {}
  int LastColumn() const override { return sheet.last_column; }
  int LastRow() const override { return sheet.last_row; }
  int StoreEntry(int c, int r, const LoadValue& v) override {
    // A refused value gives -1, which is no message number, unlike the positive numbers other
    // targets return.
    return sheet.StoreLoaded(c, r, v, true) ? 0 : -1;
  }
};

}  // namespace sheetrun::files::testing
