// The design-time registries: which property editor a property gets, the
// palette, component editors, the default editor's handler written to a
// form file, and a module's entries dropped when it goes away.
#include <gtest/gtest.h>
#include <vcl/DsgnIntf.h>
#include <vcl/StdCtrls.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "dsgnintf_fixture.h"

using namespace dsgntest;

namespace {

// Declares an empty property editor class and registers its class record. Each editor made this
// way serves only to show which registration a lookup picked.
#define TEST_EDITOR(Name)                      \
  class Name : public TPropertyEditor {        \
    VCL_PROPERTY_EDITOR(Name, TPropertyEditor) \
  };                                           \
  VCL_PROPERTY_EDITOR_CLASS(Name)
TEST_EDITOR(TTypeEditor)
TEST_EDITOR(TTypeNameEditor)
TEST_EDITOR(TBaseEditor)
TEST_EDITOR(TMidEditor)
TEST_EDITOR(TBaseNameEditor)
TEST_EDITOR(TLaterTypeEditor)
TEST_EDITOR(TLaterBaseNameEditor)
TEST_EDITOR(TMidNameEditor)
TEST_EDITOR(TThingEditor)
TEST_EDITOR(TSubThingEditor)

// Component classes by their class information alone: Base <- Mid <- Leaf,
// and a Stranger beside them.
const TClassInfo kBase = TClassInfo::Plain("TMatchBase", &TComponent::StaticClass());
const TClassInfo kMid = TClassInfo::Plain("TMatchMid", &kBase);
const TClassInfo kLeaf = TClassInfo::Plain("TMatchLeaf", &kMid);
const TClassInfo kStranger = TClassInfo::Plain("TMatchStranger", &TComponent::StaticClass());
const TClassInfo kThing = TClassInfo::Plain("TMatchThing", &TPersistent::StaticClass());
const TClassInfo kSubThing = TClassInfo::Plain("TMatchSubThing", &kThing);

// The rules shown here: a registration that also matches the class or the name beats one that
// matches only the type. Among class matches, the class nearer to the component wins. Between
// equal matches, the later registration wins.
TEST(DsgnRegistry, TheMostSpecificPropertyEditorWins) {
  // Size and Other share this type, so only a name or a class can tell their registrations apart.
  const PTypeInfo type = MakeIntTypeInfo("TMatchInt", otSLong, 0, 9);
  TPropInfo size, other, thing;
  size.Name = "Size";
  size.PropType = type;
  other.Name = "Other";
  other.PropType = type;
  thing.Name = "Thing";
  thing.PropType = MakeClassTypeInfo(&kSubThing);
  struct Query {
    TClass Component;
    const TPropInfo* Prop;
    TPropertyEditorClass Expected;
  };
  auto check = [](const std::vector<Query>& queries) {
    for (const Query& q : queries) {
      SCOPED_TRACE(q.Component->ClassName + "." + q.Prop->Name);
      // Compares class names so that a failure prints readable names.
      EXPECT_STREQ(GetEditorClass(q.Prop, q.Component)->ClassName, q.Expected->ClassName);
    }
  };
  // Nothing registered: the editor of the type's kind.
  check({{&kLeaf, &size, TIntegerProperty::StaticClass()},
         {&kLeaf, &thing, TClassProperty::StaticClass()}});

  // This type-only registration is later overridden by TLaterTypeEditor.
  RegisterPropertyEditor(type, nullptr, "", TTypeEditor::StaticClass());
  RegisterPropertyEditor(type, nullptr, "Size", TTypeNameEditor::StaticClass());
  RegisterPropertyEditor(type, &kBase, "", TBaseEditor::StaticClass());
  RegisterPropertyEditor(type, &kMid, "", TMidEditor::StaticClass());
  // Registered as "size" yet picked for the property Size, so names match without regard to case.
  RegisterPropertyEditor(type, &kBase, "size", TBaseNameEditor::StaticClass());
  RegisterPropertyEditor(type, nullptr, "", TLaterTypeEditor::StaticClass());
  check({
      {&kStranger, &other, TLaterTypeEditor::StaticClass()},  // type: the later one
      {&kStranger, &size, TTypeNameEditor::StaticClass()},    // type + name over type
      {&kBase, &other, TBaseEditor::StaticClass()},           // type + class over type
      {&kLeaf, &other, TMidEditor::StaticClass()},            // the nearer class
      {&kMid, &size, TBaseNameEditor::StaticClass()},         // type + class + name over all
  });

  RegisterPropertyEditor(type, &kBase, "Size", TLaterBaseNameEditor::StaticClass());
  // Base+Size now has two registrations of equal weight, and the later one wins.
  check({{&kLeaf, &size, TLaterBaseNameEditor::StaticClass()}});  // equal: the later one
  RegisterPropertyEditor(type, &kMid, "Size", TMidNameEditor::StaticClass());
  RegisterPropertyEditor(type, &kBase, "Size", TBaseNameEditor::StaticClass());
  // For Leaf, Mid+Size is nearer than the Base+Size registered after it. A Base query can use only
  // Base entries, and the latest of those is TBaseNameEditor again.
  check({{&kLeaf, &size, TMidNameEditor::StaticClass()},  // nearer beats later
         {&kBase, &size, TBaseNameEditor::StaticClass()}});

  // A class type's editor serves its descendants; the nearer class wins.
  RegisterPropertyEditor(MakeClassTypeInfo(&kThing), nullptr, "", TThingEditor::StaticClass());
  check({{&kLeaf, &thing, TThingEditor::StaticClass()}});
  RegisterPropertyEditor(MakeClassTypeInfo(&kSubThing), nullptr, "",
                         TSubThingEditor::StaticClass());
  // Registered after the SubThing entry, yet the SubThing entry still wins because its class is
  // nearer.
  RegisterPropertyEditor(MakeClassTypeInfo(&kThing), nullptr, "", TThingEditor::StaticClass());
  check({{&kLeaf, &thing, TSubThingEditor::StaticClass()}});
}

// ---------------------------------------------------------------------------

const TClassInfo kPalX = TClassInfo::Plain("TPalX", &TComponent::StaticClass());
const TClassInfo kPalY = TClassInfo::Plain("TPalY", &TComponent::StaticClass());
const TClassInfo kPalZ = TClassInfo::Plain("TPalZ", &TComponent::StaticClass());
const TClassInfo kPalW = TClassInfo::Plain("TPalW", &TComponent::StaticClass());
const TClassInfo kPalXAgain = TClassInfo::Plain("TPalX", &TComponent::StaticClass());

// Gives the class names of a page's entries in their order, or a single "(no page)" entry when no
// page has that name.
std::vector<std::string> Page(const std::string& name) {
  for (const TPalettePage& p : GetPalettePages())
    if (p.Name == name) {
      std::vector<std::string> classes;
      for (const TPaletteEntry& e : p.Entries) classes.push_back(e.ComponentClass->ClassName);
      return classes;
    }
  return {"(no page)"};
}

// Goes through the pages in registry order and keeps only the wanted names, so the result shows
// the pages' own order, whatever order the names were asked in.
std::vector<std::string> PageOrder(std::initializer_list<std::string> wanted) {
  std::vector<std::string> names;
  for (const TPalettePage& p : GetPalettePages())
    for (const std::string& w : wanted)
      if (p.Name == w) names.push_back(w);
  return names;
}

TEST(DsgnRegistry, PalettePagesKeepTheOrderOfFirstRegistration) {
  RegisterComponents("PalA", {&kPalX, &kPalY});
  RegisterComponents("PalB", {&kPalZ});
  // TPalX is already on PalA, so it keeps its place and only TPalW is appended.
  RegisterComponents("PalA", {&kPalW, &kPalX});  // TPalX stays where it is
  EXPECT_EQ(PageOrder({"PalB", "PalA"}), (std::vector<std::string>{"PalA", "PalB"}));
  EXPECT_EQ(Page("PalA"), (std::vector<std::string>{"TPalX", "TPalY", "TPalW"}));
  EXPECT_EQ(Page("PalB"), (std::vector<std::string>{"TPalZ"}));
  EXPECT_EQ(GetClass("TPalZ"), &kPalZ);  // form files can name them
  // Classes registered from the program itself carry no module.
  for (const TPalettePage& p : GetPalettePages())
    for (const TPaletteEntry& e : p.Entries) EXPECT_EQ(e.Module, nullptr);

  // Another class of a registered class's name: nothing of the list is taken.
  const TClassInfo fresh = TClassInfo::Plain("TPalFresh", &TComponent::StaticClass());
  // kPalXAgain is a different class record under a name already registered. The whole call throws,
  // so the fresh class listed before it is not registered either and PalC is never made.
  EXPECT_THROW(RegisterComponents("PalC", {&fresh, &kPalXAgain}), EFilerError);
  EXPECT_EQ(Page("PalC"), (std::vector<std::string>{"(no page)"}));
  EXPECT_EQ(GetClass("TPalFresh"), nullptr);
}

// Count goes up by one for verb 0 and down by one for verb 1; the component is treated as a
// TDsgnSample.
class TSampleEditor : public TComponentEditor {
  VCL_COMPONENT_EDITOR(TSampleEditor, TComponentEditor)
  int GetVerbCount() override { return 2; }
  std::string GetVerb(int index) override { return index == 0 ? "&Grow" : "&Shrink"; }
  void ExecuteVerb(int index) override {
    auto* s = static_cast<TDsgnSample*>(Component());
    s->SetCount(s->Count() + (index == 0 ? 1 : -1));
  }
};
VCL_COMPONENT_EDITOR_CLASS(TSampleEditor)

class TOtherEditor : public TComponentEditor {
  VCL_COMPONENT_EDITOR(TOtherEditor, TComponentEditor)
};
VCL_COMPONENT_EDITOR_CLASS(TOtherEditor)

const TClassInfo kEdBase = TClassInfo::Plain("TEdBase", &TComponent::StaticClass());
const TClassInfo kEdMid = TClassInfo::Plain("TEdMid", &kEdBase);
const TClassInfo kEdLeaf = TClassInfo::Plain("TEdLeaf", &kEdMid);

// The editor comes from the nearest ancestor that has one registered, and for equal classes the
// later registration wins. Leaf gets Mid's editor even though Base was registered again
// afterwards.
TEST(DsgnRegistry, TheClosestRegisteredAncestorsComponentEditorWins) {
  EXPECT_EQ(GetComponentEditorClass(&kEdLeaf), nullptr);
  RegisterComponentEditor(&kEdBase, TOtherEditor::StaticClass());
  RegisterComponentEditor(&kEdMid, TSampleEditor::StaticClass());
  RegisterComponentEditor(&kEdBase, TOtherEditor::StaticClass());  // later, but farther
  EXPECT_EQ(GetComponentEditorClass(&kEdLeaf), TSampleEditor::StaticClass());
  EXPECT_EQ(GetComponentEditorClass(&kEdBase), TOtherEditor::StaticClass());
  RegisterComponentEditor(&kEdMid, TOtherEditor::StaticClass());  // equal: the later one
  EXPECT_EQ(GetComponentEditorClass(&kEdLeaf), TOtherEditor::StaticClass());

  RegisterComponentEditor(&TDsgnSample::StaticClass(), TSampleEditor::StaticClass());
  // Has no owner, and lives on the stack for the length of the test.
  TDsgnSample sample(nullptr);
  TTestDesigner designer(nullptr);
  auto editor = GetComponentEditor(&sample, &designer);
  EXPECT_EQ(editor->Component(), &sample);
  EXPECT_EQ(editor->Designer(), &designer);
  ASSERT_EQ(editor->GetVerbCount(), 2);
  EXPECT_EQ(editor->GetVerb(1), "&Shrink");
  // Edit runs verb 0, so Count goes from 0 to 1, and the ExecuteVerb(0) after it makes 2.
  editor->Edit();  // the first verb
  editor->ExecuteVerb(0);
  EXPECT_EQ(sample.Count(), 2);
}

// ---------------------------------------------------------------------------

class DsgnDefaultEditor : public ctltest::ControlsTest {};

// The default editor's Edit gives a component's default event a handler named from the component
// and the event. The form gets OnCreate, the button OnClick and the edit OnChange. A handler
// already present is kept, and a component with no event is left alone.
TEST_F(DsgnDefaultEditor, EditGivesTheDefaultEventAHandlerThatTheFormFileNames) {
  TTestDesigner designer(form);
  form->SetName("Form1");
  form->SetDesigning(true);
  auto* button = new TButton(form);
  button->SetName("Button1");
  button->SetParent(form);
  auto* edit = new TEdit(form);
  edit->SetName("Edit1");
  edit->SetParent(form);
  auto* label = new TLabel(form);
  label->SetName("Label1");
  label->SetParent(form);
  auto* other = new TDsgnOther(form);  // no event: nothing to do
  other->SetName("Other1");

  // A handler the label already has is kept.
  auto events = GetInspectorRows({label}, &designer, tkMethods);
  // The label's first event row in sorted order is the one the form file then writes as OnClick =
  // Shared.
  events.front().Editor->SetValue("Shared");

  for (TComponent* c : std::vector<TComponent*>{form, button, edit, label, other})
    GetComponentEditor(c, &designer)->Edit();
  // The count is 4: the Shared set plus the handlers made for the form, the button and the edit.
  // The label, which keeps its handler, and Other1 add nothing.
  EXPECT_EQ(designer.ModifiedCount, 4);

  auto shown = GetInspectorRows({button}, &designer, tkMethods);
  EXPECT_EQ(shown.front().Name, "OnClick");
  EXPECT_EQ(shown.front().Value, "Button1Click");

  // Writes the form as text so the handler names stored for each event can be searched for.
  TMemoryStream text;
  WriteFormStream(&text, form, sofText);
  const std::string s = text.DataString();
  for (const char* line : {"OnCreate = FormCreate", "OnClick = Button1Click",
                           "OnChange = Edit1Change", "OnClick = Shared"})
    EXPECT_NE(s.find(line), std::string::npos) << line << "\n" << s;
  // The edit's default event is OnChange, so no click handler is made for it.
  EXPECT_EQ(s.find("Edit1Click"), std::string::npos);
}

// ---------------------------------------------------------------------------

class TFakeA : public TComponent {
  // The fake module's classes. Their class records are the addresses FakeFindHInstance maps to
  // that module.
  VCL_CLASS(TFakeA, TComponent)
  explicit TFakeA(TComponent* owner) : TComponent(owner) {}
};
const TClassInfo& TFakeA::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TFakeA", &TComponent::StaticClass());
  return info;
}
class TFakeB : public TComponent {
  VCL_CLASS(TFakeB, TComponent)
  explicit TFakeB(TComponent* owner) : TComponent(owner) {}
};
const TClassInfo& TFakeB::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TFakeB", &TComponent::StaticClass());
  return info;
}
class TFakeComponentEditor : public TComponentEditor {
  VCL_COMPONENT_EDITOR(TFakeComponentEditor, TComponentEditor)
};
VCL_COMPONENT_EDITOR_CLASS(TFakeComponentEditor)
TEST_EDITOR(TFakePropertyEditor)

