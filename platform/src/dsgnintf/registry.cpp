// The design-time registries: the palette, the property editors and the
// component editors; the property editors of a selection and the Object
// Inspector's rows. Each registry drops what a module registered when the
// module goes away.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/DsgnIntf.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

namespace {

// ---------------------------------------------------------------------------
// The lists

struct TPropEditorEntry {
  // The registered type; a property matches it when its type is this same type, or, for class
  // types, when the property's class descends from it.
  PTypeInfo PropType;
  TClass ComponentClass;  // nullptr: any
  std::string PropName;   // empty: any
  // The editor that GetEditorClass returns when this entry is the best match for a property.
  TPropertyEditorClass EditorClass;
};

// Maps a component class, and every class descending from it, to the editor that
// GetComponentEditorClass picks for it.
struct TCompEditorEntry {
  TClass ComponentClass;
  TComponentEditorClass EditorClass;
};

// Whether an address lies in the module going away.
bool In(const void* address, HINSTANCE__* module) {
  // A null address never counts as inside the module, so an entry whose ComponentClass is nullptr
  // ("any") is not dropped on that field alone.
  return address && FindHInstance(address) == module;
}

// Declared ahead because the TRegistries constructor hooks it before it is defined.
void DropModule(HINSTANCE__* module);

struct TRegistries {
  std::vector<TPalettePage> Palette;
  std::vector<TPropEditorEntry> PropEditors;
  std::vector<TCompEditorEntry> CompEditors;

