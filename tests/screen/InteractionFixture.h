#pragma once
// One small run of the interactive layer over the in-memory host: keys are typed as BIOS key
// words, the screen and the bell are read back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "cells/TextBuilder.h"
#include "cells/ValueStack.h"
#include "host/BiosKeys.h"
#include "host/memory/MemoryHost.h"
#include "program/ErrorTextTable.h"
#include "program/MessageTable.h"
#include "screen/KeyInput.h"
#include "screen/KeyInputBell.h"
#include "screen/Video.h"
#include "screen/VideoServices.h"

namespace sheetrun::screen::testing {

namespace bios = host::bios;

class InteractionFixture : public ::testing::Test {
 protected:
  InteractionFixture() { host.Screen().SetRows(25); }

  // Types each character of the text as its key.
  void TypeText(std::string_view text) {
    for (char c : text) host.Keys().Type(bios::CharacterKey(static_cast<uint8_t>(c)));
  }
  void Type(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) host.Keys().Type(w);
  }
  static uint16_t Ext(uint8_t scan) { return bios::Extended(scan); }
  static uint16_t F(int n) { return bios::FunctionKey(n, bios::Modifier::kNone); }

  int Beeps() { return static_cast<int>(host.Sound().Tones().size()); }
  // Screen row (1-based) as text, trailing blanks removed.
  std::string Row(int row) {
    std::string text = host.Screen().RowText(row - 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  uint8_t AttributeAt(int row, int column) {
    return host.Screen().At(row - 1, column - 1).attribute;
  }

  host::MemoryHost host;
  cells::ValueStack stack;
  program::MessageTable messages;
  program::ErrorTextTable error_texts;
  cells::TextBuilder builder{stack, messages, error_texts};
  Video video{host.Screen(), host.Graph(), builder};
  VideoServices services{host.Time(), host.Break()};
  SpeakerBell bell{host.Sound()};
  KeyInput keys{host.Keys(), services, video, bell};
};

}  // namespace sheetrun::screen::testing
