/*
 * Builds the start-up objects on a MemoryHost so that a test can set files, environment and hooks
 * and then drive a whole run with one call. Message texts travel over the shared value stack to
 * RecordedMessages, and file access goes through a single file system reference. The end of the
 * program arrives as a ProgramEnd exception, which Run turns into an exit code.
 */
#pragma once
// The start-up pieces of one run over an in-memory host, wired as a run wires them, with the
// messages they show kept in order.
#include <memory>
#include <string>
#include <vector>

#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/memory/MemoryHost.h"
#include "program/BuildSettings.h"
#include "program/ErrorTextTable.h"
#include "program/MessageTable.h"
#include "screen/MessageSink.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"
#include "start/CommandLine.h"
#include "start/CriticalErrors.h"
#include "start/EndProgram.h"
#include "start/FileErrorText.h"
#include "start/FileOpen.h"
#include "start/Paths.h"
#include "start/ProgramPaths.h"
#include "start/StartUp.h"
#include "start/StartupMessages.h"

namespace sheetrun::start {

class RecordedMessages : public screen::MessageSink {
 public:
  explicit RecordedMessages(cells::TextBuilder& text) : text_(text) {}
  // The message is whatever lies on top of the text stack. It is copied first and then popped,
  // because the caller leaves it there; without the pop each message would leave an entry behind.
  void ShowMessage() override {
    shown.emplace_back(text_.TopText());
    text_.Pop();
  }
  std::vector<std::string> shown;

 private:
  cells::TextBuilder& text_;
};

// Members are built in declaration order, whatever the initialiser list says, so each one has to
// be declared after the members its constructor uses.
struct StartFixture {
  // With no files given, the host's own file system is used. One passed in is held only by
  // reference and must outlive the fixture.
  explicit StartFixture(program::BuildSettings build = {}, host::DosFileSystem* files = nullptr)
      : settings(std::move(build)),
        file_system(files != nullptr ? *files : host.Files()),
        messages_table(settings.MessageText()),
        text(stack, messages_table, error_texts),
        video(host.Screen(), host.Graph(), text),
        video_services(host.Time(), host.Break()),
        messages(text),
        critical_errors(text, messages),
        opener(file_system, file_errors),
        path_services(file_system, host.Env(), critical_errors, text, messages, paths),
        end(video, video_services, opener),
        command_line(settings, paths, path_services, text, messages, end),
        start_up(StartUpServices{file_system, host.Env(), host.Time(), video, video_services, text,
                                 critical_errors, path_services, command_line, end},
                 paths, messages) {
    // The file system gets a pointer to a member here, which is good only as long as this fixture
    // lives.
    file_system.SetCriticalErrorHandler(&critical_errors);
  }

  // Runs the program on a command tail until it ends; its exit code.
  int Run(std::string_view tail) {
    try {
      start_up.Run(tail);
    } catch (const ProgramEnd& ended) {
      return ended.exit_code;
    }
  }

  host::MemoryHost host;
  program::BuildSettings settings;
  host::DosFileSystem& file_system;
  program::MessageTable messages_table;
  program::ErrorTextTable error_texts;
  cells::ValueStack stack;
  cells::TextBuilder text;
  screen::Video video;
  screen::VideoServices video_services;
  RecordedMessages messages;
  CriticalErrors critical_errors;
  FileErrors file_errors;
  FileOpener opener;
  ProgramPaths paths;
  Paths path_services;
  EndProgram end;
  CommandLine command_line;
  StartUp start_up;
};

}  // namespace sheetrun::start
