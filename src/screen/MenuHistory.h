#pragma once
// The menus shown in the current command, one stack for each menu source, with the position
// chosen in each and the letters typed on the way (the menu path). The last choice of every menu
// outlives the command, so a menu reopens on the item chosen before.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace sheetrun::screen {

class MenuHistory {
 public:
  static constexpr int kMaxLevels = 50;

  enum class Source { kTable = 0, kWorksheet = 1 };

  struct Level {
    int32_t key = 0;  // the menu number, or the first cell of a worksheet menu
    int16_t position = 0;
    int16_t path_length = 0;  // the path's length when the menu opened
  };

  // Puts the menu on its source's stack. A menu already on the stack is returned to: the levels
  // above it and their letters are taken off (Esc back up the tree reopens the parent); the
  // result is then true.
  bool Push(Source source, int32_t key);
  // A menu shown again in place: when it is on the stack, the levels above it and their letters
  // are taken off, as for Push; otherwise nothing changes.
  bool ReturnTo(Source source, int32_t key);
  // An item was chosen: its position is kept and its letter joins the path.
  void Chosen(Source source, int32_t key, int position, char letter);
  // The position chosen last in this menu during the run; 0 when none.
  int LastChoice(Source source, int32_t key) const;

  // Back in READY: the stacks and the paths go, the last choices stay.
  void Clear();

  const std::string& Path(Source source) const { return stacks_[Index(source)].path; }
  void SetPath(Source source, std::string path) { stacks_[Index(source)].path = std::move(path); }
  int Depth(Source source) const { return static_cast<int>(stacks_[Index(source)].levels.size()); }
  const Level* Top(Source source) const;

  // The key of a worksheet menu by its first cell.
  static int32_t CellKey(int column, int row) { return column * 65536 + row; }

 private:
  struct Stack {
    std::deque<Level> levels;
    std::string path;
  };
  static int Index(Source source) { return source == Source::kTable ? 0 : 1; }

  Stack stacks_[2];
  std::map<std::pair<int, int32_t>, int16_t> last_choices_;
};

}  // namespace sheetrun::screen
