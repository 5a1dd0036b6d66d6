// Pieces of type information that the form-file reader and property access
// by name share.
#pragma once

#include <cstdint>

#include "vcl/TypInfo.h"

namespace typinfo {

// The range of an ordinal's storage, whatever its declared subrange: a value
// read for a property must fit it; within it, a value outside the subrange
// reaches the setter as it is (setters do not validate).
inline void StorageRange(TOrdType ord, int64_t& lo, int64_t& hi) {
  switch (ord) {
    case otSByte:
      lo = INT8_MIN;
      hi = INT8_MAX;
      break;
    case otUByte:
      lo = 0;
      hi = UINT8_MAX;
      break;
    case otSWord:
      lo = INT16_MIN;
      hi = INT16_MAX;
      break;
    case otUWord:
      lo = 0;
      hi = UINT16_MAX;
      break;
    case otSLong:
      lo = INT32_MIN;
      hi = INT32_MAX;
      break;
    case otULong:
      lo = 0;
      hi = UINT32_MAX;
      break;
  }
}

inline bool FitsStorage(TOrdType ord, int64_t v) {
  int64_t lo = INT32_MIN, hi = INT32_MAX;
  StorageRange(ord, lo, hi);
  return v >= lo && v <= hi;
}

}  // namespace typinfo

namespace typinfo {

// EPropertyError: the property has no setter.
[[noreturn]] void RaiseReadOnly(PPropInfo prop);

}  // namespace typinfo
