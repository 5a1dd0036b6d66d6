// DsgnIntf: the design interface between a form designer (the host) and the
// design-time code of component packages: the designer a form is edited
// with, component editors (the verbs of a component's context menu and its
// double-click), property editors (how the Object Inspector shows and
// changes one property of the selected components), and the registries that
// packages fill from their Register procedures: the component palette, the
// property editors and the component editors.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Forms.h"
#include "vcl/TypInfo.h"

VCL_BEGIN_API

class TPropertyEditor;
class TComponentEditor;

using TGetStrProc = std::function<void(const std::string&)>;

// ---------------------------------------------------------------------------
// The designer

// The designer of one form, implemented by the host. Besides what the form
// itself asks of it (TDesigner: Modified, IsDesignMsg, Notification) it
// answers the editors: the form, names, the selection, and the event
// handlers of the form.
class TFormDesigner : public TDesigner {
 public:
  TFormDesigner();
  ~TFormDesigner() override;
  TFormDesigner(const TFormDesigner&) = delete;
  TFormDesigner& operator=(const TFormDesigner&) = delete;

  // The form being designed: the root of every component it holds.
  virtual TCustomForm* Form() = 0;
  // A name for a new component: baseName followed by the lowest number from
  // 1 that no component of the form has (UniqueComponentName).
  virtual std::string UniqueName(const std::string& baseName);
  // Makes the component the whole selection (the form: nullptr or the form).
  virtual void SelectComponent(TComponent* component) = 0;
  virtual std::vector<TComponent*> GetSelections() = 0;

  // Components of the form by name, for component-reference properties.
  virtual TComponent* GetComponent(const std::string& name);
  virtual std::string GetComponentName(TComponent* component);
  // The names of the form's components of class cls (or a descendant).
  virtual void GetComponentNames(TClass cls, const TGetStrProc& proc);

  // Event handlers: methods of the form, named. A name the form's class
  // publishes gives that method; any other gives a handler the designer
  // makes and keeps for as long as it lives. Such a handler has no code: an
  // event bound to it does nothing when fired, but it is assigned, shows its
  // name and is written to form files by that name.
  virtual TMethod CreateMethod(const std::string& name);
  virtual std::string GetMethodName(const TMethod& method);
  virtual bool MethodExists(const std::string& name);
  // The names of the form's handlers: its class's methods and those made,
  // each once, in that order.
  virtual void GetMethods(const TGetStrProc& proc);
  // Brings the handler's code into view; nothing here.
  virtual void ShowMethod(const std::string&) {}

 private:
  std::vector<std::unique_ptr<TMethodInfo>> FMethods;
};

// The lowest-numbered free name: baseName followed by the lowest number n
// from 1 such that neither the root nor any component it owns is named
// baseName + n, comparing names ignoring case.
std::string UniqueComponentName(const TComponent* root, const std::string& baseName);

// ---------------------------------------------------------------------------
// Property editors

VCL_ENUM(TPropertyAttribute, paValueList, paSubProperties, paDialog, paMultiSelect, paAutoUpdate,
         paSortList, paReadOnly, paRevertable)
VCL_SET(TPropertyAttributes, TPropertyAttribute)

using TTypeKinds = TSet<TTypeKind>;
constexpr TTypeKinds tkAny{tkUnknown, tkInteger, tkChar,  tkEnumeration, tkFloat,   tkString, tkSet,
                           tkClass,   tkMethod,  tkWChar, tkLString,     tkWString, tkVariant};
constexpr TTypeKinds tkMethods{tkMethod};
constexpr TTypeKinds tkProperties = tkAny - tkMethods;

// What GetProperties and GetComponentProperties hand out: an editor ready
// for use, which the receiver keeps or lets go.
using TGetPropEditProc = std::function<void(std::unique_ptr<TPropertyEditor>)>;

// A property editor class: its name and how to make one.
struct TPropertyEditorClassRec {
  const char* ClassName;
  TPropertyEditor* (*Create)(TFormDesigner* designer, int propCount);
};
using TPropertyEditorClass = const TPropertyEditorClassRec*;

// Declares a property editor class inside its class body; the matching
// VCL_PROPERTY_EDITOR_CLASS(Self) goes in one source file of the module.
#define VCL_PROPERTY_EDITOR(Self, Parent) \
 public:                                  \
  using inherited = Parent;               \
  using Parent::Parent;                   \
  static TPropertyEditorClass StaticClass();
