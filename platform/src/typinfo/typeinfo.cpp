// Type information: the descriptions of enumerations, integer subranges,
// sets, strings, classes and method types, and those of the built-in types.
#include <deque>
#include <limits>

#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace {

// Type informations made at run time live as long as the process.
std::deque<TTypeInfo>& TypeStore() {
  // A deque keeps the address of each stored entry valid as more are appended, so the pointers
  // handed out stay good.
  static std::deque<TTypeInfo> store;
  return store;
}

// Every call stores a new entry; nothing is shared or deduplicated, and the returned pointer lasts
// for the process.
PTypeInfo Keep(TTypeInfo ti) {
  TypeStore().push_back(std::move(ti));
  return &TypeStore().back();
}

// A description of a type of this kind and name; ordinal types add their
// storage and range.
TTypeInfo Describe(TTypeKind kind, std::string name, TOrdType ord = otSLong, int64_t min = 0,
                   int64_t max = 0) {
  TTypeInfo ti;
  ti.Kind = kind;
  ti.Name = std::move(name);
  ti.OrdType = ord;
  ti.MinValue = min;
  ti.MaxValue = max;
  return ti;
}

PTypeInfo BooleanType() {
  // Built on the first call only; False and True take ordinals 0 and 1 in one unsigned byte.
  static const PTypeInfo info = [] {
    TTypeInfo ti = Describe(tkEnumeration, "Boolean", otUByte, 0, 1);
    ti.EnumNames = {"False", "True"};
    return Keep(std::move(ti));
  }();
  return info;
}

// A built-in integer type over the whole range of T.
template <class T>
PTypeInfo IntegerType(const char* name, TOrdType ord) {
  // One description per T, made on its first call from the name and storage given then.
  static const PTypeInfo info =
      MakeIntTypeInfo(name, ord, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  return info;
}

// A built-in type that is a kind and a name.
template <TTypeKind K>
PTypeInfo NamedType(const char* name) {
  static const PTypeInfo info = Keep(Describe(K, name));
  return info;
}

}  // namespace

void RaiseMethodSignatureMismatch(const std::string& name) {
  throw EInvalidCast("Method " + name + " does not match the event's type");
}

// Splits the comma list, trims each name and drops empty ones: "Red, Green,,Blue" gives three
// names, range 0 .. 2 and byte storage. Up to 256 names fit a byte and more take a word; an empty
// list leaves MaxValue at -1.
PTypeInfo MakeEnumTypeInfo(const char* name, const char* names) {
  TTypeInfo ti = Describe(tkEnumeration, name);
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

// The two conversion functions let an integer property read and write named constants in form
// text; either may be null.
PTypeInfo MakeIntTypeInfo(const char* name, TOrdType ord, int64_t min, int64_t max,
                          bool (*intToIdent)(int32_t, std::string&),
                          bool (*identToInt)(const std::string&, int32_t&)) {
  TTypeInfo ti = Describe(tkInteger, name, ord, min, max);
  ti.IntToIdent = intToIdent;
  ti.IdentToInt = identToInt;
  return Keep(std::move(ti));
}

PTypeInfo MakeShortStringTypeInfo(const char* name, int maxLength) {
  TTypeInfo ti = Describe(tkString, name);
  ti.MaxLength = maxLength;
  return Keep(std::move(ti));
}

// Storage follows the element count: up to 8 a byte, up to 16 a word, more a 32-bit long; 10
// elements give otUWord.
PTypeInfo MakeSetTypeInfo(const char* name, PTypeInfo element) {
  const size_t n = element->EnumNames.size();
  TTypeInfo ti = Describe(tkSet, name, n <= 8 ? otUByte : (n <= 16 ? otUWord : otSLong));
  ti.CompType = element;
  return Keep(std::move(ti));
}

// The description takes the class's name and points back at the class.
PTypeInfo MakeClassTypeInfo(TClass cls) {
  TTypeInfo ti = Describe(tkClass, cls->ClassName);
  ti.ClassType = cls;
  return Keep(std::move(ti));
}

PTypeInfo MakeMethodTypeInfo(const char* name) { return Keep(Describe(tkMethod, name)); }

PTypeInfo TTypeOf<bool>::Info() { return BooleanType(); }
PTypeInfo TTypeOf<int32_t>::Info() { return IntegerType<int32_t>("Integer", otSLong); }
PTypeInfo TTypeOf<uint32_t>::Info() { return IntegerType<uint32_t>("Cardinal", otULong); }
PTypeInfo TTypeOf<int16_t>::Info() { return IntegerType<int16_t>("SmallInt", otSWord); }
PTypeInfo TTypeOf<uint16_t>::Info() { return IntegerType<uint16_t>("Word", otUWord); }
PTypeInfo TTypeOf<int8_t>::Info() { return IntegerType<int8_t>("ShortInt", otSByte); }
PTypeInfo TTypeOf<uint8_t>::Info() { return IntegerType<uint8_t>("Byte", otUByte); }
PTypeInfo TTypeOf<char>::Info() {
  // Char is an unsigned byte, 0 .. 255.
  static const PTypeInfo i = Keep(Describe(tkChar, "Char", otUByte, 0, 255));
  return i;
}
// Double and string carry only a kind and a name; their ordinal fields keep Describe's defaults.
PTypeInfo TTypeOf<double>::Info() { return NamedType<tkFloat>("Double"); }
PTypeInfo TTypeOf<std::string>::Info() { return NamedType<tkLString>("string"); }
