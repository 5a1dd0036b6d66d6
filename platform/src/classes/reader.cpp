// TReader: reads components from the binary form-file format (the values
// themselves are read in reader_values.cpp).
//
// A whole read (ReadRootComponent) creates each component from its class,
// sets its name, binds the root's field of that name, and lets it read its
// own state (ReadState -> ReadData): properties through their setters while
// csLoading and csReading are set, then its children. Component references
// are resolved by name once the whole stream is in, then Loaded runs on the
// root and on every component read, in reading order. A failure anywhere
// frees every component the read created.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "classes/formfile_internal.h"
#include "classes/reader_internal.h"
#include "typinfo/typinfo_internal.h"
#include "vcl/Classes.h"

using formfile::IsIntegerValue;
using formfile::kMaxDepth;
using formfile::ValueTypeName;

namespace {

std::string NameOf(const TComponent* c) {
  if (!c) return "";
  return c->Name().empty() ? c->ClassName() : c->Name();
}

// What a component record begins with: its filer flags, its class name and
// its name, with the offsets that errors name.
struct TRecordHeader {
  TFilerFlags Flags;
  int32_t ChildPos = 0;
  int64_t ClassAt = 0;
  std::string ClassName;
  int64_t NameAt = 0;
  std::string Name;
};

TRecordHeader ReadRecordHeader(TReader& r) {
  TRecordHeader h;
  r.ReadPrefix(h.Flags, h.ChildPos);
  h.ClassAt = TReaderImpl::Of(r).Position();
  h.ClassName = TReaderImpl::Of(r).ReadStr(r);
  h.NameAt = TReaderImpl::Of(r).Position();
  h.Name = TReaderImpl::Of(r).ReadStr(r);
  return h;
}

// A new component of the record's class, owned by `owner`: the class must be
// registered and creatable from a form file.
TComponent* CreateFromRecord(TReader& r, const TRecordHeader& h, TComponent* owner) {
  TClass cls = GetClass(h.ClassName);
  if (!cls)
    throw EClassNotFound(formfile::Printable("Class \"" + h.ClassName + "\" not found at " +
                                             TReaderImpl::Of(r).DescribeOffset(h.ClassAt)));
  if (!cls->Factory)
    r.ReadError("Class " + h.ClassName + " cannot be created from a form file", h.ClassAt);
  return cls->Factory(owner);
}

}  // namespace

// ---------------------------------------------------------------------------
// Components

void TReader::ReadSignature() {
  int64_t at = FIn->Position();
  static const uint8_t sig[4] = {'T', 'P', 'F', '0'};
  if (FIn->End - FIn->Pos < 4) {
    try {
      Fill(4);
    } catch (EReadError&) {
      ReadError("Illegal stream image: the signature TPF0 expected", at);
    }
  }
  if (std::memcmp(FIn->Data + FIn->Pos, sig, 4) != 0)
    ReadError("Illegal stream image: the signature TPF0 expected", at);
  FIn->Pos += 4;
}

void TReader::ReadPrefix(TFilerFlags& flags, int32_t& childPos) {
  flags = {};
  childPos = 0;
  Fill(1);
  uint8_t b = FIn->Data[FIn->Pos];
  if ((b & 0xF0) != 0xF0) return;
  ++FIn->Pos;
  flags = TFilerFlags::FromBits(b & 0x07);
  if (flags.Contains(ffChildPos)) childPos = ReadInteger();
}

void TReader::PropertyError(const std::string& reason, int64_t at) {
  ReadError("Error reading " + NameOf(FIn->Component) + "." + FIn->PropPath + ": " + reason, at);
}

void TReader::BindField(TComponent* component) {
  if (!FRoot || component->Owner() != FRoot || component->Name().empty()) return;
  if (!FIn->State->FieldsBuilt) {
    // The root's published fields, by name, once per read: binding stays
    // constant time however many components the form has.
    for (TClass c = FRoot->ClassType(); c; c = c->Parent)
      for (const TFieldInfo& f : c->Fields) FIn->State->Fields.emplace(f.Name, &f);
    FIn->State->FieldsBuilt = true;
  }
  if (FIn->State->Fields.empty()) return;
  auto it = FIn->State->Fields.find(component->Name());
  if (it == FIn->State->Fields.end()) return;
  it->second->Set(FRoot, component);
  FIn->State->Bound.push_back(it->second);
}