  TRegistries() {
    // The hook is added once, when Registries() first builds the lists, so every later
    // registration is covered by it.
    AddModuleUnloadProc(DropModule);
    // The platform's own editors for types that need more than their kind's.
    PropEditors.push_back({TTypeOf<TColor>::Info(), nullptr, "", TColorProperty::StaticClass()});
    PropEditors.push_back({TTypeOf<TCursor>::Info(), nullptr, "", TCursorProperty::StaticClass()});
    // Limited to TComponent descendants and to properties named Name, which ranks it above a plain
    // std::string editor in GetEditorClass.
    PropEditors.push_back({TTypeOf<std::string>::Info(), &TComponent::StaticClass(), "Name",
                           TComponentNameProperty::StaticClass()});
  }
};

TRegistries& Registries() {
  // Built on first use and never deleted here, so DropModule can still reach the lists whenever a
  // module goes away.
  static auto* r = new TRegistries;
  return *r;
}

void DropModule(HINSTANCE__* module) {
  // The program and the libraries it was linked with never go away.
  if (!module) return;
  TRegistries& r = Registries();
  for (TPalettePage& page : r.Palette)
    std::erase_if(page.Entries,
                  [module](const TPaletteEntry& e) { return In(e.ComponentClass, module); });
  std::erase_if(r.Palette, [](const TPalettePage& p) { return p.Entries.empty(); });
  std::erase_if(r.PropEditors, [module](const TPropEditorEntry& e) {
    // An entry goes when any one of its type, class or editor lies in the module, since any of
    // them would dangle once it is unloaded.
    return In(e.PropType, module) || In(e.ComponentClass, module) || In(e.EditorClass, module);
  });
  std::erase_if(r.CompEditors, [module](const TCompEditorEntry& e) {
    return In(e.ComponentClass, module) || In(e.EditorClass, module);
  });
}

// Steps from cls up to ancestor; -1 when cls does not descend from it.
int Distance(TClass cls, TClass ancestor) {
  int d = 0;
  // Walks the Parent chain counting steps: for a TBevel, Distance(cls, TGraphicControl) is 1 and
  // Distance(cls, cls) is 0; a null cls gives -1.
  for (TClass c = cls; c; c = c->Parent, ++d)
    if (c == ancestor) return d;
  return -1;
}

// How far a registered property type is from the property's type: 0 for
// the same type; for class types, the steps from the property's class up
// to the registered one; -1 when it does not apply.
int TypeDistance(PTypeInfo registered, PTypeInfo prop) {
  if (registered == prop) return 0;
  // Types that are not classes match only by identity; class types also need both ClassType
  // pointers before inheritance is checked.
  if (registered->Kind == tkClass && prop->Kind == tkClass && registered->ClassType &&
      prop->ClassType)
    return Distance(prop->ClassType, registered->ClassType);
  return -1;
}

// The standard editor of a property's type kind.
TPropertyEditorClass KindEditorClass(PTypeInfo type) {
  switch (type->Kind) {
    case tkInteger:
      return TIntegerProperty::StaticClass();
    case tkChar:
    case tkWChar:
      return TCharProperty::StaticClass();
    case tkEnumeration:
      // bool is an enumeration but gets its own editor instead of the general enumeration one.
      return type == TTypeOf<bool>::Info() ? TBoolProperty::StaticClass()
                                           : TEnumProperty::StaticClass();
    case tkFloat:
      return TFloatProperty::StaticClass();
    case tkString:
    case tkLString:
    case tkWString:
      return TStringProperty::StaticClass();
    case tkSet:
      return TSetProperty::StaticClass();
    case tkClass:
      // A class type with no ClassType falls to TClassProperty, as does any class that does not
      // descend from TComponent.
      return type->ClassType && type->ClassType->InheritsFrom(&TComponent::StaticClass())
                 ? TComponentProperty::StaticClass()
                 : TClassProperty::StaticClass();
    case tkMethod:
      return TMethodProperty::StaticClass();
    default:
      return TPropertyEditor::StaticClass();
  }
}

// A component's Name, which the inspector shows as a property although the
// form file stores it in the component's header.
PPropInfo ComponentNameProp() {
  // Built once, on the first call; StoredNever keeps the form writer from storing Name as an
  // ordinary property.
  static const TPropInfo* info = [] {
    auto* p = new TPropInfo;
    p->Name = "Name";
    p->PropType = TTypeOf<std::string>::Info();
    p->StoredNever = true;
    p->GetStr = [](const TObject* o) { return static_cast<const TComponent*>(o)->Name(); };
    p->SetStr = [](TObject* o, const std::string& v) { static_cast<TComponent*>(o)->SetName(v); };
    return p;
  }();
  return info;
}

// The properties of an instance as the inspector lists them.
std::vector<PPropInfo> InspectedProps(const TPersistent* instance) {
  std::vector<PPropInfo> props;
  TClass cls = instance->ClassType();
  // The Name row goes first, and only when the class does not publish a Name property of its own,
  // so Name is never listed twice.
  if (instance->InheritsFrom(&TComponent::StaticClass()) && !cls->FindProp("Name"))
    props.push_back(ComponentNameProp());
  for (PPropInfo p : cls->Props()) props.push_back(p);
  return props;
}

PPropInfo FindInspectedProp(const TPersistent* instance, const std::string& name) {
  // Names compare without regard to case, and the first match in InspectedProps order wins, so the
  // synthetic Name comes before any published property.
  for (PPropInfo p : InspectedProps(instance))
    if (SameText(p->Name, name)) return p;
  return nullptr;
}

void AddToPalette(const std::string& page, const std::vector<TClass>& classes) {
  TRegistries& r = Registries();
  // Every class must be registrable before any is registered.
  for (TClass cls : classes) {
    if (!cls) throw EInvalidArgument("Cannot register a nil class on page " + page);
    TClass known = GetClass(cls->ClassName);
    // Only a different class under a taken name is an error; registering the same class again
    // passes.
    if (known && known != cls)
      throw EFilerError("A class named " + cls->ClassName + " already exists");
  }
  auto onPalette = [&r](TClass cls) {
    for (const TPalettePage& p : r.Palette)
      for (const TPaletteEntry& e : p.Entries)
        if (e.ComponentClass == cls) return true;
    return false;
  };
  for (TClass cls : classes) {
    RegisterClass(cls);
    // A class already on any page, even another one, is registered again but not added a second
    // time, so it appears once on the palette.
    if (onPalette(cls)) continue;
    auto it = std::find_if(r.Palette.begin(), r.Palette.end(),
                           [&](const TPalettePage& p) { return SameText(p.Name, page); });
    // A new page goes at the end; since names compare without regard to case, the first spelling a
    // page was given is the one kept.
    if (it == r.Palette.end()) it = r.Palette.insert(r.Palette.end(), TPalettePage{page, {}});
    // The class's module is stored with the entry.
    it->Entries.push_back({cls, FindHInstance(cls)});
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The palette

void RegisterComponents(const std::string& page, std::initializer_list<TClass> classes) {
  AddToPalette(page, std::vector<TClass>(classes));
}

void RegisterComponents(const std::string& page, const std::vector<TClass>& classes) {
  AddToPalette(page, classes);
}

// Returns a copy, so callers can hold it while modules are dropped.
std::vector<TPalettePage> GetPalettePages() { return Registries().Palette; }

// ---------------------------------------------------------------------------
// Property editors

void RegisterPropertyEditor(PTypeInfo propertyType, TClass componentClass,
                            const std::string& propertyName, TPropertyEditorClass editorClass) {
  // componentClass may be null and propertyName empty, meaning any class or any property name.
  if (!propertyType || !editorClass)
    throw EInvalidArgument("A property editor needs a property type and an editor class");
  // Duplicates are kept; among equal matches the later registration wins through Order in
  // GetEditorClass.
  Registries().PropEditors.push_back({propertyType, componentClass, propertyName, editorClass});
}

TPropertyEditorClass GetEditorClass(PPropInfo prop, TClass componentClass) {
  // Ranks compare as tuples: the kind of match, then nearness (as negative
  // distances), then the registration order.
  struct Rank {
    int Level, Component, Type;
    size_t Order;
    auto operator<=>(const Rank&) const = default;
  };
  const auto& entries = Registries().PropEditors;
  TPropertyEditorClass best = nullptr;
  Rank bestRank{};
  for (size_t i = 0; i < entries.size(); ++i) {
    const TPropEditorEntry& e = entries[i];
    const int typeDistance = TypeDistance(e.PropType, prop->PropType);
    if (typeDistance < 0) continue;
    int componentDistance = 0;
    if (e.ComponentClass) {
      // With no component class given, entries limited to a class never match.
      componentDistance = componentClass ? Distance(componentClass, e.ComponentClass) : -1;
      if (componentDistance < 0) continue;
    }
    if (!e.PropName.empty() && !SameText(e.PropName, prop->Name)) continue;
    // Level is 3 for class and name, 2 for class only, 1 for name only, 0 for type only. For a
    // TBevel's TColor property, a TGraphicControl entry ranks {2,-1,0,i} and beats the built-in
    // TColor entry {0,0,0,0}.
    Rank rank{(e.ComponentClass ? 2 : 0) + (e.PropName.empty() ? 0 : 1), -componentDistance,
              -typeDistance, i};
    // The !best test takes the first match whatever bestRank holds.
    if (!best || rank > bestRank) {
      best = e.EditorClass;
      bestRank = rank;
    }
  }
  // With no registered match, the editor comes from the type's kind alone.
  return best ? best : KindEditorClass(prop->PropType);
}

// ---------------------------------------------------------------------------
// Component editors

void RegisterComponentEditor(TClass componentClass, TComponentEditorClass editorClass) {
  if (!componentClass || !editorClass)
    throw EInvalidArgument("A component editor needs a component class and an editor class");
  Registries().CompEditors.push_back({componentClass, editorClass});
}

TComponentEditorClass GetComponentEditorClass(TClass cls) {
  TComponentEditorClass best = nullptr;
  int bestDistance = -1;
  for (const TCompEditorEntry& e : Registries().CompEditors) {
    const int d = Distance(cls, e.ComponentClass);
    // The nearest ancestor wins; d <= bestDistance gives a tie to the later registration.
    if (d >= 0 && (!best || d <= bestDistance)) {
      best = e.EditorClass;
      bestDistance = d;
    }
  }
  return best;
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* component,
                                                     TFormDesigner* designer) {
  TComponentEditorClass cls = GetComponentEditorClass(component->ClassType());
  // Components with no registered editor get TDefaultEditor.
  if (!cls) cls = TDefaultEditor::StaticClass();
  return std::unique_ptr<TComponentEditor>(cls->Create(component, designer));
}

// ---------------------------------------------------------------------------
// The properties of a selection

void GetComponentProperties(const std::vector<TPersistent*>& instances, TTypeKinds filter,
                            TFormDesigner* designer, const TGetPropEditProc& proc) {
  if (instances.empty() || !instances.front()) return;
  TPersistent* first = instances.front();
  const int count = static_cast<int>(instances.size());
  for (PPropInfo prop : InspectedProps(first)) {
    const TTypeKind kind = prop->PropType->Kind;
    if (!filter.Contains(kind)) continue;
    // Properties with no setter are skipped, except class-typed ones.
    if (!prop->HasSetter && kind != tkClass) continue;
    TPropertyEditorClass editorClass = GetEditorClass(prop, first->ClassType());
    std::vector<PPropInfo> props{prop};
    // The loop stops as soon as one instance fails to match, since props.size() then falls behind
    // i.
    for (int i = 1; i < count && props.size() == static_cast<size_t>(i); ++i) {
      TPersistent* other = instances[static_cast<size_t>(i)];
      PPropInfo p = other ? FindInspectedProp(other, prop->Name) : nullptr;
      // Another instance's property joins only with the same type, the same writability rule and
      // the same editor class for its own class.
      if (p && p->PropType == prop->PropType && (p->HasSetter || kind == tkClass) &&
          GetEditorClass(p, other->ClassType()) == editorClass)
        props.push_back(p);
    }
    // Only properties shared by every instance of the selection get an editor.
    if (props.size() != instances.size()) continue;
    std::unique_ptr<TPropertyEditor> editor(editorClass->Create(designer, count));
    for (int i = 0; i < count; ++i)
      editor->SetPropEntry(i, instances[static_cast<size_t>(i)], props[static_cast<size_t>(i)]);
    // Attributes are asked after the entries are set; an editor without paMultiSelect is destroyed
    // when several instances are selected.
    if (count > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
    editor->Initialize();
    // Initialize runs before the callback, which takes ownership of the editor.
    proc(std::move(editor));
  }
}

namespace {

TInspectorRow MakeRow(std::unique_ptr<TPropertyEditor> editor) {
  TInspectorRow row;
  row.Name = editor->GetName();
  row.Attributes = editor->GetAttributes();
  // When the instances differ, Value is left empty so the row shows no value.
  if (editor->AllEqual()) row.Value = editor->GetValue();
  row.Editor = std::move(editor);
  return row;
}

}  // namespace

std::vector<TInspectorRow> GetInspectorRows(const std::vector<TPersistent*>& instances,
                                            TFormDesigner* designer, TTypeKinds filter) {
  std::vector<TInspectorRow> rows;
  GetComponentProperties(instances, filter, designer, [&](std::unique_ptr<TPropertyEditor> e) {
    rows.push_back(MakeRow(std::move(e)));
  });
  // Sorted by name without regard to case; stable_sort keeps the callback order among equal names.
  std::stable_sort(rows.begin(), rows.end(), [](const TInspectorRow& a, const TInspectorRow& b) {
    return CompareText(a.Name, b.Name) < 0;
  });
  return rows;
}

std::vector<TInspectorRow> GetInspectorSubRows(TPropertyEditor& editor) {
  std::vector<TInspectorRow> rows;
  // Sub-rows are left in the order the editor reports them, not sorted.
  editor.GetProperties(
      [&](std::unique_ptr<TPropertyEditor> e) { rows.push_back(MakeRow(std::move(e))); });
  return rows;
}
