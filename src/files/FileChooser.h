#pragma once
// The file chooser behind every "Enter file name" prompt: the default name to accept, the list of
// matching files and subdirectories to move through (four 16-character names to a row, a row view
// and a full view), and a typed name with patterns and directories. The keys and the order are
// fixed here; how the prompt and the list look is the screen's (ChooserScreen).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/DosFileSystem.h"
#include "screen/KeyInputCodes.h"

namespace sheetrun::files {

class ChooserScreen {
 public:
  virtual ~ChooserScreen() = default;
  virtual screen::KeyCode GetKey() = 0;
  // The prompt with ": " and the default name.
  virtual void ShowDefault(int msg_no, std::string_view name) = 0;
  // The list under the prompt; entries are the names as shown ("\SUB\" for a directory).
  virtual void ShowList(int msg_no, const std::vector<std::string>& entries, int highlight,
                        bool full_view) = 0;
  // Rows of names the full view shows at once (PgUp and PgDn move by this many rows).
  virtual int FullViewRows() const { return 4; }
  // The line editor on the text under the prompt; false when it was left with Esc.
  virtual bool Edit(int msg_no, std::string& text) = 0;
  virtual void Beep() = 0;
  // Whether a Ctrl+Break is pending (it is taken).
  virtual bool TakeBreak() = 0;
  // Pop-up boxes instead of control-panel lines: the full view is not offered.
  virtual bool BoxStyle() const { return false; }
  // File List shows its list in a pop-up box whatever the interface style: on while it does.
  virtual void ForceBox(bool on) { (void)on; }
};

class FileChooser {
 public:
  static constexpr int kNamesPerRow = 4;
  static constexpr int kNameWidth = 16;

  // The full-path check of the path services: the full path, or nothing after its message.
  using FullPathCheck = std::function<std::optional<std::string>(std::string_view)>;
  // The current drive and directory ("C:\DATA", "C:\" at a root).
  using CurrentDirectory = std::function<std::string()>;

  FileChooser(host::DosFileSystem& files, ChooserScreen& screen, FullPathCheck full_path,
              CurrentDirectory current)
      : files_(files),
        screen_(screen),
        full_path_(std::move(full_path)),
        current_(std::move(current)) {}

  // extension: with its point (".QSF") or empty. The chosen full path, empty when cancelled.
  std::string Choose(int msg_no, std::string_view default_name, std::string_view extension);
  // The same without a default name, the list starting in `directory` (the current one when
  // empty) rather than in the current directory.
  std::string ChooseIn(int msg_no, std::string_view directory, std::string_view extension);

  // The list of the current directory for the extension, in the pop-up box style, for looking
  // (File List): otherwise as Choose without a default name.
  std::string ListFiles(int msg_no, std::string_view extension);

  // A fixed list of names with the list's keys, without directories or typing (a typed character
  // beeps and the list stays). The index of the name chosen with Enter; nothing for Esc.
  std::optional<int> ShowNames(int msg_no, const std::vector<std::string>& names);

  // The list of a directory for a pattern: matching files in directory order, then the
  // subdirectories as "\NAME\".
  std::vector<std::string> ListEntries(std::string_view directory, std::string_view pattern,
                                       bool with_directories);

  // The name with the extension added when it has none.
  static std::string WithExtension(std::string_view name, std::string_view extension);
  static std::string Upper(std::string_view text);

 private:
  enum class Step { kList, kType, kDone };

  // How the user left the list: Enter on the highlighted entry, Backspace, Esc, Ctrl+Break, or a
  // character that would start a typed name.
  enum class ListExit { kChosen, kParent, kEscape, kBreak, kCharacter };
  // The list's movement keys and views; returns for every other key.
  ListExit MoveThroughList(int msg_no, const std::vector<std::string>& entries, int& highlight,
                           screen::KeyCode& key);
  bool BoxOnly() const { return forced_box_ || screen_.BoxStyle(); }

  // One pass of the list; fills text (for typing) or result, or the directory to list next.
  Step RunList(int msg_no, std::string& directory, std::string& pattern, std::string& text,
               std::string& result);
  Step RunTyping(int msg_no, std::string_view extension, std::string& directory,
                 std::string& pattern, std::string& text, std::string& result);
  bool IsDirectory(std::string_view path);
  std::string ChooseFrom(int msg_no, std::string directory, std::string_view default_name,
                         std::string_view extension);

  host::DosFileSystem& files_;
  ChooserScreen& screen_;
  FullPathCheck full_path_;
  CurrentDirectory current_;
  bool full_view_ = false;
  bool forced_box_ = false;
};

}  // namespace sheetrun::files
