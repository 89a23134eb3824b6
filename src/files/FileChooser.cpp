/*
 * Leads the user to a full file path by moving through a list or by typing a name. ChooseFrom may
 * first offer a default name, then runs RunList and RunTyping in turn until one returns kDone;
 * directory, pattern, text and result belong to ChooseFrom and carry the state from round to
 * round. MoveThroughList handles the keys for both RunList and ShowNames and reports only how the
 * list was left. An empty result means that no file was chosen, whether by break, a cancelled edit
 * or a path that did not resolve.
 */
#include "files/FileChooser.h"

#include <algorithm>

#include "host/DosPath.h"

namespace sheetrun::files {

namespace key = screen::key;

namespace {

std::string WithSeparator(std::string_view directory) {
  std::string d(directory);
  // An empty directory becomes a single backslash, and an existing separator is not doubled.
  if (d.empty() || (d.back() != '\\' && d.back() != '/')) d += '\\';
  return d;
}

size_t NameStart(std::string_view path) {
  // The colon counts as a separator, so the name in "C:SALES" starts at index 2.
  size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// The parent of "C:\A\B" is "C:\A"; of "C:\A" it is "C:\". Nothing at a root.
std::optional<std::string> ParentOf(std::string_view directory) {
  std::string d(directory);
  while (d.size() > 3 && (d.back() == '\\' || d.back() == '/')) d.pop_back();
  size_t separator = d.find_last_of("\\/");
  if (separator == std::string::npos || d.size() <= 3) return std::nullopt;
  // A separator at index 2 belongs to the root and has to stay: "C:" without it would mean the
  // drive's current directory.
  return separator <= 2 ? d.substr(0, 3) : d.substr(0, separator);
}

// A subdirectory as the list shows it: "\NAME\".
bool IsDirectoryEntry(std::string_view entry) {
  return entry.size() > 2 && entry.front() == '\\' && entry.back() == '\\';
}

}  // namespace

std::string FileChooser::Upper(std::string_view text) {
  return host::DosPath::Upper(text);
}

std::string FileChooser::WithExtension(std::string_view name, std::string_view extension) {
  std::string out(name);
  if (extension.empty()) return out;
  // The dot is looked for in the name part only, so "C:\A.B\SALES" still gets the extension, while
  // "SALES." counts as having one.
  if (out.find('.', NameStart(out)) == std::string::npos) {
    out += extension.front() == '.' ? std::string(extension) : "." + std::string(extension);
  }
  return out;
}

bool FileChooser::IsDirectory(std::string_view path) {
  uint8_t attributes = 0;
  // A path whose attributes cannot be read counts as no directory.
  return files_.GetAttributes(path, attributes) == host::DosError::kNone &&
         (attributes & host::kDirectory) != 0;
}

// Files go in ahead of subdirectories, and RunList relies on that order to tell whether any file
// matched.
std::vector<std::string> FileChooser::ListEntries(std::string_view directory,
                                                  std::string_view pattern, bool with_directories) {
  std::vector<std::string> entries;
  std::vector<host::DirectoryEntry> found;
  files_.FindFiles(WithSeparator(directory) + std::string(pattern), host::kReadOnly, found);
  for (const host::DirectoryEntry& e : found) {
    if ((e.attributes & host::kDirectory) == 0) entries.push_back(Upper(e.name));
  }
  if (!with_directories) return entries;
  found.clear();
  // Subdirectories are searched with "*.*" so that the file pattern does not hide them.
  files_.FindFiles(WithSeparator(directory) + "*.*", host::kDirectory, found);
  for (const host::DirectoryEntry& e : found) {
    // Skips the "." and ".." entries, and with them any other name that starts with a dot.
    if ((e.attributes & host::kDirectory) != 0 && !e.name.empty() && e.name[0] != '.') {
      entries.push_back("\\" + Upper(e.name) + "\\");
    }
  }
  return entries;
}

FileChooser::ListExit FileChooser::MoveThroughList(int msg_no,
                                                   const std::vector<std::string>& entries,
                                                   int& highlight, screen::KeyCode& k) {
  // This is -1 for an empty list; the checks and clamps below then keep the highlight at 0.
  const int last = static_cast<int>(entries.size()) - 1;
  for (;;) {
    const bool full = full_view_ && !BoxOnly();
    screen_.ShowList(msg_no, entries, highlight, full);
    k = screen_.GetKey();
    // At least one row is counted, so a page is never an empty move.
    const int page = kNamesPerRow * std::max(screen_.FullViewRows(), 1);
    switch (k) {
      case key::kLeft:
        // Left and Right wrap round at the ends, while the row and page moves stop there.
        if (last >= 0) highlight = highlight == 0 ? last : highlight - 1;
        continue;
      case key::kRight:
      case ' ':
        if (last >= 0) highlight = highlight == last ? 0 : highlight + 1;
        continue;
      case key::kUp:
        highlight = std::max(highlight - kNamesPerRow, 0);
        continue;
      case key::kDown:
        // A step past the end lands on the last entry; the outer max matters only for an empty
        // list.
        highlight = std::max(std::min(highlight + kNamesPerRow, last), 0);
        continue;
      case key::kPgUp:
      case key::kPgDn:
        if (!full) {
          screen_.Beep();
        } else {
          highlight = k == key::kPgUp ? std::max(highlight - page, 0)
                                      : std::max(std::min(highlight + page, last), 0);
        }
        continue;
      case key::kHome:
        highlight = 0;
        continue;
      case key::kEnd:
        highlight = std::max(last, 0);
        continue;
      case key::kF3:
        if (BoxOnly()) {
          screen_.Beep();
        } else {
          full_view_ = !full_view_;
        }
        continue;
      case key::kEnter:
        if (last < 0) {
          screen_.Beep();  // nothing to choose
          continue;
        }
        return ListExit::kChosen;
      case key::kBackspace:
        return ListExit::kParent;
      case key::kEsc:
        // Esc counts as a break when the screen has one pending.
        return screen_.TakeBreak() ? ListExit::kBreak : ListExit::kEscape;
      case key::kBreak:
        return ListExit::kBreak;
      default:
        // The space is missing from this range because it already moves the highlight to the
        // right.
        if (k >= 33 && k <= 255) return ListExit::kCharacter;
        screen_.Beep();
        continue;
    }
  }
}

FileChooser::Step FileChooser::RunList(int msg_no, std::string& directory, std::string& pattern,
                                       std::string& text, std::string& result) {
  // The directory is read afresh on each call, so moving to another directory only needs a new
  // round.
  std::vector<std::string> entries = ListEntries(directory, pattern, true);
  // The files come first: without a matching file there is nothing to choose, whatever
  // subdirectories there are, and the name is typed.
  if (entries.empty() || IsDirectoryEntry(entries.front())) {
    text = WithSeparator(directory);
    return Step::kType;
  }
  int highlight = 0;
  for (;;) {
    screen::KeyCode k = 0;
    switch (MoveThroughList(msg_no, entries, highlight, k)) {
      case ListExit::kChosen: {
        const std::string& chosen = entries[static_cast<size_t>(highlight)];
        if (IsDirectoryEntry(chosen)) {
          // The shown form loses its outer backslashes: "\DATA\" has six characters, substr(1, 4)
          // gives "DATA", and "C:\" becomes "C:\DATA". The pattern stays as it is.
          directory = WithSeparator(directory) + chosen.substr(1, chosen.size() - 2);
          return Step::kList;
        }
        result = WithSeparator(directory) + chosen;
        return Step::kDone;
      }
      case ListExit::kParent:
        if (std::optional<std::string> parent = ParentOf(directory)) {
          directory = *parent;
          return Step::kList;
        }
        // At a root there is nowhere to go up to, so the same list goes on with its highlight
        // unchanged.
        screen_.Beep();
        continue;
      case ListExit::kEscape:
        // Esc does not give up the choice; it moves on to typing, with the directory already
        // filled in.
        text = WithSeparator(directory);
        return Step::kType;
      case ListExit::kBreak:
        result.clear();
        return Step::kDone;
      case ListExit::kCharacter:
        // The key that left the list becomes the first character of the typed name.
        text = WithSeparator(directory) + static_cast<char>(k);
        return Step::kType;
    }
  }
}

std::optional<int> FileChooser::ShowNames(int msg_no, const std::vector<std::string>& names) {
  int highlight = 0;
  for (;;) {
    screen::KeyCode k = 0;
    switch (MoveThroughList(msg_no, names, highlight, k)) {
      case ListExit::kChosen:
        return highlight;
      case ListExit::kEscape:
      case ListExit::kBreak:
        return std::nullopt;
      case ListExit::kParent:
      case ListExit::kCharacter:
        // These names are not a directory's: there is no parent and nothing to type.
        screen_.Beep();
        continue;
    }
  }
}

std::string FileChooser::ListFiles(int msg_no, std::string_view extension) {
  // The box is forced for this one choice only, so the flag and the screen's setting are switched
  // on and off together.
  forced_box_ = true;
  screen_.ForceBox(true);
  std::string chosen = Choose(msg_no, "", extension);
  screen_.ForceBox(false);
  forced_box_ = false;
  return chosen;
}

FileChooser::Step FileChooser::RunTyping(int msg_no, std::string_view extension,
                                         std::string& directory, std::string& pattern,
                                         std::string& text, std::string& result) {
  if (!screen_.Edit(msg_no, text)) {
    result.clear();
    return Step::kDone;
  }
  std::string typed = Upper(text);
  // An ending separator or colon means a directory was typed. The added dot gives full_path_ a
  // name to resolve, and it is cut off again below.
  const bool names_directory =
      !typed.empty() && (typed.back() == '\\' || typed.back() == '/' || typed.back() == ':');
  std::optional<std::string> full = full_path_(names_directory ? typed + "." : typed);
  if (!full) {
    result.clear();
    return Step::kDone;
  }
  std::string path = *full;
  if (names_directory) {
    // "C:\DATA\." names the directory itself.
    if (path.size() >= 2 && path.substr(path.size() - 2) == "\\.") path.resize(path.size() - 2);
    // Cutting "\." from "C:\." leaves "C:", so the root's backslash is put back.
    if (path.size() == 2 && path[1] == ':') path += '\\';
  }
  // A directory typed without a closing separator, such as "C:\DATA", is listed too and not taken
  // for a file.
  if (names_directory || IsDirectory(path)) {
    directory = path;
    // An earlier wildcard pattern is dropped when a new directory is opened.
    pattern = "*" + std::string(extension);
    return Step::kList;
  }
  // The extension is added before the wildcard check, so "S*" with ".DIF" lists "S*.DIF".
  path = WithExtension(path, extension);
  size_t name_start = NameStart(path);
  if (host::DosPath::HasWildcards(std::string_view(path).substr(name_start))) {
    // Without a directory part the current directory is listed.
    directory = name_start > 0 ? path.substr(0, name_start) : current_();
    pattern = path.substr(name_start);
    return Step::kList;
  }
  result = path;
  return Step::kDone;
}

std::string FileChooser::Choose(int msg_no, std::string_view default_name,
                                std::string_view extension) {
  return ChooseFrom(msg_no, current_(), default_name, extension);
}

std::string FileChooser::ChooseIn(int msg_no, std::string_view directory,
                                  std::string_view extension) {
  std::string ext(extension);
  // The pattern is built as "*" plus the extension, so "DIF" without its dot would match as "*DIF"
  // instead of "*.DIF".
  if (!ext.empty() && ext.front() != '.') ext.insert(ext.begin(), '.');
  return ChooseFrom(msg_no, directory.empty() ? current_() : Upper(directory), "", ext);
}

std::string FileChooser::ChooseFrom(int msg_no, std::string directory,
                                    std::string_view default_name, std::string_view extension) {
  const std::string ext = Upper(extension);
  std::string pattern = "*" + ext;
  std::string text;
  std::string result;
  // Without a default name the choice opens with the list; so it does when Esc puts the default
  // aside.
  Step step = Step::kList;
  if (!default_name.empty()) {
    const std::string name = WithExtension(Upper(default_name), ext);
    for (bool asking = true; asking;) {
      screen_.ShowDefault(msg_no, name);
      screen::KeyCode k = screen_.GetKey();
      if (k == key::kEnter) {
        std::optional<std::string> full = full_path_(name);
        // A default name that does not resolve ends the choice with an empty result.
        return full ? *full : std::string();
      }
      if (k == key::kBreak) return {};
      if (k == key::kEsc) {
        if (screen_.TakeBreak()) return {};
        asking = false;
      } else if (k >= 32 && k <= 254) {
        // Typing over the default discards it and starts a new name in the directory; unlike in
        // the list, a space counts as a character here.
        text = WithSeparator(directory) + static_cast<char>(k);
        step = Step::kType;
        asking = false;
      } else {
        screen_.Beep();
      }
    }
  }
  // Each round is one list or one typed name; a hostile screen could loop for ever, a user
  // cannot, so the rounds are not limited.
  while (step != Step::kDone) {
    // RunList gets the pattern that RunTyping may have changed, and RunTyping the text that
    // RunList prepared.
    step = step == Step::kList ? RunList(msg_no, directory, pattern, text, result)
                               : RunTyping(msg_no, ext, directory, pattern, text, result);
  }
  return result;
}

}  // namespace sheetrun::files
