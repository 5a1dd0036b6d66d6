// Property editors: the base class and the standard editors by type kind.
// Values read as the Object Inspector shows them: numbers in decimal,
// identifiers of enumerations, colours and cursors by name, sets as [a,b],
// strings and characters as they are (no quotes), objects as (TClass).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/DsgnIntf.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

namespace {

// Every SetValue that rejects text goes through here, so the message names the property and echoes
// the untrimmed text.
[[noreturn]] void InvalidValue(TPropertyEditor& editor, const std::string& text) {
  throw EPropertyError("Invalid value for property " + editor.GetName() + ": " + text);
}

// An integer as typed: decimal with an optional sign, or $ and up to
// sixteen hex digits. Eight hex digits or fewer give the 32 bits of the
// value, read signed for a type that has negative values: $80000000 is
// clScrollBar for a colour.
bool ParseInteger(const std::string& raw, PTypeInfo type, int64_t& value) {
  const std::string text = Trim(raw);
  if (text.empty()) return false;
  size_t i = 0;
  bool negative = false;
  // Only one sign is accepted: in "+-5" the second sign reaches from_chars, which rejects it for
  // an unsigned target.
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  // A lone sign or "$" with no digits is rejected.
  if (first == last) return false;
  uint64_t u = 0;
  auto [end, ec] = std::from_chars(first, last, u, hex ? 16 : 10);
  // Trailing characters fail the end check. Magnitudes above INT64_MAX are refused so the cast
  // below cannot wrap.
  if (ec != std::errc() || end != last || u > static_cast<uint64_t>(INT64_MAX)) return false;
  auto v = static_cast<int64_t>(u);
  // The count includes leading zeros: "$0080000000" has ten digits, so it stays 2147483648 even
  // for a signed type.
  if (hex && last - first <= 8 && type->MinValue < 0)
    v = static_cast<int32_t>(static_cast<uint32_t>(u));
  // The sign is applied after the 32-bit reading, so "-$FFFFFFFF" for a signed type gives -(-1) =
  // 1.
  value = negative ? -v : v;
  return true;
}

// Shows the low 32 bits as eight upper-case hex digits: -1 gives "$FFFFFFFF" and 255 gives
// "$000000FF".
std::string Hex8(int64_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(static_cast<uint32_t>(v)));
  return buf;
}

}  // namespace

// ---------------------------------------------------------------------------
// TPropertyEditor

TPropertyEditor::TPropertyEditor(TFormDesigner* designer, int propCount)
    : FDesigner(designer), FProps(static_cast<size_t>(propCount < 0 ? 0 : propCount)) {}

TPropertyEditor::~TPropertyEditor() = default;

VCL_PROPERTY_EDITOR_CLASS(TPropertyEditor)

void TPropertyEditor::Activate() {}

// The base editor has no value to compare, so it reports equal only for a single instance.
bool TPropertyEditor::AllEqual() { return PropCount() == 1; }

// Cycles to the entry after the current value, ignoring case, and wraps at the end. With values
// False and True and current True, next is (1+1)%2 = 0, so False. A current value not in the list
// gives the first entry.
void TPropertyEditor::Edit() {
  if (!GetAttributes().Contains(paValueList)) return;
  std::vector<std::string> values;
  GetValues([&](const std::string& v) { values.push_back(v); });
  if (values.empty()) return;
  const std::string current = GetValue();
  size_t next = 0;
  for (size_t i = 0; i < values.size(); ++i)
    if (SameText(values[i], current)) {
      next = (i + 1) % values.size();
      break;
    }
  SetValue(values[next]);
}

// Without paValueList the base Edit returns at once.
TPropertyAttributes TPropertyEditor::GetAttributes() { return {paMultiSelect, paRevertable}; }

int TPropertyEditor::GetEditLimit() { return 255; }

std::string TPropertyEditor::GetName() {
  PPropInfo p = GetPropInfo();
  // Reads the first entry, so the name is empty until entries are set.
  return p ? p->Name : std::string();
}

void TPropertyEditor::GetProperties(const TGetPropEditProc&) {}

std::string TPropertyEditor::GetValue() { return "(unknown)"; }

