/*
 * Owns one run from construction to exit code. The constructor builds the subsystems over one
 * host, then gives start-up the hooks through which it seeds, opens the program file and enters
 * the worksheet loop. Control goes from Run into start-up, through those hooks into the session,
 * and comes back as a thrown ProgramEnd. The results, such as the final screen and the failure
 * text, are read afterwards from what the run left in the members.
 */
#include "app/Runtime.h"

#include "host/memory/MemoryHost.h"

namespace sheetrun::app {

// Members are built in the order the header declares them, whatever the order here, and each takes
// references to earlier ones. The host parameter is empty once moved, so everything after it uses
// host_. headless_keyboard_ must come before key_input_, because Keyboard() reads it to choose the
// keyboard.
Runtime::Runtime(std::unique_ptr<host::Host> host, host::MemoryHost* memory_host,
                 const HostOptions& options, const program::BuildSettings& settings,
                 const std::vector<ScriptedKey>& keys)
    : host_(std::move(host)),
      options_(options),
      settings_(settings),
      message_table_(settings_.MessageText()),
      text_(stack_, message_table_, error_texts_),
      video_(host_->Screen(), host_->Graph(), text_),
      video_services_(host_->Time(), host_->Break()),
      startup_messages_(video_, text_),
      critical_errors_(text_, startup_messages_),
      opener_(host_->Files(), file_errors_),
      path_services_(host_->Files(), host_->Env(), critical_errors_, text_, startup_messages_,
                     paths_),
      end_(video_, video_services_, opener_),
      command_line_(settings_, paths_, path_services_, text_, startup_messages_, end_),
      ovr_messages_(text_, startup_messages_),
      program_file_(host_->Files(), ovr_messages_),
      headless_keyboard_(memory_host == nullptr ? nullptr
                                                : std::make_unique<HeadlessKeyboard>(
                                                      memory_host->Keys(), memory_host->Time(),
                                                      [this] { end_.End(); })),
      bell_(host_->Sound()),
      key_input_(Keyboard(), video_services_, video_, bell_),
      keys_ran_out_(end_),
      start_up_(start::StartUpServices{host_->Files(), host_->Env(), host_->Time(), video_,
                                       video_services_, text_, critical_errors_, path_services_,
                                       command_line_, end_},
                paths_, startup_messages_) {
  // Only an option that was given replaces the budget's default; a given 0 counts as given.
  cells::VmBudget budget;
  if (options_.conventional_kb) budget.conventional_kb = *options_.conventional_kb;
  if (options_.ems_kb) budget.ems_kb = *options_.ems_kb;
  // Built in the body, once every subsystem it refers to exists; being declared after them, it is
  // also destroyed before them.
  session_ = std::make_unique<Session>(SessionServices{*host_,
                                                       settings_,
                                                       text_,
                                                       error_texts_,
                                                       video_,
                                                       video_services_,
                                                       key_input_,
                                                       bell_,
                                                       end_,
                                                       start_up_,
                                                       path_services_,
                                                       paths_,
                                                       program_file_,
                                                       opener_,
                                                       file_errors_,
                                                       critical_errors_,
                                                       random_,
                                                       startup_messages_,
                                                       [this](screen::MessageSink& panel) {
                                                         // The session calls this when loading finishes, so
                                                         // later messages from these five go to the
                                                         // worksheet's panel.
                                                         start_up_.SetMessageDisplay(panel);
                                                         critical_errors_.SetMessageDisplay(panel);
                                                         path_services_.SetMessageDisplay(panel);
                                                         command_line_.SetMessageDisplay(panel);
                                                         ovr_messages_.SetMessageDisplay(panel);
                                                       },
                                                       budget,
                                                       options_.pic_png});
  key_input_.SetInputEnd(keys_ran_out_);
  // Must be set before Run, as the session types these entries when loading finishes.
  session_->SetBatchEntries(options_.sets);
  // Start-up gets the options as given, without the defaults filled in above.
  start_up_.memory_budget = {options_.conventional_kb, options_.ems_kb};
  start::StartUpHooks& hooks = start_up_.Hooks();
  hooks.seed_random = [this](uint32_t seed) {
    // Kept so that RandomSeed() can report it; it stays empty until start-up seeds.
    random_seed_ = seed;
    random_.Seed(seed);
  };
  hooks.detect_enhanced_keyboard = [this] { key_input_.DetectEnhancedKeyboard(); };
  // The path is read when the hook runs, not now, so one set during start-up is used.
  hooks.open_program_file = [this] { return program_file_.Open(paths_.program_file, 0); };
  hooks.main_loop = [this] { session_->Run(); };
  end_.AddFileCloser([this] { program_file_.Close(); });
  // FinalScreen() prefers this copy, so whatever is drawn later while ending does not show in it.
  end_.SetBeforeEnd([this] { final_screen_ = ScreenDump::Of(host_->Screen()); });
  if (memory_host != nullptr) TypeKeyScript(keys, memory_host->Keys());
}

int Runtime::Run(std::string_view command_tail) {
  try {
    // The session's loop never returns, so the exit code arrives as an exception; exceptions of
    // other types pass on to the caller.
    start_up_.Run(command_tail);
  } catch (const start::ProgramEnd& end) {
    return end.exit_code;
  }
}

std::string Runtime::FailureText() const {
  if (!session_->BatchFailure().empty()) return session_->BatchFailure();
  // The empty test comes before the trimming: a last message of blanks only gives an empty result
  // and does not fall back to the start-up text.
  std::string text = session_->LastMessage();
  if (text.empty()) text = startup_messages_.FirstText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

ScreenDump Runtime::FinalScreen() const {
  return final_screen_ ? *final_screen_ : ScreenDump::Of(host_->Screen());
}

void Runtime::WriteCells(std::ostream& out) const {
  session_->WriteCells(out, options_.cells_range);
}

host::Keyboard& Runtime::Keyboard() {
  // Also called while the constructor is still initializing members, so it may touch only host_
  // and headless_keyboard_.
  if (headless_keyboard_) return *headless_keyboard_;
  return host_->Keys();
}

}  // namespace sheetrun::app