TComponent* TReader::ReadComponent(TComponent* component) {
  bool whole = FIn->State == nullptr;
  TReaderImpl::ReadState local;
  if (whole) FIn->State = &local;
  ++FIn->Depth;
  Finally leave{[this] { --FIn->Depth; }};
  int64_t at = FIn->Position();
  try {
    // The root is the first level, its children the second.
    if (FIn->Depth >= kMaxDepth) ReadError(formfile::TooDeep("Components"), at);
    const TRecordHeader h = ReadRecordHeader(*this);
    const std::string& name = h.Name;
    if (!component && h.Flags.Contains(ffInherited) && FOwner) {
      component = FOwner->FindComponent(name);  // the component exists already
      // One that is being read now would become a part of itself.
      if (component && component->ComponentState().Contains(csReading))
        ReadError("Component " + name + " is already being read: it cannot contain itself",
                  h.NameAt);
    }
    if (!component) {
      component = CreateFromRecord(*this, h, FOwner);
      FIn->State->Created.push_back(component);
      // Mostly one owner, the root: the list of created ones is searched
      // only for an owner not met before.
      std::vector<TComponent*>& owners = FIn->State->Owners;
      const std::vector<TComponent*>& created = FIn->State->Created;
      if (FOwner && std::find(owners.begin(), owners.end(), FOwner) == owners.end() &&
          std::find(created.rbegin(), created.rend(), FOwner) == created.rend())
        owners.push_back(FOwner);
    }
    component->SetComponentStateFlag(csLoading, true);
    component->SetComponentStateFlag(csReading, true);
    // A step of the component's own that refuses it (a name already taken,
    // a parent that cannot hold it) fails the read there.
    auto step = [&](auto&& run, int64_t where) {
      try {
        run();
      } catch (EFilerError&) {
        throw;
      } catch (Exception& e) {
        ReadError("Error reading component " + name + ": " + e.Message(), where);
      }
    };
    if (component->Name() != name) step([&] { component->SetName(name); }, h.NameAt);
    BindField(component);
    FIn->State->Loaded.push_back(component);
    step([&] { component->ReadState(this); }, at);
    component->SetComponentStateFlag(csReading, false);
    if (h.Flags.Contains(ffChildPos) && FParent) FParent->SetChildOrder(component, h.ChildPos);
    if (whole) {
      ResolveFixups();
      for (TComponent* c : FIn->State->Loaded) c->Loaded();
      FIn->State = nullptr;
    }
    return component;
  } catch (...) {
    if (whole) {
      FreeBuilt(FRoot);
      FIn->State = nullptr;
    }
    throw;
  }
}

void TReader::ReadData(TComponent* instance) {
  Finally restore{[this, comp = FIn->Component, parent = FParent, owner = FOwner] {
    FIn->Component = comp;
    FParent = parent;
    FOwner = owner;
  }};
  FIn->Component = instance;
  FIn->HintClass = nullptr;
  while (!FIn->EndOfList(*this)) ReadProperty(instance);
  FIn->ReadListEnd(*this);
  FParent = instance->GetChildParent();
  TComponent* childOwner = instance->GetChildOwner();
  FOwner = childOwner ? childOwner : FRoot;
  while (!FIn->EndOfList(*this)) ReadComponent(nullptr);
  FIn->ReadListEnd(*this);
}

TComponent* TReader::ReadRootComponent(TComponent* root, TComponent* rootOwner) {
  if (FIn->State) throw EFilerError("A reader reads one form at a time");
  TReaderImpl::ReadState state;
  FIn->State = &state;
  bool createdRoot = false;
  try {
    ReadSignature();
    const TRecordHeader h = ReadRecordHeader(*this);
    const std::string& name = h.Name;
    if (!root) {
      root = CreateFromRecord(*this, h, rootOwner);
      createdRoot = true;
    }
    FRoot = root;
    FOwner = root;
    FParent = nullptr;
    root->SetComponentStateFlag(csLoading, true);
    root->SetComponentStateFlag(csReading, true);
    if (!name.empty() && root->Name() != name) {
      // A root whose owner already has a component of that name takes the
      // next free one, Name_1, Name_2...
      std::string unique = name;
      TComponent* o = root->Owner();
      for (int i = 1; o && o->FindComponent(unique) && o->FindComponent(unique) != root; ++i)
        unique = name + "_" + std::to_string(i);
      try {
        root->SetName(unique);
      } catch (Exception& e) {
        ReadError("Error reading component " + name + ": " + e.Message(), h.NameAt);
      }
    }
    state.Loaded.push_back(root);
    root->ReadState(this);
    root->SetComponentStateFlag(csReading, false);
    ResolveFixups();
    for (TComponent* c : state.Loaded) c->Loaded();
  } catch (...) {
    FreeBuilt(createdRoot ? nullptr : root);
    if (createdRoot) {
      root->Free();
      FRoot = nullptr;
    } else if (root) {
      root->SetComponentStateFlag(csReading, false);
      root->SetComponentStateFlag(csLoading, false);
    }
    FIn->State = nullptr;
    throw;
  }
  FIn->State = nullptr;
  return root;
}