void TPropertyEditor::GetValues(const TGetStrProc&) {}

void TPropertyEditor::Initialize() {}

void TPropertyEditor::SetValue(const std::string&) {}

TPersistent* TPropertyEditor::GetComponent(int index) const {
  // Any index is out of range on an editor with no entries.
  if (index < 0 || index >= PropCount())
    throw EListError("Property editor instance index out of bounds (" + std::to_string(index) +
                     ")");
  return FProps[static_cast<size_t>(index)].Instance;
}

PPropInfo TPropertyEditor::GetPropInfoAt(int index) const {
  if (index < 0 || index >= PropCount())
    throw EListError("Property editor instance index out of bounds (" + std::to_string(index) +
                     ")");
  return FProps[static_cast<size_t>(index)].PropInfo;
}

PPropInfo TPropertyEditor::GetPropInfo() const {
  // Unlike GetPropInfoAt this does not throw: with no entries it returns null.
  return FProps.empty() ? nullptr : FProps.front().PropInfo;
}

PTypeInfo TPropertyEditor::GetPropType() const {
  PPropInfo p = GetPropInfo();
  return p ? p->PropType : nullptr;
}

void TPropertyEditor::SetPropEntry(int index, TPersistent* instance, PPropInfo propInfo) {
  // Writing through operator[] is unchecked, so the range check must come first.
  GetComponent(index);  // checks the index
  FProps[static_cast<size_t>(index)] = {instance, propInfo};
}

int64_t TPropertyEditor::GetOrdValueAt(int index) const {
  return GetOrdProp(GetComponent(index), GetPropInfoAt(index));
}

void TPropertyEditor::SetOrdValue(int64_t value) {
  // Writes the same value to every instance in entry order, then notifies the designer once.
  for (const TInstProp& e : FProps) SetOrdProp(e.Instance, e.PropInfo, value);
  Modified();
}

std::string TPropertyEditor::GetStrValueAt(int index) const {
  return GetStrProp(GetComponent(index), GetPropInfoAt(index));
}

void TPropertyEditor::SetStrValue(const std::string& value) {
  for (const TInstProp& e : FProps) SetStrProp(e.Instance, e.PropInfo, value);
  Modified();
}

double TPropertyEditor::GetFloatValueAt(int index) const {
  return GetPropInfoAt(index)->GetFloat(GetComponent(index));
}

void TPropertyEditor::SetFloatValue(double value) {
  for (const TInstProp& e : FProps) {
    // Checked per instance. A read-only entry throws after earlier instances were already written,
    // and Modified is not reached.
    if (!e.PropInfo->HasSetter || !e.PropInfo->SetFloat)
      throw EPropertyError("Property " + e.PropInfo->Name + " is read-only");
    e.PropInfo->SetFloat(e.Instance, value);
  }
  Modified();
}

TObject* TPropertyEditor::GetObjValueAt(int index) const {
  return GetPropInfoAt(index)->GetObj(GetComponent(index));
}

void TPropertyEditor::SetObjValue(TObject* value) {
  for (const TInstProp& e : FProps) {
    if (!e.PropInfo->HasSetter || !e.PropInfo->SetObj)
      throw EPropertyError("Property " + e.PropInfo->Name + " is read-only");
    e.PropInfo->SetObj(e.Instance, value);
  }
  Modified();
}

TMethod TPropertyEditor::GetMethodValueAt(int index) const {
  return GetPropInfoAt(index)->GetMethod(GetComponent(index));
}

void TPropertyEditor::SetMethodValue(const TMethod& value) {
  for (const TInstProp& e : FProps) {
    if (!e.PropInfo->HasSetter || !e.PropInfo->SetMethod)
      throw EPropertyError("Property " + e.PropInfo->Name + " is read-only");
    e.PropInfo->SetMethod(e.Instance, value);
  }
  Modified();
}

void TPropertyEditor::Modified() {
  // Without a designer the change is not reported anywhere.
  if (FDesigner) FDesigner->Modified();
}

// ---------------------------------------------------------------------------
// Ordinals

VCL_PROPERTY_EDITOR_CLASS(TOrdinalProperty)

