#pragma once
// A DOS device or file opened by name, or a print file: each text is one write. A print file is
// a new file beside the one it replaces and takes that name when the destination is closed, so
// a print that fails part way leaves the old file whole.
#include <memory>

#include "host/DosFileSystem.h"
#include "print/PrintOutput.h"

namespace sheetrun::print {

class FileOutput : public PrintOutput {
 public:
  FileOutput(std::unique_ptr<host::DosFile> file, bool print_file)
      : file_(std::move(file)), print_file_(print_file) {}

  bool Send(std::string_view bytes) override;
  bool Close() override;
  bool IsPrintFile() const override { return print_file_; }

  host::DosError LastError() const { return error_; }

 private:
  std::unique_ptr<host::DosFile> file_;
  bool print_file_;
  bool failed_ = false;
  host::DosError error_ = host::DosError::kNone;
};

}  // namespace sheetrun::print