namespace {

// Learns when the components it watches are freed, however that happens.
class TFreeWatch : public TComponent {
 public:
  explicit TFreeWatch(std::unordered_set<TComponent*>& live) : TComponent(nullptr), FLive(live) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) FLive.erase(component);
  }

 private:
  std::unordered_set<TComponent*>& FLive;
};

}  // namespace

// The components a failed read created go, each once. Freeing one may free
// others with it (an owner frees what it owns, a control its child
// controls, and an inherited entry may have moved an older component under
// a newer one), so none is freed from a list made beforehand: a component
// is freed while it is still found in the components list of an owner that
// the read did not create, walked from its end. Components created without
// an owner are watched through free notifications instead. A root that
// stays keeps none of its fields pointing at them.
void TReader::FreeBuilt(TComponent* keep) {
  if (keep)
    for (const TFieldInfo* f : FIn->State->Bound) f->Set(keep, nullptr);
  FIn->State->Bound.clear();
  std::vector<TComponent*> created;
  created.swap(FIn->State->Created);
  std::vector<TComponent*> owners;
  owners.swap(FIn->State->Owners);
  FIn->State->Loaded.clear();
  FIn->State->Fixups.clear();
  std::unordered_set<TComponent*> pending(created.begin(), created.end());
  std::unordered_set<TComponent*> unowned;
  {
    TFreeWatch watch(unowned);
    for (TComponent* c : created)
      if (!c->Owner()) {
        unowned.insert(c);
        watch.FreeNotification(c);
      }
    for (TComponent* owner : owners) {
      for (int i = owner->ComponentCount() - 1; i >= 0;) {
        TComponent* c = owner->Components(i);
        if (pending.erase(c) == 0) {
          --i;
          continue;
        }
        c->Free();
        i = owner->ComponentCount() - 1;
      }
    }
    for (auto it = created.rbegin(); it != created.rend(); ++it)
      if (unowned.erase(*it) != 0) (*it)->Free();
  }
}

void TReader::ResolveFixups() {
  std::vector<TReaderImpl::Fixup> fixups;
  fixups.swap(FIn->State->Fixups);
  for (const TReaderImpl::Fixup& f : fixups) {
    TComponent* target = nullptr;
    size_t dot = f.Name.find('.');
    if (dot == std::string::npos) {
      if (FRoot && SameText(FRoot->Name(), f.Name))
        target = FRoot;
      else if (FRoot)
        target = FRoot->FindComponent(f.Name);
    } else if (FRoot) {
      // Root.Name: a component of another root that the same owner holds.
      std::string rootName = f.Name.substr(0, dot);
      TComponent* other =
          SameText(rootName, FRoot->Name())
              ? FRoot
              : (FRoot->Owner() ? FRoot->Owner()->FindComponent(rootName) : nullptr);
      if (other) target = other->FindComponent(f.Name.substr(dot + 1));
    }
    if (target && target->ClassType()->InheritsFrom(f.Prop->PropType->ClassType))
      f.Prop->SetObj(f.Instance, target);
  }
}

// ---------------------------------------------------------------------------
// Properties

void TReader::DefineProperty(const std::string& name, const TReaderProc& readData,
                             const TWriterProc&, bool) {
  if (FIn->DefinedFound || !readData || !SameText(name, FIn->DefinedName)) return;
  FIn->DefinedFound = true;
  readData(this);
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                                   const TStreamProc&, bool) {
  if (FIn->DefinedFound || !readData || !SameText(name, FIn->DefinedName)) return;
  FIn->DefinedFound = true;
  FIn->CheckValue(*this, vaBinary);
  int64_t lenAt = FIn->Position();
  int64_t len = ReadLittleEndian<uint32_t>(*this);
  CheckLength(len, lenAt);
  TMemoryStream data;
  data.SetSize(len);
  Read(const_cast<uint8_t*>(data.Memory()), len);
  data.SetPosition(0);
  readData(&data);
}