#define VCL_PROPERTY_EDITOR_CLASS(Self)                                                     \
  TPropertyEditorClass Self::StaticClass() {                                                \
    static const TPropertyEditorClassRec rec{                                               \
        #Self, [](TFormDesigner* d, int n) -> TPropertyEditor* { return new Self(d, n); }}; \
    return &rec;                                                                            \
  }

// Edits one property of the selected components (or of the objects a
// class property of theirs holds): shows its value as text, sets it from
// text, offers values and sub-properties. The host makes one per use with
// GetComponentProperties; the editor keeps the designer and, for each
// selected instance, the instance and its property.
class TPropertyEditor {
 public:
  TPropertyEditor(TFormDesigner* designer, int propCount);
  virtual ~TPropertyEditor();
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;
  static TPropertyEditorClass StaticClass();

  // The row became the inspector's current one.
  virtual void Activate();
  // Whether every instance has the same value (the inspector shows a value
  // only then); with one instance, true.
  virtual bool AllEqual();
  // The ellipsis button or a double-click: the next value of the value
  // list, for a property that has one.
  virtual void Edit();
  virtual TPropertyAttributes GetAttributes();
  // The most characters the inspector lets the user type.
  virtual int GetEditLimit();
  virtual std::string GetName();
  virtual void GetProperties(const TGetPropEditProc& proc);
  // The value of the first instance as the inspector shows it.
  virtual std::string GetValue();
  virtual void GetValues(const TGetStrProc& proc);
  // Called once the instances are set, before first use.
  virtual void Initialize();
  // Sets every instance from the text and tells the designer.
  // EPropertyError when the text is not a value of the property.
  virtual void SetValue(const std::string& value);

  TFormDesigner* Designer() const { return FDesigner; }
  int PropCount() const { return static_cast<int>(FProps.size()); }
  TPersistent* GetComponent(int index) const;
  PPropInfo GetPropInfo() const;
  PTypeInfo GetPropType() const;
  PPropInfo GetPropInfoAt(int index) const;
  void SetPropEntry(int index, TPersistent* instance, PPropInfo propInfo);
  std::string Value() { return GetValue(); }

 protected:
  int64_t GetOrdValue() const { return GetOrdValueAt(0); }
  int64_t GetOrdValueAt(int index) const;
  void SetOrdValue(int64_t value);
  std::string GetStrValue() const { return GetStrValueAt(0); }
  std::string GetStrValueAt(int index) const;
  void SetStrValue(const std::string& value);
  double GetFloatValue() const { return GetFloatValueAt(0); }
  double GetFloatValueAt(int index) const;
  void SetFloatValue(double value);
  TObject* GetObjValue() const { return GetObjValueAt(0); }
  TObject* GetObjValueAt(int index) const;
  void SetObjValue(TObject* value);
  TMethod GetMethodValue() const { return GetMethodValueAt(0); }
  TMethod GetMethodValueAt(int index) const;
  void SetMethodValue(const TMethod& value);
  // Tells the designer that the form changed.
  void Modified();

 private:
  struct TInstProp {
    TPersistent* Instance = nullptr;
    PPropInfo PropInfo = nullptr;
  };
  TFormDesigner* FDesigner;
  std::vector<TInstProp> FProps;
};

// Ordinal properties: equal when their ordinal values are.
class TOrdinalProperty : public TPropertyEditor {
  VCL_PROPERTY_EDITOR(TOrdinalProperty, TPropertyEditor)
  bool AllEqual() override;
  int GetEditLimit() override;
};

// Integers in decimal, within the type's range.
class TIntegerProperty : public TOrdinalProperty {
  VCL_PROPERTY_EDITOR(TIntegerProperty, TOrdinalProperty)
  std::string GetValue() override;
  void SetValue(const std::string& value) override;
};

// A character: itself when printable, #n otherwise.
class TCharProperty : public TOrdinalProperty {
  VCL_PROPERTY_EDITOR(TCharProperty, TOrdinalProperty)
  std::string GetValue() override;
  void SetValue(const std::string& value) override;
};

// An enumeration: the value's name, chosen from the names.
class TEnumProperty : public TOrdinalProperty {
  VCL_PROPERTY_EDITOR(TEnumProperty, TOrdinalProperty)
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;
};

class TBoolProperty : public TEnumProperty {
  VCL_PROPERTY_EDITOR(TBoolProperty, TEnumProperty)
};

// A set: "[a,b]", unfolding to one True/False row per element.
class TSetProperty : public TOrdinalProperty {
  VCL_PROPERTY_EDITOR(TSetProperty, TOrdinalProperty)
  TPropertyAttributes GetAttributes() override;
  void GetProperties(const TGetPropEditProc& proc) override;
  std::string GetValue() override;
  void SetValue(const std::string& value) override;
};

// One element of a set property: True when the set holds it.
class TSetElementProperty : public TPropertyEditor {
 public:
  // Edits `element` of the set that `parent` edits, on the same instances.
  TSetElementProperty(const TPropertyEditor& parent, int element);
  bool AllEqual() override;
  TPropertyAttributes GetAttributes() override;
  std::string GetName() override;
  std::string GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;

 private:
  int FElement;
};

class TFloatProperty : public TPropertyEditor {
  VCL_PROPERTY_EDITOR(TFloatProperty, TPropertyEditor)
  bool AllEqual() override;
  std::string GetValue() override;
  void SetValue(const std::string& value) override;
};

class TStringProperty : public TPropertyEditor {
  VCL_PROPERTY_EDITOR(TStringProperty, TPropertyEditor)
  bool AllEqual() override;
  int GetEditLimit() override;
  std::string GetValue() override;
  void SetValue(const std::string& value) override;
};

// A component's Name: one component at a time, an identifier.
class TComponentNameProperty : public TStringProperty {
  VCL_PROPERTY_EDITOR(TComponentNameProperty, TStringProperty)
  TPropertyAttributes GetAttributes() override;
  int GetEditLimit() override;
};

// An object held by the component (a font, a string list): "(TFont)",
// unfolding to the object's own properties.
class TClassProperty : public TPropertyEditor {
  VCL_PROPERTY_EDITOR(TClassProperty, TPropertyEditor)
  TPropertyAttributes GetAttributes() override;
  void GetProperties(const TGetPropEditProc& proc) override;
  std::string GetValue() override;
};

// A reference to another component of the form, by name.
class TComponentProperty : public TPropertyEditor {
  VCL_PROPERTY_EDITOR(TComponentProperty, TPropertyEditor)
  bool AllEqual() override;
  TPropertyAttributes GetAttributes() override;
  int GetEditLimit() override;
  std::string GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;
};

// An event: the name of its handler, one of the form's methods.
class TMethodProperty : public TPropertyEditor {
  VCL_PROPERTY_EDITOR(TMethodProperty, TPropertyEditor)
  bool AllEqual() override;
  // Gives the event a handler of the usual name when it has none, then
  // shows the handler.
  void Edit() override;
  TPropertyAttributes GetAttributes() override;
  int GetEditLimit() override;
  std::string GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;

  // The usual handler name: the component's name (the form's class name
  // without its T for the form itself) and the event's without "On":
  // Button1Click, FormCreate.
  std::string GetFormMethodName();
  std::string GetTrimmedEventName();
};

// Colours by name (clBtnFace), else as $00BBGGRR.
class TColorProperty : public TIntegerProperty {
  VCL_PROPERTY_EDITOR(TColorProperty, TIntegerProperty)
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;
};

// Cursors by name (crArrow), else as their number.
class TCursorProperty : public TIntegerProperty {
  VCL_PROPERTY_EDITOR(TCursorProperty, TIntegerProperty)
  TPropertyAttributes GetAttributes() override;
  std::string GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const std::string& value) override;
};

