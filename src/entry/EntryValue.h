#pragma once
// A value on its way into a cell: a number, a long integer, a text (with its label prefix
// character in front when it has one), or ERR or NA.
#include <cstdint>
#include <string>

#include "cells/LabelPrefix.h"

namespace sheetrun::entry {

struct EntryValue {
  enum class Type { kNumber, kLong, kText, kErr, kNA };
  Type type = Type::kNumber;
  double number = 0;
  int32_t whole = 0;
  std::string text;

  static EntryValue Number(double x) { return {Type::kNumber, x, 0, {}}; }
  static EntryValue Long(int32_t n) { return {Type::kLong, 0, n, {}}; }
  static EntryValue Text(std::string t) { return {Type::kText, 0, 0, std::move(t)}; }
  static EntryValue Err() { return {Type::kErr, 0, 0, {}}; }
  static EntryValue NA() { return {Type::kNA, 0, 0, {}}; }
  bool IsText() const { return type == Type::kText; }
};

using cells::PrefixChar;
using cells::PrefixCode;

}  // namespace sheetrun::entry
