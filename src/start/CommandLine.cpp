/*
 * Turns the command tail into the program file and data file names kept in the shared
 * ProgramPaths. The tail is cut into at most two names, each goes through the path check, and
 * names left out are filled in from the settings, the start directory or the executable. Every
 * failure ends in SyntaxError, which never returns, so the code after such a call can rely on the
 * check having passed.
 */
#include "start/CommandLine.h"

#include "start/PathNames.h"

namespace sheetrun::start {

CommandLine::CommandLine(const program::BuildSettings& settings, ProgramPaths& paths,
                         Paths& path_services, cells::TextBuilder& text,
                         screen::MessageSink& messages, EndProgram& end)
    : settings_(settings),
      paths_(paths),
      path_services_(path_services),
      text_(text),
      messages_(&messages),
      end_(end) {}

std::vector<std::string> CommandLine::Tokens(std::string_view tail) {
  std::vector<std::string> tokens;
  size_t from = 0;
  // Each search resumes at the separator that ended the last name, and a run of separators counts
  // as one: " a,,b c" gives "A" and "B", and "c" is never looked at.
  while (tokens.size() < 2) {
    from = tail.find_first_not_of(" ,\t", from);
    if (from == std::string_view::npos) break;
    size_t end = tail.find_first_of(" ,\t", from);
    if (end == std::string_view::npos) end = tail.size();
    tokens.push_back(PathNames::Upper(tail.substr(from, end - from)));
    from = end;
  }
  return tokens;
}

void CommandLine::ParseCommandLine(std::string_view tail) {
  const std::vector<std::string> tokens = Tokens(tail);
  paths_.program_file.clear();
  paths_.data_file.clear();
  if (settings_.runner_mode) {
    if (tokens.empty()) SyntaxError();
    paths_.program_file = ValidPathOrSyntaxError(tokens[0]);
    if (tokens.size() > 1) paths_.data_file = ValidPathOrSyntaxError(tokens[1]);
  } else if (!tokens.empty()) {
    paths_.data_file = ValidPathOrSyntaxError(tokens[0]);
  }

  if (!paths_.program_file.empty()) {
    paths_.program_file = PathNames::DefaultExtension(paths_.program_file, "OVR");
    if (!path_services_.FileExists(paths_.program_file)) {
      ShowFileNotFound(paths_.program_file);
      SyntaxError();
    }
    // In runner mode a data file that was not named stays empty, because the default below is set
    // only when no program file came from the tail.
    return;
  }
  if (paths_.data_file.empty()) {
    paths_.data_file = PathNames::Join(paths_.start_directory, settings_.app_name);
  }
  // SetOwnExecutable counts only when called before the parse; its path is taken without an
  // existence check and replaces the search along PATH.
  if (!own_executable_.empty()) {
    paths_.program_file = own_executable_;
    return;
  }
  const std::string executable = settings_.app_name + ".EXE";
  paths_.program_file = path_services_.FindOnPath(executable);
  if (paths_.program_file.empty()) {
    ShowFileNotFound(executable);
    SyntaxError();
  }
}

std::string CommandLine::ValidPathOrSyntaxError(const std::string& token) {
  std::optional<std::string> full = path_services_.FullPathCheck(token);
  if (!full) SyntaxError();
  return *full;
}

void CommandLine::ShowFileNotFound(std::string_view name) {
  text_.PushEmptyText();
  text_.AppendErrorText(kFileNotFound);
  text_.AppendColonBlank();
  text_.AppendBytes(name);
  messages_->ShowMessage();
}

void CommandLine::SyntaxError() {
  text_.PushEmptyText();
  text_.AppendMessage(kCorrectSyntaxMsg);
  text_.AppendBlank();
  text_.AppendBytes(settings_.app_name);
  if (settings_.runner_mode) {
    text_.AppendBlank();
    text_.AppendMessage(kProgramNameMsg);
  }
  text_.AppendBlank();
  text_.AppendMessage(kDataFileNameMsg);
  messages_->ShowMessage();
  end_.End(kFailed);
}

}  // namespace sheetrun::start
