#pragma once
// Small helpers on one level of the value stack, shared by the evaluator's files.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cells/ValueStack.h"

namespace sheetrun::formula::values {

using cells::ValueLevel;
using cells::ValueType;

inline double RealOf(const ValueLevel& l) {
  double v;
  std::memcpy(&v, l.slot.data(), 8);
  return v;
}
inline void SetReal(ValueLevel& l, double v) {
  l.type = ValueType::kReal;
  std::memcpy(l.slot.data(), &v, 8);
}
inline void SetInteger(ValueLevel& l, int v) {
  l.type = ValueType::kInteger;
  l.word = static_cast<int16_t>(v);
}
inline void SetLong(ValueLevel& l, int32_t v) {
  l.type = ValueType::kLong;
  l.long_value = v;
}
inline void SetErr(ValueLevel& l) {
  l.type = ValueType::kERR;
}
inline void SetNA(ValueLevel& l) {
  l.type = ValueType::kNA;
}

inline bool IsReal(const ValueLevel& l) {
  return l.type == ValueType::kReal || l.type == ValueType::kRealInRegister;
}
inline bool IsWhole(const ValueLevel& l) {
  return l.type == ValueType::kInteger || l.type == ValueType::kLong;
}
inline bool IsNumber(const ValueLevel& l) {
  return IsWhole(l) || IsReal(l);
}
inline bool IsSpecial(const ValueLevel& l) {
  return l.type == ValueType::kNA || l.type == ValueType::kERR;
}

inline int64_t WholeOf(const ValueLevel& l) {
  return l.type == ValueType::kInteger ? l.word : l.type == ValueType::kLong ? l.long_value : 0;
}
// Integer, Long and Real as a double; Text (and anything else) as 0.
inline double NumberOf(const ValueLevel& l) {
  if (IsReal(l)) return RealOf(l);
  return static_cast<double>(WholeOf(l));
}

inline bool FitsInteger(int64_t v) {
  return v >= -32768 && v <= 32767;
}
inline bool FitsLong(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX;
}

// A whole number as the narrowest of Integer and Long; false when it does not fit 32 bits.
inline bool SetWhole(ValueLevel& l, int64_t v) {
  if (FitsInteger(v)) {
    SetInteger(l, static_cast<int>(v));
    return true;
  }
  if (!FitsLong(v)) return false;
  SetLong(l, static_cast<int32_t>(v));
  return true;
}

// The conversion to Long: halves away from zero (or truncation), ERR when the rounded value
// does not fit 32 bits. Text becomes Long 0; NA and ERR stay.
inline void ToLong(ValueLevel& l, bool truncate = false) {
  switch (l.type) {
    case ValueType::kInteger:
      SetLong(l, l.word);
      return;
    case ValueType::kLong:
      return;
    case ValueType::kText:
      SetLong(l, 0);
      return;
    case ValueType::kReal:
    case ValueType::kRealInRegister: {
      double x = RealOf(l);
      double r = truncate ? std::trunc(x) : std::round(x);
      if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        SetErr(l);
        return;
      }
      SetLong(l, static_cast<int32_t>(r));
      return;
    }
    case ValueType::kNA:
    case ValueType::kERR:
      return;
    default:
      SetErr(l);
      return;
  }
}

// ToInteger: Long must fit 16 bits, Real is truncated then must fit; Text becomes 0.
inline void ToInteger(ValueLevel& l) {
  switch (l.type) {
    case ValueType::kInteger:
      return;
    case ValueType::kText:
      SetInteger(l, 0);
      return;
    case ValueType::kNA:
    case ValueType::kERR:
      return;
    case ValueType::kRange:
      SetErr(l);
      return;
    default:
      break;
  }
  if (IsReal(l)) ToLong(l, true);
  if (l.type == ValueType::kLong) {
    if (FitsInteger(l.long_value))
      SetInteger(l, l.long_value);
    else
      SetErr(l);
  }
}

inline void ToRealValue(ValueLevel& l) {
  if (IsWhole(l))
    SetReal(l, static_cast<double>(WholeOf(l)));
  else if (l.type == ValueType::kText)
    SetReal(l, 0.0);
  else if (l.type == ValueType::kRange)
    SetErr(l);
}

// ToTruth: Integer, Long and Real are 1 unless zero; Text is 0; NA and ERR stay.
inline void ToTruth(ValueLevel& l) {
  switch (l.type) {
    case ValueType::kInteger:
      SetInteger(l, l.word != 0);
      return;
    case ValueType::kLong:
      SetInteger(l, l.long_value != 0);
      return;
    case ValueType::kText:
      SetInteger(l, 0);
      return;
    case ValueType::kReal:
    case ValueType::kRealInRegister:
      SetInteger(l, RealOf(l) != 0);
      return;
    case ValueType::kNA:
    case ValueType::kERR:
      return;
    default:
      SetErr(l);
      return;
  }
}

}  // namespace sheetrun::formula::values