// Writers put a component's properties in declaration order, so the next
// name is most often a little after the last one found: a few comparisons
// in place of a hashed look-up. Any other name is looked up as usual.
PPropInfo TReader::NextProp(TClass cls, std::string_view name) {
  const std::vector<PPropInfo>& props = cls->Props();
  if (cls != FIn->HintClass) {
    FIn->HintClass = cls;
    FIn->HintIndex = 0;
  }
  size_t end = std::min(props.size(), FIn->HintIndex + 8);
  for (size_t i = FIn->HintIndex; i < end; ++i) {
    if (props[i]->Name.size() == name.size() && props[i]->Name == name) {
      FIn->HintIndex = i + 1;
      return props[i];
    }
  }
  return cls->FindProp(name);
}

void TReader::ReadProperty(TComponent* instance) {
  int64_t at = FIn->Position();
  // The name is copied once, to a buffer of this frame: a look-up needs no
  // string of its own.
  char buf[256];
  uint8_t n = ReadByte();
  Fill(n);
  std::memcpy(buf, FIn->Data + FIn->Pos, n);
  FIn->Pos += n;
  const std::string_view whole(buf, n);
  FIn->PropPath.assign(whole);
  auto name = [whole] { return std::string(whole); };
  try {
    TPersistent* obj = instance;
    size_t start = 0;
    for (;;) {
      size_t dot = whole.find('.', start);
      bool last = dot == std::string_view::npos;
      PPropInfo p = last && start == 0
                        ? NextProp(obj->ClassType(), whole)
                        : obj->ClassType()->FindProp(last ? whole.substr(start)
                                                          : whole.substr(start, dot - start));
      if (p && last) {
        ReadPropValue(obj, p);
        return;
      }
      if (!p) {
        // Not published: perhaps a defined property, dotted names included.
        FIn->DefinedName.assign(whole.substr(start));
        FIn->DefinedFound = false;
        obj->DefineProperties(this);
        bool found = FIn->DefinedFound;
        FIn->DefinedFound = false;
        FIn->DefinedName.clear();
        if (!found)
          PropertyError("Unknown property: \"" + name() + "\" in class " + obj->ClassName(), at);
        return;
      }
      // A class property's part: Font.Color.
      TObject* sub = p->PropType->Kind == tkClass && p->GetObj ? p->GetObj(obj) : nullptr;
      auto* part = dynamic_cast<TPersistent*>(sub);
      if (!part || dynamic_cast<TComponent*>(sub))
        PropertyError("Unknown property: \"" + name() + "\" in class " + obj->ClassName() + ": " +
                          p->Name + " has no parts",
                      at);
      obj = part;
      start = dot + 1;
    }
  } catch (EFilerError& e) {
    if (e.Message().rfind("Error reading ", 0) != 0 && !dynamic_cast<EClassNotFound*>(&e))
      e.SetMessage(formfile::Printable("Error reading " + NameOf(FIn->Component) + "." + name() +
                                       ": " + e.Message()));
    throw;
  } catch (Exception& e) {
    // A setter's own failure, told as a read error of this property.
    ReadError("Error reading " + NameOf(FIn->Component) + "." + name() + ": " + e.Message(), at);
  }
}

