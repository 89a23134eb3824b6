#pragma once
// The worksheet's link entries as Link-Refresh and File List see them: the records of the link
// column read through the formula engine's cell access, and each value a linked file gives stored
// into its linked cell as that cell's result.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileLinks.h"
#include "formula/CellAccess.h"
#include "formula/LinkEntry.h"

namespace sheetrun::files {

class StoreLinkTable : public LinkTable {
 public:
  // file_name turns the name an entry holds into the full name of the file to read.
  using FileName = std::function<std::string(std::string_view)>;

  StoreLinkTable(formula::CellAccess& cells, FileName file_name)
      : cells_(cells), file_name_(std::move(file_name)) {}

  // The worksheet's link count: the entries lie in rows 100 .. 99 + count.
  int count = 0;

  // True when every row of the count holds an entry whose linked cell is a calculated cell of
  // the worksheet; a program whose entries do not hold together is not what it says.
  bool Check();

  std::vector<LinkEntry> Entries() override;
  // A linked cell that the user or a data file has overridden keeps its value.
  void Resolve(size_t index, const LinkValue& value) override;
  void MarkNotFound(size_t index) override;
  // The linked cells of the last Entries(), in the same order.
  const std::vector<formula::LinkEntryText>& Linked() const { return read_; }

 private:
  bool ReadEntry(int row, formula::LinkEntryText& entry);
  void Store(size_t index, const formula::CellResult& result);

  formula::CellAccess& cells_;
  FileName file_name_;
  // The linked cells of the last Entries(), by index.
  std::vector<formula::LinkEntryText> read_;
};

}  // namespace sheetrun::files