// ---------------------------------------------------------------------------
// Component editors

struct TComponentEditorClassRec {
  const char* ClassName;
  TComponentEditor* (*Create)(TComponent* component, TFormDesigner* designer);
};
using TComponentEditorClass = const TComponentEditorClassRec*;

#define VCL_COMPONENT_EDITOR(Self, Parent) \
 public:                                   \
  using inherited = Parent;                \
  using Parent::Parent;                    \
  static TComponentEditorClass StaticClass();
#define VCL_COMPONENT_EDITOR_CLASS(Self)                                                      \
  TComponentEditorClass Self::StaticClass() {                                                 \
    static const TComponentEditorClassRec rec{                                                \
        #Self,                                                                                \
        [](TComponent* c, TFormDesigner* d) -> TComponentEditor* { return new Self(c, d); }}; \
    return &rec;                                                                              \
  }

// What the designer does with a component beyond its properties: the verbs
// at the top of its context menu, and Edit on a double-click.
class TComponentEditor {
 public:
  TComponentEditor(TComponent* component, TFormDesigner* designer);
  virtual ~TComponentEditor();
  TComponentEditor(const TComponentEditor&) = delete;
  TComponentEditor& operator=(const TComponentEditor&) = delete;
  static TComponentEditorClass StaticClass();