bool TOrdinalProperty::AllEqual() {
  // Each later instance is compared with the first; a single instance is always equal.
  for (int i = 1; i < PropCount(); ++i)
    if (GetOrdValueAt(i) != GetOrdValue()) return false;
  return true;
}

int TOrdinalProperty::GetEditLimit() { return 63; }

VCL_PROPERTY_EDITOR_CLASS(TIntegerProperty)

std::string TIntegerProperty::GetValue() {
  PTypeInfo t = GetPropType();
  std::string ident;
  // Named constants from IntToToIdent win over the number; the value is cut to 32 bits for the
  // lookup.
  if (t->IntToIdent && t->IntToIdent(static_cast<int32_t>(GetOrdValue()), ident)) return ident;
  return IntToStr(GetOrdValue());
}

void TIntegerProperty::SetValue(const std::string& value) {
  PTypeInfo t = GetPropType();
  int32_t ident = 0;
  // Identifiers are tried before numbers. A value reached by name skips the MinValue/MaxValue
  // check below.
  if (t->IdentToInt && t->IdentToInt(Trim(value), ident)) {
    SetOrdValue(ident);
    return;
  }
  int64_t v = 0;
  if (!ParseInteger(value, t, v)) InvalidValue(*this, value);
  // For a type of 0..255, "$1FF" parses to 511 and is refused here with "Value must be between 0
  // and 255".
  if (v < t->MinValue || v > t->MaxValue)
    throw EPropertyError("Value must be between " + IntToStr(t->MinValue) + " and " +
                         IntToStr(t->MaxValue));
  SetOrdValue(v);
}

VCL_PROPERTY_EDITOR_CLASS(TCharProperty)

std::string TCharProperty::GetValue() {
  int64_t c = GetOrdValue();
  // Only codes 33 to 127 show as themselves: 'A' gives "A", a space gives "#32", and 200 gives
  // "#200".
  if (c > 32 && c < 128) return std::string(1, static_cast<char>(c));
  return "#" + IntToStr(c);
}

void TCharProperty::SetValue(const std::string& value) {
  PTypeInfo t = GetPropType();
  int64_t c = 0;
  // The text is not trimmed. One character is taken literally, so " " sets 32 and "#" sets 35;
  // "#$41" parses to 65; empty text sets 0, which must still pass the range check.
  if (value.size() == 1) {
    c = static_cast<unsigned char>(value[0]);
  } else if (value.size() > 1 && value[0] == '#') {
    if (!ParseInteger(value.substr(1), t, c)) InvalidValue(*this, value);
  } else if (!value.empty()) {
    InvalidValue(*this, value);
  }
  if (c < t->MinValue || c > t->MaxValue)
    throw EPropertyError("Value must be between " + IntToStr(t->MinValue) + " and " +
                         IntToStr(t->MaxValue));
  SetOrdValue(c);
}

VCL_PROPERTY_EDITOR_CLASS(TEnumProperty)

