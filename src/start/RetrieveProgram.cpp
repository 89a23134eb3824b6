/*
 * Lets the user choose another program file and, in a runner, swaps it in for the current one. The
 * result is 1 when the new file is open and the worksheet has been released, and 0 when the
 * present program goes on.
 */
#include "start/RetrieveProgram.h"

namespace sheetrun::start {

namespace {

constexpr int kNotImplementedMsg = 109;

// The extension must be four characters in upper case, dot included; "menu.exe" matches ".EXE".
bool HasExtension(const std::string& name, const char* extension) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return tail == extension;
}

}  // namespace

int16_t RetrieveProgram::Run() {
  const std::string name = hooks_.choose_file ? hooks_.choose_file(kPromptMsg, paths_.program_file,
                                                                   runner_mode_ ? ".OVR" : ".EXE")
                                              : std::string();
  if (name.empty()) return 0;
  if (!hooks_.exists || !hooks_.exists(name)) {
    if (hooks_.show_error) hooks_.show_error(kFileNotFound, name);
    return 0;
  }
  if (!runner_mode_) {
    if (!HasExtension(name, ".COM") && !HasExtension(name, ".EXE")) {
      if (hooks_.show_error) hooks_.show_error(kBadFileName, name);
      return 0;
    }
    // Replacing this process by another executable is left out: the user stays here.
    if (hooks_.show_message_no) hooks_.show_message_no(kNotImplementedMsg);
    return 0;
  }
  const std::string old_name = paths_.program_file;
  // The access object holds one file, so the old one is closed first and its name kept for
  // reopening it on failure.
  program_.Close();
  if (!program_.Open(name, 0)) {
    // The reason was shown; the running program goes on with its own file.
    paths_.program_file = old_name;
    program_.Open(old_name, 0);
    return 0;
  }
  paths_.program_file = name;
  // An empty name makes the next load derive the data file from the new program's name.
  paths_.data_file.clear();
  if (hooks_.release_worksheet) hooks_.release_worksheet();
  return 1;
}

}  // namespace sheetrun::start
