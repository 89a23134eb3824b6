#pragma once
// Values taken from other worksheet files: the link entries that Link-Refresh brings up to date,
// and the typed link (+<<FILE>>A1) that cell entry evaluates. Which entries exist and how their
// values reach the formulas is the formula engine's; this side reads the files.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileMessages.h"
#include "files/WorksheetCells.h"
#include "files/WorksheetLoader.h"
#include "files/WorksheetStream.h"
#include "host/DosFileSystem.h"
#include "program/SettingsBlock.h"
#include "start/FileOpen.h"

namespace sheetrun::files {

struct FileLinkText {
  std::string file;
  std::string reference;
};

// An optional "+", then "<<", a file name, ">>" and a reference, each part not empty.
bool ParseFileLink(std::string_view text, FileLinkText& link);

struct LinkValue {
  bool resolved = false;  // the reference named a cell of the file
  bool found = false;     // the file had a cell there (an empty one counts as 0)
  LoadValue value;
};

// Reads a range address of the linked file's worksheet ("B3", "A1..C4"); false when it is none.
using AddressReader = std::function<bool(std::string_view, CellBlock&)>;

// One pass over a worksheet file: the NAME records resolve references that are range names, and
// the values of the referenced cells (the first cell of a range) are collected. A reference that
// is neither a name of the file nor an address stays unresolved.
LoadResult ReadLinkedValues(WorksheetInput& input, const std::vector<std::string>& references,
                            const AddressReader& read_address, std::vector<LinkValue>& values);

struct LinkEntry {
  std::string file;  // full path
  std::string reference;
};

class LinkTable {
 public:
  virtual ~LinkTable() = default;
  // The entries in entry order.
  virtual std::vector<LinkEntry> Entries() = 0;
  virtual void Resolve(size_t index, const LinkValue& value) = 0;
  virtual void MarkNotFound(size_t index) = 0;
};

class LinkFiles {
 public:
  LinkFiles(host::DosFileSystem& files, start::FileOpener& opener, FileMessages& messages,
            const program::SettingsBlock& settings, AddressReader read_address)
      : files_(files),
        opener_(opener),
        messages_(messages),
        settings_(settings),
        read_address_(std::move(read_address)) {}

  // Link-Refresh: every run of entries naming the same file is read from that file once. A file
  // that is missing or cannot be opened marks its entries not found without a word; a file that
  // is no worksheet file says so. False when there were no entries.
  bool Refresh(LinkTable& table);

  // The typed link's value: ERR (kind kErr) when the file does not exist or cannot be read, or
  // the reference names no cell of it; Integer 0 for a cell the file does not have.
  LinkValue TypedLinkValue(const FileLinkText& link);

 private:
  // Reads one file for the references; false when the entries are not found.
  bool ReadFile(const std::string& file, const std::vector<std::string>& references,
                std::vector<LinkValue>& values, bool quiet_when_missing);

  host::DosFileSystem& files_;
  start::FileOpener& opener_;
  FileMessages& messages_;
  const program::SettingsBlock& settings_;
  AddressReader read_address_;
};

}  // namespace sheetrun::files