  // The double-click: the first verb, when there is one.
  virtual void Edit();
  virtual void ExecuteVerb(int index);
  virtual std::string GetVerb(int index);
  virtual int GetVerbCount();
  // Puts what the component would give the clipboard there; nothing here.
  virtual void Copy();

  TComponent* Component() const { return FComponent; }
  TFormDesigner* Designer() const { return FDesigner; }

 private:
  TComponent* FComponent;
  TFormDesigner* FDesigner;
};

// The editor of a component without one of its own. Edit gives the
// component's default event (the first of OnCreate, OnChange and OnClick
// that it publishes) a handler of the usual name when it has none, and
// shows the handler.
class TDefaultEditor : public TComponentEditor {
  VCL_COMPONENT_EDITOR(TDefaultEditor, TComponentEditor)
  void Edit() override;
};

// ---------------------------------------------------------------------------
// Registries

// The palette: pages in the order of their first registration, classes in
// order within a page. The classes are registered with the class registry
// too, so that form files can name them. A class already on the palette
// stays where it is. EFilerError, and nothing registered, when one of the
// classes has the name of another class already registered.
void RegisterComponents(const std::string& page, std::initializer_list<TClass> classes);
void RegisterComponents(const std::string& page, const std::vector<TClass>& classes);

struct TPaletteEntry {
  TClass ComponentClass = nullptr;
  HINSTANCE__* Module = nullptr;  // FindHInstance of the class
};
struct TPalettePage {
  std::string Name;
  std::vector<TPaletteEntry> Entries;
};
std::vector<TPalettePage> GetPalettePages();

// An editor for the properties of type propertyType (a class type: of that
// class or a descendant), limited to the components of componentClass or
// its descendants (nullptr: any) and to properties of that name (empty:
// any), ignoring case. The most specific registration wins: type, class and
// name over type and class over type and name over type alone; then the
// nearer component class, then the nearer property class; at equal match
// the later registration.
void RegisterPropertyEditor(PTypeInfo propertyType, TClass componentClass,
                            const std::string& propertyName, TPropertyEditorClass editorClass);
// The editor for a property of a component of class componentClass: the
// registered one, else the standard editor of the property's type kind.
TPropertyEditorClass GetEditorClass(PPropInfo prop, TClass componentClass);

// The component editor for the components of componentClass and their
// descendants; the closest registered ancestor's wins, the later at equal
// distance.
void RegisterComponentEditor(TClass componentClass, TComponentEditorClass editorClass);
// The registered editor class for a component of class cls; nullptr when
// none is registered for it or an ancestor.
TComponentEditorClass GetComponentEditorClass(TClass cls);
// An editor for the component: its registered one, else a TDefaultEditor.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* component,
                                                     TFormDesigner* designer);

// The property editors for a selection, one per property, in the first
// instance's property order: the properties of a kind in filter. A
// component's Name comes first. A property that cannot be set is left out
// unless it holds an object. With several instances, only the properties
// that all of them publish with the same type and the same editor, and
// whose editor has paMultiSelect.
void GetComponentProperties(const std::vector<TPersistent*>& instances, TTypeKinds filter,
                            TFormDesigner* designer, const TGetPropEditProc& proc);

// One row of the Object Inspector: the shown name, the shown value (empty
// when the instances differ), the editor's attributes, and the editor that
// sets the value, presses the ellipsis and unfolds the row.
struct TInspectorRow {
  std::string Name;
  std::string Value;
  TPropertyAttributes Attributes;
  std::unique_ptr<TPropertyEditor> Editor;
};
// The rows of a selection, sorted by name ignoring case.
std::vector<TInspectorRow> GetInspectorRows(const std::vector<TPersistent*>& instances,
                                            TFormDesigner* designer,
                                            TTypeKinds filter = tkProperties);
// The rows a row unfolds to (paSubProperties), in the order its editor gives
// them: an object's properties, a set's elements.
std::vector<TInspectorRow> GetInspectorSubRows(TPropertyEditor& editor);

VCL_END_API
