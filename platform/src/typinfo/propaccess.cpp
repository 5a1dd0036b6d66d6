// Property access by name: reading and writing published properties of an
// object through their type information, and enumerations and sets as text.
#include "typinfo/typinfo_internal.h"
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace {

[[noreturn]] void UnknownProperty(const TObject* obj, const std::string& name) {
  throw EPropertyError("Unknown property: \"" + name + "\" in class " + obj->ClassName());
}

// Looks the name up in the object's class and throws EPropertyError when it is absent, so callers
// by name never see null.
PPropInfo Require(const TObject* obj, const std::string& name) {
  PPropInfo p = GetPropInfo(obj, name);
  if (!p) UnknownProperty(obj, name);
  return p;
}

}  // namespace

void typinfo::RaiseReadOnly(PPropInfo prop) {
  throw EPropertyError("Property " + prop->Name + " is read-only");
}

namespace {

[[noreturn]] void WrongKind(PPropInfo prop) {
  throw EPropertyError("Property " + prop->Name + " is not of a matching type");
}

}  // namespace

// A null object gives null; otherwise the class's resolved index answers, and that index includes
// inherited properties.
PPropInfo GetPropInfo(const TObject* obj, const std::string& name) {
  return obj ? obj->ClassType()->FindProp(name) : nullptr;
}

PPropInfo GetPropInfo(TClass cls, const std::string& name) {
  return cls ? cls->FindProp(name) : nullptr;
}

// StoredNever wins over everything; without a stored function a property is stored, and with one
// its answer decides.
bool IsStoredProp(const TObject* obj, PPropInfo prop) {
  if (prop->StoredNever) return false;
  return !prop->StoredFn || prop->StoredFn(obj);
}

// An ordinal matches its default only when one is declared (not NoDefault). Strings count as
// default when empty, floats at zero, methods when unassigned and objects when nil; any other kind
// never does.
bool IsDefaultPropValue(const TObject* obj, PPropInfo prop) {
  switch (prop->PropType->Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
      return prop->Default != NoDefault && prop->GetOrd(obj) == prop->Default;
    case tkString:
    case tkLString:
    case tkWString:
      return prop->GetStr(obj).empty();
    case tkFloat:
      return prop->GetFloat(obj) == 0;
    case tkMethod:
      return !prop->GetMethod(obj).Assigned();
    case tkClass:
      return prop->GetObj(obj) == nullptr;
    default:
      return false;
  }
}

// The kind check is the presence of the ordinal getter; a property without it raises the
// matching-type error.
int64_t GetOrdProp(const TObject* obj, PPropInfo prop) {
  if (!prop->GetOrd) WrongKind(prop);
  return prop->GetOrd(obj);
}

int64_t GetOrdProp(const TObject* obj, const std::string& name) {
  return GetOrdProp(obj, Require(obj, name));
}

// The read-only check comes first, so a property without a setter reports read-only even when its
// kind is wrong too.
void SetOrdProp(TObject* obj, PPropInfo prop, int64_t value) {
  if (!prop->HasSetter) typinfo::RaiseReadOnly(prop);
  if (!prop->SetOrd) WrongKind(prop);
  prop->SetOrd(obj, value);
}

void SetOrdProp(TObject* obj, const std::string& name, int64_t value) {
  SetOrdProp(obj, Require(obj, name), value);
}

std::string GetEnumProp(const TObject* obj, const std::string& name) {
  PPropInfo p = Require(obj, name);
  return GetEnumName(p->PropType, GetOrdProp(obj, p));
}

// The name matches ignoring case; an unknown name raises EPropertyConvertError before the setter
// is reached.
void SetEnumProp(TObject* obj, const std::string& name, const std::string& value) {
  PPropInfo p = Require(obj, name);
  int v = GetEnumValue(p->PropType, value);
  if (v < 0) throw EPropertyConvertError("Invalid property element: " + value);
  SetOrdProp(obj, p, v);
}

std::string GetStrProp(const TObject* obj, PPropInfo prop) {
  if (!prop->GetStr) WrongKind(prop);
  return prop->GetStr(obj);
}

std::string GetStrProp(const TObject* obj, const std::string& name) {
  return GetStrProp(obj, Require(obj, name));
}

