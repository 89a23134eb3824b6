#pragma once
// The text screen of tests and headless runs: the cell buffer is all there is. Present() only
// counts, so a test can see that the program showed its work.
#include <string>

#include "host/TextScreen.h"

namespace sheetrun::host {

class MemoryTextScreen : public TextScreen {
 public:
  explicit MemoryTextScreen(int max_rows = 50) : max_rows_(max_rows) {}

  int MaxRows() const override { return max_rows_; }
  void SetMaxRows(int rows) { max_rows_ = rows; }
  void Present() override { ++present_count_; }
  int PresentCount() const { return present_count_; }

  // One row's characters as bytes of code page 437 (80 of them, 0-based row).
  std::string RowText(int row) const;
  // One row's attributes as 160 upper-case hexadecimal digits.
  std::string RowAttributes(int row) const;

 private:
  int max_rows_;
  int present_count_ = 0;
};

}  // namespace sheetrun::host