TPropertyAttributes TEnumProperty::GetAttributes() {
  // paValueList lets the base Edit step to the next enumeration name.
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TEnumProperty::GetValue() {
  std::string name = GetEnumName(GetPropType(), GetOrdValue());
  // An ordinal with no name shows as its number.
  return name.empty() ? IntToStr(GetOrdValue()) : name;
}

void TEnumProperty::GetValues(const TGetStrProc& proc) {
  for (const std::string& n : GetPropType()->EnumNames) proc(n);
}

void TEnumProperty::SetValue(const std::string& value) {
  int v = GetEnumValue(GetPropType(), Trim(value));
  // GetEnumValue gives a negative result for a name that is not found.
  if (v < 0) InvalidValue(*this, value);
  SetOrdValue(v);
}

VCL_PROPERTY_EDITOR_CLASS(TBoolProperty)

// ---------------------------------------------------------------------------
// Sets

VCL_PROPERTY_EDITOR_CLASS(TSetProperty)

TPropertyAttributes TSetProperty::GetAttributes() {
  // The set as a whole is read-only; it is changed through one child editor per element.
  return {paMultiSelect, paSubProperties, paReadOnly, paRevertable};
}

void TSetProperty::GetProperties(const TGetPropEditProc& proc) {
  const auto& names = GetPropType()->CompType->EnumNames;
  // At most 32 children, since the value is handled as 32 bits.
  for (size_t i = 0; i < names.size() && i < 32; ++i)
    proc(std::make_unique<TSetElementProperty>(*this, static_cast<int>(i)));
}

std::string TSetProperty::GetValue() {
  return "[" + SetToString(GetPropType(), static_cast<uint32_t>(GetOrdValue()), false) + "]";
}

void TSetProperty::SetValue(const std::string& value) {
  uint32_t bits = 0;
  try {
    // StringToSet's conversion error is turned into InvalidValue, so the message names the
    // property.
    bits = StringToSet(GetPropType(), value);
  } catch (const EPropertyConvertError&) {
    InvalidValue(*this, value);
  }
  SetOrdValue(bits);
}

TSetElementProperty::TSetElementProperty(const TPropertyEditor& parent, int element)
    : TPropertyEditor(parent.Designer(), parent.PropCount()), FElement(element) {
  // The child copies the parent's instance and property pairs, so it reads and writes the same set
  // on the same instances.
  for (int i = 0; i < parent.PropCount(); ++i)
    SetPropEntry(i, parent.GetComponent(i), parent.GetPropInfoAt(i));
}

bool TSetElementProperty::AllEqual() {
  // Element 3 gives bit 0x8.
  const uint32_t bit = uint32_t{1} << FElement;
  const bool first = (static_cast<uint32_t>(GetOrdValue()) & bit) != 0;
  for (int i = 1; i < PropCount(); ++i)
    if (((static_cast<uint32_t>(GetOrdValueAt(i)) & bit) != 0) != first) return false;
  return true;
}

TPropertyAttributes TSetElementProperty::GetAttributes() {
  return {paMultiSelect, paValueList, paSortList};
}

std::string TSetElementProperty::GetName() {
  return GetPropType()->CompType->EnumNames[static_cast<size_t>(FElement)];
}

std::string TSetElementProperty::GetValue() {
  // With set bits 0b0101, element 2 reads (5 >> 2) & 1 = 1, so "True".
  return (static_cast<uint32_t>(GetOrdValue()) >> FElement) & 1 ? "True" : "False";
}

void TSetElementProperty::GetValues(const TGetStrProc& proc) {
  proc("False");
  proc("True");
}

void TSetElementProperty::SetValue(const std::string& value) {
  // Accepts the identifiers of the bool type; a nonzero value sets the bit and zero clears it.
  const int v = GetEnumValue(TTypeOf<bool>::Info(), Trim(value));
  if (v < 0) InvalidValue(*this, value);
  // Each instance keeps its other elements.
  const uint32_t bit = uint32_t{1} << FElement;
  // Each instance gets its own read-modify-write through SetOrdProp, because SetOrdValue would
  // copy one whole set to all. Modified is called once, after the loop.
  for (int i = 0; i < PropCount(); ++i) {
    auto bits = static_cast<uint32_t>(GetOrdValueAt(i));
    bits = v ? bits | bit : bits & ~bit;
    SetOrdProp(GetComponent(i), GetPropInfoAt(i), bits);
  }
  Modified();
}

// ---------------------------------------------------------------------------
// Floats and strings

VCL_PROPERTY_EDITOR_CLASS(TFloatProperty)

bool TFloatProperty::AllEqual() {
  // An exact comparison, so values that differ only by rounding count as different.
  for (int i = 1; i < PropCount(); ++i)
    if (GetFloatValueAt(i) != GetFloatValue()) return false;
  return true;
}

// The text comes from the first instance only.
std::string TFloatProperty::GetValue() { return PropValueToText(GetComponent(0), GetPropInfo()); }

void TFloatProperty::SetValue(const std::string& value) {
  const std::string text = Trim(value);
  char* end = nullptr;
  // The whole trimmed text must be consumed: "1.5x" stops at 'x' and fails. A result that is not
  // finite also fails, so "1e400", which overflows to infinity, is refused.
  double v = text.empty() ? 0 : std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v))
    throw EPropertyError("'" + value + "' is not a valid floating point value");
  SetFloatValue(v);
}