int64_t TReader::ReadOrdinalFor(PPropInfo prop, TValueType t, int64_t at) {
  PTypeInfo type = prop->PropType;
  auto invalid = [&](const std::string& why) -> int64_t {
    PropertyError("Invalid value for property: " + why, at);
  };
  switch (type->Kind) {
    case tkInteger: {
      int64_t v;
      if (IsIntegerValue(t)) {
        --FIn->Pos;
        v = ReadInt64();
      } else if (t == vaIdent) {
        std::string ident = FIn->ReadStr(*this);
        int32_t iv;
        if (!type->IdentToInt || !type->IdentToInt(ident, iv))
          return invalid("\"" + ident + "\" is not a value of " + type->Name);
        return iv;
      } else {
        return invalid(std::string("an integer expected, ") + ValueTypeName(t) + " found");
      }
      if (!typinfo::FitsStorage(type->OrdType, v))
        return invalid(std::to_string(v) + " does not fit " + type->Name);
      return v;
    }
    case tkChar: {
      if (t != vaString)
        return invalid(std::string("a character expected, ") + ValueTypeName(t) + " found");
      uint8_t n = ReadByte();
      if (n != 1) return invalid("a single character expected");
      return ReadByte();
    }
    case tkEnumeration: {
      if (formfile::IsBooleanType(type)) {
        if (t == vaTrue) return 1;
        if (t == vaFalse) return 0;
        if (t != vaIdent)
          return invalid(std::string("a Boolean expected, ") + ValueTypeName(t) + " found");
      } else if (t != vaIdent) {
        return invalid(std::string("an identifier of ") + type->Name + " expected, " +
                       ValueTypeName(t) + " found");
      }
      std::string ident = FIn->ReadStr(*this);
      int v = GetEnumValue(type, ident);
      if (v < 0) return invalid("\"" + ident + "\" is not a value of " + type->Name);
      return v;
    }
    case tkSet: {
      if (t != vaSet) return invalid(std::string("a set expected, ") + ValueTypeName(t) + " found");
      uint32_t bits = 0;
      for (;;) {
        std::string member = FIn->ReadStr(*this);
        if (member.empty()) break;
        int v = GetEnumValue(type->CompType, member);
        if (v < 0 || v >= 32) return invalid("\"" + member + "\" is not a member of " + type->Name);
        bits |= uint32_t{1} << v;
      }
      return bits;
    }
    default:
      return invalid("not an ordinal");
  }
}

void TReader::ReadPropValue(TPersistent* instance, PPropInfo prop) {
  int64_t at = FIn->Position();
  if (!prop->HasSetter) PropertyError("Property " + prop->Name + " is read-only", at);
  PTypeInfo type = prop->PropType;
  switch (type->Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet: {
      TValueType t = FIn->ReadValue(*this);
      int64_t v = ReadOrdinalFor(prop, t, at);
      prop->SetOrd(instance, v);
      return;
    }
    case tkString:
    case tkLString:
    case tkWString: {
      TValueType t = FIn->PeekType(*this);
      if (t != vaString && t != vaLString && t != vaWString)
        PropertyError(std::string("Invalid value for property: a string expected, ") +
                          ValueTypeName(t) + " found",
                      at);
      SetStrProp(instance, prop, ReadString());
      return;
    }
    case tkFloat: {
      TValueType t = FIn->PeekType(*this);
      if (!IsIntegerValue(t) && t != vaExtended && t != vaSingle && t != vaDate && t != vaCurrency)
        PropertyError(std::string("Invalid value for property: a number expected, ") +
                          ValueTypeName(t) + " found",
                      at);
      prop->SetFloat(instance, static_cast<double>(ReadFloat()));
      return;
    }
    case tkMethod: {
      TValueType t = FIn->ReadValue(*this);
      if (t == vaNil) {
        prop->SetMethod(instance, TMethod{});
        return;
      }
      if (t != vaIdent)
        PropertyError(std::string("Invalid value for property: a method name expected, ") +
                          ValueTypeName(t) + " found",
                      at);
      std::string name = FIn->ReadStr(*this);
      const TMethodInfo* m = FRoot ? FRoot->ClassType()->FindMethod(name) : nullptr;
      if (!m)
        PropertyError(
            "Invalid value for property: " + NameOf(FRoot) + " has no method \"" + name + "\"", at);
      prop->SetMethod(instance, TMethod{FRoot, m});
      return;
    }
    case tkClass: {
      bool component = type->ClassType && type->ClassType->InheritsFrom(&TComponent::StaticClass());
      TValueType t = FIn->ReadValue(*this);
      if (component && t == vaNil) {
        prop->SetObj(instance, nullptr);
        return;
      }
      if (!component || t != vaIdent)
        PropertyError(std::string("Invalid value for property: ") +
                          (component ? "a component name expected, " : "its parts expected, ") +
                          ValueTypeName(t) + " found",
                      at);
      if (!FIn->State) PropertyError("References are read only within a whole form", at);
      FIn->State->Fixups.push_back(TReaderImpl::Fixup{instance, prop, FIn->ReadStr(*this)});
      return;
    }
    default:
      PropertyError("Invalid value for property: its type cannot be read", at);
  }
}
