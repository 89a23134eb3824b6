// Any text of a macro cell: every brace item in it reads to an end inside the text, its
// arguments split into at most eight, and each argument's quotes and type come off without
// reading past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "macro/KeyNames.h"
#include "macro/MacroArguments.h"

using namespace sheetrun::macro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1024) return 0;  // a label holds far less
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const BraceItem item = ReadBraceItem(text, open);
    if (item.end <= open || item.end > text.size()) std::abort();
    if (item.name.size() + item.argument_text.size() > text.size()) std::abort();
    for (char c : item.name) {
      if (c >= 'a' && c <= 'z') std::abort();
    }
    FindKeyName(item.name);
    FindExtraCommandName(item.name);
    for (char separator : {',', '.', ';'}) {
      for (bool types : {true, false}) {
        const SplitArguments split = Split(item.argument_text, separator, types);
        if (split.arguments.size() > static_cast<size_t>(kMaxArguments)) std::abort();
        for (const MacroArgument& a : split.arguments) {
          if (a.text.size() > a.written.size() || a.written.size() > item.argument_text.size())
            std::abort();
          if (!types && a.type != ArgumentType::kNone) std::abort();
        }
      }
    }
  }
  Unquote(text);
  SuffixType(text);
  return 0;
}