// With MaxLength 3, "abcdef" reaches the setter as "abc"; the long string kinds pass whole.
void SetStrProp(TObject* obj, PPropInfo prop, const std::string& value) {
  if (!prop->HasSetter) typinfo::RaiseReadOnly(prop);
  if (!prop->SetStr) WrongKind(prop);
  // A short string keeps at most its declared number of bytes.
  if (prop->PropType->Kind == tkString &&
      value.size() > static_cast<size_t>(prop->PropType->MaxLength))
    prop->SetStr(obj, value.substr(0, static_cast<size_t>(prop->PropType->MaxLength)));
  else
    prop->SetStr(obj, value);
}

void SetStrProp(TObject* obj, const std::string& name, const std::string& value) {
  SetStrProp(obj, Require(obj, name), value);
}

std::string GetSetProp(const TObject* obj, const std::string& name, bool brackets) {
  PPropInfo p = Require(obj, name);
  if (p->PropType->Kind != tkSet) WrongKind(p);
  return SetToString(p->PropType, static_cast<uint32_t>(GetOrdProp(obj, p)), brackets);
}

void SetSetProp(TObject* obj, const std::string& name, const std::string& value) {
  PPropInfo p = Require(obj, name);
  if (p->PropType->Kind != tkSet) WrongKind(p);
  SetOrdProp(obj, p, StringToSet(p->PropType, value));
}

TObject* GetObjectProp(const TObject* obj, const std::string& name) {
  PPropInfo p = Require(obj, name);
  if (!p->GetObj) WrongKind(p);
  return p->GetObj(obj);
}

TMethod GetMethodProp(const TObject* obj, const std::string& name) {
  PPropInfo p = Require(obj, name);
  if (!p->GetMethod) WrongKind(p);
  return p->GetMethod(obj);
}

void SetMethodProp(TObject* obj, const std::string& name, const TMethod& value) {
  PPropInfo p = Require(obj, name);
  if (!p->SetMethod) WrongKind(p);
  p->SetMethod(obj, value);
}

// A value outside 0 .. count-1, negative ones included, gives the empty string.
std::string GetEnumName(PTypeInfo type, int64_t value) {
  if (value < 0 || value >= static_cast<int64_t>(type->EnumNames.size())) return "";
  return type->EnumNames[static_cast<size_t>(value)];
}

// Returns the index of the first name equal ignoring case, or -1.
int GetEnumValue(PTypeInfo type, const std::string& name) {
  for (size_t i = 0; i < type->EnumNames.size(); ++i)
    if (SameText(type->EnumNames[i], name)) return static_cast<int>(i);
  return -1;
}

// Bit i stands for element name i, checked for at most the first 32 names. With names a, b, c and
// bits 5, the result is "[a, c]" with brackets and "a,c" without.
std::string SetToString(PTypeInfo setType, uint32_t bits, bool brackets) {
  std::string s;
  PTypeInfo el = setType->CompType;
  for (size_t i = 0; i < el->EnumNames.size() && i < 32; ++i) {
    if (bits & (uint32_t{1} << i)) {
      if (!s.empty()) s += brackets ? ", " : ",";
      s += el->EnumNames[i];
    }
  }
  return brackets ? "[" + s + "]" : s;
}

// Trims the text, strips one pair of brackets, splits at commas and sets the bit of each trimmed
// member. Over a, b, c, "[a, c]" gives 5, and "" or "[]" give 0. EPropertyConvertError is raised
// for an unknown member, a member at ordinal 32 or above, an opening bracket without a closing
// one, or an empty item beside a comma ("a,", "a,,b").
uint32_t StringToSet(PTypeInfo setType, const std::string& text) {
  std::string t = Trim(text);
  if (!t.empty() && t.front() == '[') {
    if (t.back() != ']') throw EPropertyConvertError("Invalid property element: " + text);
    t = t.substr(1, t.size() - 2);
  }
  uint32_t bits = 0;
  size_t start = 0;
  // The test is <= so the item after the last comma is read even when it is empty, which is how
  // "a," is caught.
  while (start <= t.size()) {
    size_t comma = t.find(',', start);
    if (comma == std::string::npos) comma = t.size();
    std::string name = Trim(t.substr(start, comma - start));
    if (!name.empty()) {
      int v = GetEnumValue(setType->CompType, name);
      if (v < 0 || v >= 32) throw EPropertyConvertError("Invalid property element: " + name);
      bits |= uint32_t{1} << v;
    } else if (!Trim(t).empty()) {
      // Only the empty set has no member; a comma needs one on each side.
      throw EPropertyConvertError("Invalid property element: " + text);
    }
    start = comma + 1;
  }
  return bits;
}