VCL_PROPERTY_EDITOR_CLASS(TStringProperty)

bool TStringProperty::AllEqual() {
  for (int i = 1; i < PropCount(); ++i)
    if (GetStrValueAt(i) != GetStrValue()) return false;
  return true;
}

int TStringProperty::GetEditLimit() {
  PTypeInfo t = GetPropType();
  // Only tkString types carry a MaxLength; every other string kind gets 255.
  return t->Kind == tkString ? t->MaxLength : 255;
}

std::string TStringProperty::GetValue() { return GetStrValue(); }

void TStringProperty::SetValue(const std::string& value) { SetStrValue(value); }

VCL_PROPERTY_EDITOR_CLASS(TComponentNameProperty)

TPropertyAttributes TComponentNameProperty::GetAttributes() { return {}; }

// 63.
int TComponentNameProperty::GetEditLimit() { return 63; }

// ---------------------------------------------------------------------------
// Objects and components

VCL_PROPERTY_EDITOR_CLASS(TClassProperty)

TPropertyAttributes TClassProperty::GetAttributes() {
  // The object itself is not replaced here; its fields are edited as subproperties.
  return {paMultiSelect, paSubProperties, paReadOnly};
}

void TClassProperty::GetProperties(const TGetPropEditProc& proc) {
  std::vector<TPersistent*> objects;
  for (int i = 0; i < PropCount(); ++i) {
    auto* o = dynamic_cast<TPersistent*>(GetObjValueAt(i));
    // If any instance holds null or a non-TPersistent object, no subproperties are offered at all.
    if (!o) return;
    objects.push_back(o);
  }
  GetComponentProperties(objects, tkProperties, Designer(), proc);
}

// Shows the declared property type's name, not the runtime class of the object held.
std::string TClassProperty::GetValue() { return "(" + GetPropType()->Name + ")"; }

VCL_PROPERTY_EDITOR_CLASS(TComponentProperty)

bool TComponentProperty::AllEqual() {
  // Compares object pointers, not names.
  for (int i = 1; i < PropCount(); ++i)
    if (GetObjValueAt(i) != GetObjValue()) return false;
  return true;
}

