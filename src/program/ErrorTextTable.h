#pragma once
// The texts of memory and file errors by ErrNo, stored like the message table. Entry 0 is a
// single zero byte; some entries are pieces that callers put together (" -- ", " Try again").
#include <string_view>

#include "program/MessageTable.h"

namespace sheetrun::program {

class ErrorTextTable {
 public:
  static constexpr int kCount = 41;

  ErrorTextTable();
  std::string_view Text(int err_no) const;
  int Count() const { return kCount; }

 private:
  PackedTexts texts_;
};

}  // namespace sheetrun::program
