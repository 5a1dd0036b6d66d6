// Class information: a class's published properties (its ancestors' first,
// a redeclared one in its inherited place), methods and fields.
#include "vcl/SysUtils.h"
#include "vcl/TypInfo.h"

TClassInfo TClassInfo::Plain(const char* name, TClass parent) {
  TClassInfo ci;
  ci.ClassName = name;
  ci.Parent = parent;
  return ci;
}

// Walks the parent chain starting at this class, so a class counts as inheriting from itself.
bool TClassInfo::InheritsFrom(TClass cls) const {
  for (TClass c = this; c; c = c->Parent)
    if (c == cls) return true;
  return false;
}

// Builds the flattened property list once. It starts from the parent's list, which is resolved
// first. Each own property then either takes the slot of an inherited one whose name matches
// ignoring case, or is appended. The name index is filled last and FResolved is set, so later
// calls return at once.
void TClassInfo::Resolve() const {
  if (FResolved) return;
  if (Parent) FAllProps = Parent->Props();
  for (const TPropInfo& p : OwnProps) {
    bool replaced = false;
    for (PPropInfo& q : FAllProps) {
      if (SameText(q->Name, p.Name)) {
        q = &p;  // a redeclared property keeps its inherited place
        replaced = true;
        break;
      }
    }
    if (!replaced) FAllProps.push_back(&p);
  }
  for (PPropInfo p : FAllProps) FByName[p->Name] = p;
  FResolved = true;
}

const std::vector<PPropInfo>& TClassInfo::Props() const {
  Resolve();
  return FAllProps;
}

PPropInfo TClassInfo::FindProp(std::string_view name) const {
  Resolve();
  auto it = FByName.find(name);
  return it == FByName.end() ? nullptr : it->second;
}

// Searches this class before its ancestors, so the nearest method whose name matches ignoring case
// wins; null when none matches.
const TMethodInfo* TClassInfo::FindMethod(const std::string& name) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TMethodInfo& m : c->Methods)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const std::string& name) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TFieldInfo& f : c->Fields)
      if (SameText(f.Name, name)) return &f;
  return nullptr;
}