TPropertyAttributes TComponentProperty::GetAttributes() {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

int TComponentProperty::GetEditLimit() { return 127; }

std::string TComponentProperty::GetValue() {
  auto* c = dynamic_cast<TComponent*>(GetObjValue());
  // A null value, or one that is not a component, shows as empty text.
  if (!c) return "";
  return Designer() ? Designer()->GetComponentName(c) : c->Name();
}

void TComponentProperty::GetValues(const TGetStrProc& proc) {
  // Lists components of the property's class; without a designer the list is empty.
  if (Designer()) Designer()->GetComponentNames(GetPropType()->ClassType, proc);
}

void TComponentProperty::SetValue(const std::string& value) {
  const std::string name = Trim(value);
  // Blank text clears the reference.
  if (name.empty()) {
    SetObjValue(nullptr);
    return;
  }
  // Names resolve only through the designer, so without one any non-blank name is refused.
  TComponent* c = Designer() ? Designer()->GetComponent(name) : nullptr;
  TClass cls = GetPropType()->ClassType;
  if (!c || (cls && !c->InheritsFrom(cls))) InvalidValue(*this, value);
  SetObjValue(c);
}

// ---------------------------------------------------------------------------
// Events

VCL_PROPERTY_EDITOR_CLASS(TMethodProperty)

bool TMethodProperty::AllEqual() {
  for (int i = 1; i < PropCount(); ++i)
    if (GetMethodValueAt(i).Code != GetMethodValue().Code) return false;
  return true;
}

void TMethodProperty::Edit() {
  // An unassigned handler gets a generated name: component Button1 with event OnClick gives
  // "Button1Click". SetValue creates the method through the designer, which is then asked to show
  // it.
  if (!GetMethodValue().Assigned()) SetValue(GetFormMethodName() + GetTrimmedEventName());
  if (Designer()) Designer()->ShowMethod(GetValue());
}

TPropertyAttributes TMethodProperty::GetAttributes() {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

int TMethodProperty::GetEditLimit() { return 63; }

std::string TMethodProperty::GetValue() {
  TMethod m = GetMethodValue();
  // The designer's name is preferred; without one the method info's own name is used.
  if (Designer()) return Designer()->GetMethodName(m);
  return m.Code ? m.Code->Name : std::string();
}

void TMethodProperty::GetValues(const TGetStrProc& proc) {
  if (Designer()) Designer()->GetMethods(proc);
}

void TMethodProperty::SetValue(const std::string& value) {
  const std::string name = Trim(value);
  // Blank text clears the handler by setting an empty TMethod.
  if (name.empty()) {
    SetMethodValue(TMethod{});
    return;
  }
  if (!IsValidIdent(name)) throw EPropertyError("'" + name + "' is not a valid identifier");
  if (!Designer()) throw EPropertyError("No designer to make the method " + name);
  // CreateMethod reuses an existing method with that name or makes a new one, so the same name can
  // serve several events.
  SetMethodValue(Designer()->CreateMethod(name));
}

std::string TMethodProperty::GetFormMethodName() {
  // Only the first instance names the method. The form uses its class name minus a leading T, so
  // "TForm1" gives "Form1"; other components use Name; any other object uses its name path.
  TPersistent* instance = GetComponent(0);
  std::string name;
  if (Designer() && instance == Designer()->Form()) {
    name = instance->ClassName();
    if (!name.empty() && (name[0] == 'T' || name[0] == 't')) name.erase(0, 1);
  } else if (auto* c = dynamic_cast<TComponent*>(instance)) {
    name = c->Name();
  } else {
    name = instance->GetNamePath();
  }
  // Dots are removed so the result can start an identifier.
  std::erase(name, '.');
  if (name.empty()) throw EPropertyError("Cannot create a method for an unnamed component");
  return name;
}

std::string TMethodProperty::GetTrimmedEventName() {
  std::string name = GetName();
  // Strips "On" in any case: "OnClick" gives "Click", while a one-letter name is kept as it is.
  if (name.size() >= 2 && (name[0] == 'O' || name[0] == 'o') && (name[1] == 'N' || name[1] == 'n'))
    name.erase(0, 2);
  return name;
}

// ---------------------------------------------------------------------------
// Colours and cursors

VCL_PROPERTY_EDITOR_CLASS(TColorProperty)

TPropertyAttributes TColorProperty::GetAttributes() {
  return {paMultiSelect, paValueList, paRevertable};
}

std::string TColorProperty::GetValue() {
  std::string ident;
  // Colour identifiers win; any other colour shows as eight hex digits through Hex8.
  if (ColorToIdent(static_cast<int32_t>(GetOrdValue()), ident)) return ident;
  return Hex8(GetOrdValue());
}

void TColorProperty::GetValues(const TGetStrProc& proc) { GetColorValues(proc); }

void TColorProperty::SetValue(const std::string& value) {
  int32_t color = 0;
  // Colour names are tried first. Other text goes to the inherited SetValue, where ParseInteger
  // reads eight-digit hex as signed 32 bits for a type with negative values.
  if (IdentToColor(Trim(value), color)) {
    SetOrdValue(color);
    return;
  }
  inherited::SetValue(value);
}

VCL_PROPERTY_EDITOR_CLASS(TCursorProperty)

TPropertyAttributes TCursorProperty::GetAttributes() {
  return {paMultiSelect, paValueList, paRevertable};
}

std::string TCursorProperty::GetValue() {
  std::string ident;
  // Cursor identifiers win; any other value shows in decimal.
  if (CursorToIdent(static_cast<int32_t>(GetOrdValue()), ident)) return ident;
  return IntToStr(GetOrdValue());
}

void TCursorProperty::GetValues(const TGetStrProc& proc) { GetCursorValues(proc); }

void TCursorProperty::SetValue(const std::string& value) {
  int32_t cursor = 0;
  // Cursor names are tried first, then the inherited parse.
  if (IdentToCursor(Trim(value), cursor)) {
    SetOrdValue(cursor);
    return;
  }
  inherited::SetValue(value);
}