char fakeModuleTag;
// The address of a one-byte tag, used only as a handle that differs from nullptr.
HINSTANCE__* FakeModule() { return reinterpret_cast<HINSTANCE__*>(&fakeModuleTag); }

// The fake module holds the fake classes and editors, nothing else.
HINSTANCE__* FakeFindHInstance(const void* address) {
  const void* inModule[] = {&TFakeA::StaticClass(), &TFakeB::StaticClass(),
                            TFakeComponentEditor::StaticClass(),
                            TFakePropertyEditor::StaticClass()};
  for (const void* a : inModule)
    if (a == address) return FakeModule();
  return nullptr;
}

// Once the proc is set, each registration records the module of its class or editor. Unloading a
// module drops the palette entries, property editors and component editors tied to it, and drops a
// page whose entries are all gone. The Finally resets the proc when the test ends.
TEST(DsgnRegistry, AModuleGoingAwayTakesItsEntriesWithIt) {
  SetFindHInstanceProc(FakeFindHInstance);
  Finally restore{[] { SetFindHInstanceProc(nullptr); }};
  const TClassInfo kept = TClassInfo::Plain("TKeptOnPalette", &TComponent::StaticClass());

  RegisterComponents("FakeOnly", {&TFakeA::StaticClass()});
  RegisterComponents("FakeMixed", {&kept, &TFakeB::StaticClass()});
  // Copies of TDsgnOther's property records. Once the fake entries are gone, their lookups fall
  // back to the editors for their kinds.
  TPropInfo flag = *TDsgnOther::StaticClass().FindProp("Flag");
  TPropInfo caption = *TDsgnOther::StaticClass().FindProp("Caption");
  // Here only the editor belongs to the module.
  RegisterPropertyEditor(flag.PropType, &TDsgnOther::StaticClass(), "Flag",
                         TFakePropertyEditor::StaticClass());
  // Here only the component class belongs to the module.
  RegisterPropertyEditor(caption.PropType, &TFakeA::StaticClass(), "",
                         TComponentNameProperty::StaticClass());
  // The two component-editor registrations below tie to the module through the class and through
  // the editor respectively, and both go when it unloads.
  RegisterComponentEditor(&TFakeB::StaticClass(), TSampleEditor::StaticClass());
  RegisterComponentEditor(&TDsgnOther::StaticClass(), TFakeComponentEditor::StaticClass());

  EXPECT_EQ(Page("FakeMixed"), (std::vector<std::string>{"TKeptOnPalette", "TFakeB"}));
  auto modules = [](const std::string& page) {
    std::vector<HINSTANCE__*> v;
    for (const TPalettePage& p : GetPalettePages())
      if (p.Name == page)
        for (const TPaletteEntry& e : p.Entries) v.push_back(e.Module);
    return v;
  };
  EXPECT_EQ(modules("FakeOnly"), (std::vector<HINSTANCE__*>{FakeModule()}));
  // The kept class is in no module, while TFakeB is in the fake module.
  EXPECT_EQ(modules("FakeMixed"), (std::vector<HINSTANCE__*>{nullptr, FakeModule()}));
  EXPECT_EQ(GetEditorClass(&flag, &TDsgnOther::StaticClass()), TFakePropertyEditor::StaticClass());
  EXPECT_EQ(GetEditorClass(&caption, &TFakeA::StaticClass()),
            TComponentNameProperty::StaticClass());

  // nullptr stands for the program itself, whose entries stay.
  CallModuleUnloadProcs(nullptr);  // the program itself: nothing goes
  EXPECT_EQ(Page("FakeOnly"), (std::vector<std::string>{"TFakeA"}));

  CallModuleUnloadProcs(FakeModule());
  // FakeOnly held only TFakeA, so the whole page is gone.
  EXPECT_EQ(PageOrder({"FakeOnly", "FakeMixed"}), (std::vector<std::string>{"FakeMixed"}));
  EXPECT_EQ(Page("FakeMixed"), (std::vector<std::string>{"TKeptOnPalette"}));
  EXPECT_EQ(GetEditorClass(&flag, &TDsgnOther::StaticClass()), TIntegerProperty::StaticClass());
  EXPECT_EQ(GetEditorClass(&caption, &TFakeA::StaticClass()), TStringProperty::StaticClass());
  EXPECT_EQ(GetComponentEditorClass(&TFakeB::StaticClass()), nullptr);
  EXPECT_EQ(GetComponentEditorClass(&TDsgnOther::StaticClass()), nullptr);
}

}  // namespace
