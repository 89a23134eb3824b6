/*
 * Gets a name either from the line editor or from a list of the names in the table. With no names
 * the editor opens at once; otherwise the list runs, and its outcome decides between a listed
 * name, a switch to the editor and no answer.
 */
#include "commands/ChooseName.h"

#include "screen/LineEditor.h"

namespace sheetrun::commands {

std::optional<std::string> NameChooser::Type(const std::string& prompt, int16_t start,
                                             const std::string& first) {
  std::string answer;
  const int16_t result = screen_.prompts.PromptTextWith(prompt, start, first, answer);
  if (result == screen::kEditCancelled) return std::nullopt;
  return RangeNames::UpperName(answer);
}

std::optional<std::string> NameChooser::ChooseName(int msg_no, int column) {
  const std::string prompt = screen_.MessageText(msg_no);
  const int count = column == cells::kGraphColumn ? names_.graph_count : names_.name_count;
  if (count <= 0) return Type(prompt, screen::edit_start::kNewEntry, "");

  std::vector<std::string> list;
  list.reserve(static_cast<size_t>(count));
  // Table rows count from 1 and the list from 0, so row 1 becomes list[0] and r.index fits the
  // list, not the table.
  for (int row = 1; row <= count; ++row) list.push_back(names_.NameAt(row, column));

  screen_.area.Show(prompt);
  screen_.list.layout.space_moves = true;
  const screen::ListView::Result r = screen_.list.Run(list, kPerRow, kListWidth);
  screen_.area.Close();
  switch (r.outcome) {
    case screen::ListView::Outcome::kChosen:
      return list[static_cast<size_t>(r.index)];
    case screen::ListView::Outcome::kCharacter:
      // The key that ended the list becomes the editor's starting text, so the first typed
      // character is not lost.
      return Type(prompt, screen::edit_start::kEditDefault,
                  std::string(1, static_cast<char>(r.key)));
    default:
      return std::nullopt;
  }
}

}  // namespace sheetrun::commands
