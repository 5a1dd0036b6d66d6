// Type information: the descriptions of enumerations, integer subranges,
// sets, strings, classes and method types, and those of the built-in types.
#include <deque>

#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace {

// Type informations made at run time live as long as the process.
std::deque<TTypeInfo>& TypeStore() {
  static std::deque<TTypeInfo> store;
  return store;
}

PTypeInfo Keep(TTypeInfo ti) {
  TypeStore().push_back(std::move(ti));
  return &TypeStore().back();
}

PTypeInfo BooleanType() {
  static const PTypeInfo info = [] {
    TTypeInfo ti;
    ti.Kind = tkEnumeration;
    ti.Name = "Boolean";
    ti.OrdType = otUByte;
    ti.MinValue = 0;
    ti.MaxValue = 1;
    ti.EnumNames = {"False", "True"};
    return Keep(std::move(ti));
  }();
  return info;
}

}  // namespace

void RaiseMethodSignatureMismatch(const std::string& name) {
  throw EInvalidCast("Method " + name + " does not match the event's type");
}

PTypeInfo MakeEnumTypeInfo(const char* name, const char* names) {
  TTypeInfo ti;
  ti.Kind = tkEnumeration;
  ti.Name = name;
  std::string cur;
  for (const char* p = names;; ++p) {
    if (*p == ',' || *p == 0) {
      std::string n = Trim(cur);
      if (!n.empty()) ti.EnumNames.push_back(n);
      cur.clear();
      if (*p == 0) break;
    } else {
      cur += *p;
    }
  }
  ti.MinValue = 0;
  ti.MaxValue = static_cast<int64_t>(ti.EnumNames.size()) - 1;
  ti.OrdType = ti.EnumNames.size() <= 256 ? otUByte : otUWord;
  return Keep(std::move(ti));
}

PTypeInfo MakeIntTypeInfo(const char* name, TOrdType ord, int64_t min, int64_t max,
                          bool (*intToIdent)(int32_t, std::string&),
                          bool (*identToInt)(const std::string&, int32_t&)) {
  TTypeInfo ti;
  ti.IntToIdent = intToIdent;
  ti.IdentToInt = identToInt;
  ti.Kind = tkInteger;
  ti.Name = name;
  ti.OrdType = ord;
  ti.MinValue = min;
  ti.MaxValue = max;
  return Keep(std::move(ti));
}

PTypeInfo MakeShortStringTypeInfo(const char* name, int maxLength) {
  TTypeInfo ti;
  ti.Kind = tkString;
  ti.Name = name;
  ti.MaxLength = maxLength;
  return Keep(std::move(ti));
}

PTypeInfo MakeSetTypeInfo(const char* name, PTypeInfo element) {
  TTypeInfo ti;
  ti.Kind = tkSet;
  ti.Name = name;
  ti.CompType = element;
  size_t n = element->EnumNames.size();
  ti.OrdType = n <= 8 ? otUByte : (n <= 16 ? otUWord : otSLong);
  return Keep(std::move(ti));
}

PTypeInfo MakeClassTypeInfo(TClass cls) {
  TTypeInfo ti;
  ti.Kind = tkClass;
  ti.Name = cls->ClassName;
  ti.ClassType = cls;
  return Keep(std::move(ti));
}

PTypeInfo MakeMethodTypeInfo(const char* name) {
  TTypeInfo ti;
  ti.Kind = tkMethod;
  ti.Name = name;
  return Keep(std::move(ti));
}

PTypeInfo TTypeOf<bool>::Info() { return BooleanType(); }
PTypeInfo TTypeOf<int32_t>::Info() {
  static const PTypeInfo i = MakeIntTypeInfo("Integer", otSLong, INT32_MIN, INT32_MAX);
  return i;
}
PTypeInfo TTypeOf<uint32_t>::Info() {
  static const PTypeInfo i = MakeIntTypeInfo("Cardinal", otULong, 0, UINT32_MAX);
  return i;
}
PTypeInfo TTypeOf<int16_t>::Info() {
  static const PTypeInfo i = MakeIntTypeInfo("SmallInt", otSWord, INT16_MIN, INT16_MAX);
  return i;
}
PTypeInfo TTypeOf<uint16_t>::Info() {
  static const PTypeInfo i = MakeIntTypeInfo("Word", otUWord, 0, UINT16_MAX);
  return i;
}
PTypeInfo TTypeOf<int8_t>::Info() {
  static const PTypeInfo i = MakeIntTypeInfo("ShortInt", otSByte, INT8_MIN, INT8_MAX);
  return i;
}
PTypeInfo TTypeOf<uint8_t>::Info() {
  static const PTypeInfo i = MakeIntTypeInfo("Byte", otUByte, 0, UINT8_MAX);
  return i;
}
PTypeInfo TTypeOf<char>::Info() {
  static const PTypeInfo i = [] {
    TTypeInfo ti;
    ti.Kind = tkChar;
    ti.Name = "Char";
    ti.OrdType = otUByte;
    ti.MinValue = 0;
    ti.MaxValue = 255;
    return Keep(std::move(ti));
  }();
  return i;
}
PTypeInfo TTypeOf<double>::Info() {
  static const PTypeInfo i = [] {
    TTypeInfo ti;
    ti.Kind = tkFloat;
    ti.Name = "Double";
    return Keep(std::move(ti));
  }();
  return i;
}
PTypeInfo TTypeOf<std::string>::Info() {
  static const PTypeInfo i = [] {
    TTypeInfo ti;
    ti.Kind = tkLString;
    ti.Name = "string";
    return Keep(std::move(ti));
  }();
  return i;
}
