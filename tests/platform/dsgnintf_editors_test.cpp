// Property editors: each standard editor's value, values, attributes and
// setting; sub-properties; the inspector's rows for one and for several
// components.
#include <gtest/gtest.h>
#include <vcl/DsgnIntf.h>
#include <vcl/StdCtrls.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "dsgnintf_fixture.h"

using namespace dsgntest;

namespace {

// Every test in this fixture starts from a form named Form1 that owns Sample1, Sample2 and
// Button1, in that order. The Buddy case expects the values in that same order, and the Name case
// relies on Sample2 being a name that is already taken.
class DsgnEditors : public ctltest::ControlsTest {
 protected:
  // The base SetUp runs first because every later step here uses form. The designer is built with
  // no form and is only pointed at the form at the end.
  void SetUp() override {
    ControlsTest::SetUp();
    form->SetName("Form1");
    sample = new TDsgnSample(form);
    sample->SetName("Sample1");
    sample2 = new TDsgnSample(form);
    sample2->SetName("Sample2");
    auto* button = new TButton(form);
    button->SetName("Button1");
    designer.SetForm(form);
  }

  // The filter defaults to tkAny, so a row list built this way holds properties and events alike.
  // That is why OnPing can be found among the ordinary properties.
  std::vector<TInspectorRow> Rows(std::vector<TPersistent*> sel, TTypeKinds filter = tkAny) {
    return GetInspectorRows(sel, &designer, filter);
  }
  // Returns a pointer into the caller's vector, so it stays valid only while that vector lives
  // unchanged. It returns nullptr when no row has exactly that name, which is why callers assert
  // on the result before using it.
  static TInspectorRow* Find(std::vector<TInspectorRow>& rows, const std::string& name) {
    for (auto& r : rows)
      if (r.Name == name) return &r;
    return nullptr;
  }
  // Keeps the rows' order, so comparing the result also checks how the rows were sorted.
  static std::vector<std::string> Names(const std::vector<TInspectorRow>& rows) {
    std::vector<std::string> v;
    for (const auto& r : rows) v.push_back(r.Name);
    return v;
  }
  // Collects no more than most values and drops every later one. This lets a case check just the
  // head of a long list such as colors or cursors.
  static std::vector<std::string> Values(TPropertyEditor& e, size_t most) {
    std::vector<std::string> v;
    e.GetValues([&](const std::string& s) {
      if (v.size() < most) v.push_back(s);
    });
    return v;
  }

  // Both samples are owned by the form, so the tests never delete them.
  TDsgnSample* sample = nullptr;
  TDsgnSample* sample2 = nullptr;
  // Starts with no form because the form does not exist yet when members are initialized; SetUp
  // hands it over later.
  TTestDesigner designer{nullptr};
};

// An integer editor that exists only as a separate class. Registering it for TDsgnOther's Count
// makes the two classes use different editor classes for Count.
class TOtherCountProperty : public TIntegerProperty {
  VCL_PROPERTY_EDITOR(TOtherCountProperty, TIntegerProperty)
};
VCL_PROPERTY_EDITOR_CLASS(TOtherCountProperty)

constexpr TPropertyAttributes kPlain{paMultiSelect, paRevertable};
// Attributes of editors that offer a list of values and sort it.
constexpr TPropertyAttributes kList{paMultiSelect, paValueList, paSortList, paRevertable};
// Like kList but without paSortList, which suits named integers such as colors and cursors.
constexpr TPropertyAttributes kNamedInt{paMultiSelect, paValueList, paRevertable};

// paDialog is 4, which is 1<<2, so it is the third enumerator. paRevertable is 128, which is 1<<7,
// so it is the eighth. The first enumerator's name is paValueList.
TEST(DsgnAttributes, AttributesAreNumberedInTheirOrder) {
  EXPECT_EQ(TPropertyAttributes{paDialog}.Bits(), 4u);
  EXPECT_EQ(TPropertyAttributes{paRevertable}.Bits(), 128u);
  EXPECT_EQ(TTypeOf<TPropertyAttribute>::Info()->EnumNames.front(), "paValueList");
}

// All the cases run against the same sample, so each value set stays for the cases after it and
// for the checks at the end. Name comes last because renaming the component would otherwise affect
// the cases that follow.
TEST_F(DsgnEditors, EachStandardEditorShowsSetsAndOffersItsValues) {
  // A null Set skips the set step, as for Font. An empty FirstValues means the editor must offer
  // no values at all.
  struct Case {
    const char* Prop;
    TPropertyEditorClass Editor;
    const char* Shown;
    TPropertyAttributes Attributes;
    int EditLimit;
    const char* Set;
    const char* After;
    std::vector<std::string> FirstValues;
  };
  // Some inputs are reshaped before they are stored. " -12 " loses its spaces, "$64" is read as
  // hex 100, and "#9" is read as a character code. "DKTHIRD" and "sample2" match without regard to
  // case, and a set's text comes back without spaces. Short's limit of 8 cuts "abcdefghij" down to
  // "abcdefgh", while Caption keeps its spaces. Font is the only case here with no paRevertable,
  // and Name has no attributes at all.
  const Case cases[] = {
      {"Count", TIntegerProperty::StaticClass(), "0", kPlain, 63, " -12 ", "-12", {}},
      {"Percent", TIntegerProperty::StaticClass(), "0", kPlain, 63, "$64", "100", {}},
      {"Letter", TCharProperty::StaticClass(), "a", kPlain, 63, "#9", "#9", {}},
      {"Kind",
       TEnumProperty::StaticClass(),
       "dkFirst",
       kList,
       63,
       "DKTHIRD",
       "dkThird",
       {"dkFirst", "dkSecond", "dkThird"}},
      {"Flag", TBoolProperty::StaticClass(), "False", kList, 63, "true", "True", {"False", "True"}},
      {"Kinds",
       TSetProperty::StaticClass(),
       "[]",
       TPropertyAttributes{paMultiSelect, paSubProperties, paReadOnly, paRevertable},
       63,
       "[dkFirst, dkThird]",
       "[dkFirst,dkThird]",
       {}},
      {"Ratio", TFloatProperty::StaticClass(), "0", kPlain, 255, "0.25", "0.25", {}},
      {"Caption", TStringProperty::StaticClass(), "", kPlain, 255, " it's ", " it's ", {}},
      {"Short", TStringProperty::StaticClass(), "", kPlain, 8, "abcdefghij", "abcdefgh", {}},
      {"Font",
       TClassProperty::StaticClass(),
       "(TFont)",
       TPropertyAttributes{paMultiSelect, paSubProperties, paReadOnly},
       255,
       nullptr,
       nullptr,
       {}},
      {"Buddy",
       TComponentProperty::StaticClass(),
       "",
       kList,
       127,
       "sample2",
       "Sample2",
       {"Sample1", "Sample2", "Button1"}},
      {"Shade",
       TColorProperty::StaticClass(),
       "clBtnFace",
       kNamedInt,
       63,
       "$00FF8000",
       "$00FF8000",
       {"clBlack", "clMaroon"}},
      {"Pointer",
       TCursorProperty::StaticClass(),
       "crDefault",
       kNamedInt,
       63,
       "crhourglass",
       "crHourGlass",
       {"crDefault", "crNone"}},
      {"OnPing",
       TMethodProperty::StaticClass(),
       "",
       kList,
       63,
       "SamplePing",
       "SamplePing",
       {"SamplePing"}},
      {"Name",
       TComponentNameProperty::StaticClass(),
       "Sample1",
       TPropertyAttributes{},
       63,
       "Renamed",
       "Renamed",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Prop);
    // The rows are rebuilt on each pass so that Value shows the sample as the earlier cases left
    // it.
    auto rows = Rows({sample});
    TInspectorRow* row = Find(rows, c.Prop);
    ASSERT_NE(row, nullptr);
    PPropInfo prop = row->Editor->GetPropInfo();
    // Checks the registry lookup for the property's type and the sample's class, separately from
    // the editor the row was actually given.
    EXPECT_EQ(GetEditorClass(prop, sample->ClassType()), c.Editor);
    EXPECT_EQ(row->Value, c.Shown);
    EXPECT_EQ(row->Attributes, c.Attributes);
    EXPECT_EQ(row->Editor->GetEditLimit(), c.EditLimit);
    if (c.Set) {
      // A successful SetValue must tell the designer exactly once.
      const int before = designer.ModifiedCount;
      row->Editor->SetValue(c.Set);
      EXPECT_EQ(row->Editor->GetValue(), c.After);
      EXPECT_EQ(designer.ModifiedCount, before + 1);
    }
    // When no values are expected, up to 100 are collected, so any value the editor offers makes
    // the comparison fail.
    EXPECT_EQ(Values(*row->Editor, c.FirstValues.empty() ? 100 : c.FirstValues.size()),
              c.FirstValues);
  }
  // What the editors set is what the component holds.
  EXPECT_EQ(sample->Count(), -12);
  // '\t' is character code 9, which comes from the "#9" entered for Letter.
  EXPECT_EQ(sample->Letter(), '\t');
  EXPECT_EQ(sample->Kinds(), (TDsgnKinds{dkFirst, dkThird}));
  EXPECT_EQ(sample->Buddy(), sample2);
  // 0xFF8000 is the "$00FF8000" entered for Shade, read as hex.
  EXPECT_EQ(sample->Shade(), static_cast<TColor>(0xFF8000));
  EXPECT_EQ(sample->Name(), "Renamed");
  // Setting "SamplePing" assigned a handler to the event.
  EXPECT_TRUE(sample->GetOnPing().Assigned());
}

// Each rejected text must raise EPropertyError, leave the value as it was, and never reach the
// designer's Modified.
TEST_F(DsgnEditors, TextThatIsNoValueIsRefusedAndChangesNothing) {
  struct Case {
    const char* Prop;
    const char* Text;
    const char* Message;  // a part of it
  };
  // 2147483648 is one more than the largest int32. Percent's range of 0 to 100 comes from
  // DsgnPercentType. "nan" is refused even though it names a floating-point value.
  const Case cases[] = {
      {"Count", "12x", "Invalid value for property Count: 12x"},
      {"Count", "2147483648", "Value must be between -2147483648 and 2147483647"},
      {"Percent", "101", "Value must be between 0 and 100"},
      {"Letter", "ab", "Invalid value for property Letter"},
      {"Kind", "dkFourth", "Invalid value for property Kind"},
      {"Kinds", "[dkFirst,dkFourth]", "Invalid value for property Kinds"},
      {"Ratio", "1.5.2", "not a valid floating point value"},
      {"Ratio", "nan", "not a valid floating point value"},
      {"Buddy", "Nobody", "Invalid value for property Buddy"},
      {"Shade", "clNoSuch", "Invalid value for property Shade"},
      {"OnPing", "two words", "not a valid identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Prop) + " " + c.Text);
    auto rows = Rows({sample});
    TInspectorRow* row = Find(rows, c.Prop);
    ASSERT_NE(row, nullptr);
    // Read before the attempt so the test can show that the failed set changed nothing.
    const std::string before = row->Editor->GetValue();
    try {
      row->Editor->SetValue(c.Text);
      // Reached only when SetValue returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const EPropertyError& e) {
      EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.Message();
    }
    EXPECT_EQ(row->Editor->GetValue(), before);
  }
  // None of the failed sets counted as a change.
  EXPECT_EQ(designer.ModifiedCount, 0);
  // A name another component has is the component's own error.
  auto rows = Rows({sample});
  // A duplicate name fails with the component's EComponentError rather than EPropertyError, and
  // the old name stays in place.
  EXPECT_THROW(Find(rows, "Name")->Editor->SetValue("Sample2"), EComponentError);
  EXPECT_EQ(sample->Name(), "Sample1");
}

TEST_F(DsgnEditors, RowsAreSortedAndLeaveOutWhatCannotBeSet) {
  // The rows come back in name order, not in the order the class builder listed them. Version,
  // which is read-only, is left out, and tkProperties also keeps the event out.
  auto rows = Rows({sample}, tkProperties);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"Buddy", "Caption", "Count", "Flag", "Font",
                                                   "Kind", "Kinds", "Letter", "Name", "Percent",
                                                   "Pointer", "Ratio", "Shade", "Short", "Tag"}));
  auto events = Rows({sample}, tkMethods);
  EXPECT_EQ(Names(events), (std::vector<std::string>{"OnPing"}));
}

// Edit on a value-list editor moves to the next value and wraps at the end. Kind goes from dkThird
// to dkFirst, and Flag goes from False to True.
TEST_F(DsgnEditors, ValueListEditsStepToTheNextValue) {
  auto rows = Rows({sample});
  Find(rows, "Kind")->Editor->SetValue("dkThird");
  Find(rows, "Kind")->Editor->Edit();
  EXPECT_EQ(sample->Kind(), dkFirst);
  Find(rows, "Flag")->Editor->Edit();
  EXPECT_TRUE(sample->Flag());
}

TEST_F(DsgnEditors, SetsAndObjectsUnfold) {
  auto rows = Rows({sample});
  // A set unfolds into one boolean row per enum element. Each element row has a value list but no
  // paRevertable.
  auto elements = GetInspectorSubRows(*Find(rows, "Kinds")->Editor);
  EXPECT_EQ(Names(elements), (std::vector<std::string>{"dkFirst", "dkSecond", "dkThird"}));
  EXPECT_EQ(elements[1].Value, "False");
  EXPECT_EQ(elements[1].Attributes, (TPropertyAttributes{paMultiSelect, paValueList, paSortList}));
  EXPECT_EQ(Values(*elements[1].Editor, 5), (std::vector<std::string>{"False", "True"}));
  // Setting dkSecond, then dkThird, then clearing dkThird leaves only dkSecond in the set.
  elements[1].Editor->SetValue("True");
  elements[2].Editor->SetValue("True");
  elements[2].Editor->SetValue("False");
  EXPECT_EQ(Find(rows, "Kinds")->Editor->GetValue(), "[dkSecond]");

  // An object property unfolds into rows for its own properties, which edit the font the sample
  // holds.
  auto parts = GetInspectorSubRows(*Find(rows, "Font")->Editor);
  TInspectorRow* color = Find(parts, "Color");
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->Value, "clWindowText");
  color->Editor->SetValue("clRed");
  EXPECT_EQ(sample->Font()->Color(), clRed);
  // The count is 4: three element sets plus the font color.
  EXPECT_EQ(designer.ModifiedCount, 4);
}

// With two components selected, only properties both publish with the same type appear, and Name
// is never offered. A value is shown only when the components agree on it. Count is 5 in both and
// shows "5"; Caption is "a" in one and "b" in the other and shows "". Setting a value writes it to
// every selected component.
TEST_F(DsgnEditors, SeveralComponentsShowWhatAllPublishAndEqualValuesOnly) {
  auto* other = new TDsgnOther(form);
  other->SetName("Other1");
  sample->SetCount(5);
  other->SetCount(5);
  sample->SetCaption("a");
  other->SetCaption("b");
  // Flag differs in type, Name edits one component at a time.
  auto rows = Rows({sample, other});
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"Caption", "Count", "Kind", "Tag"}));
  EXPECT_EQ(Find(rows, "Count")->Value, "5");
  EXPECT_EQ(Find(rows, "Caption")->Value, "");
  Find(rows, "Caption")->Editor->SetValue("both");
  EXPECT_EQ(sample->Caption(), "both");
  EXPECT_EQ(other->Caption(), "both");

  // Two samples: an object shows no value, sets compare as a whole and per element.
  sample2->SetKinds({dkSecond});
  auto same = Rows({sample, sample2});
  EXPECT_NE(Find(same, "Font"), nullptr);
  EXPECT_EQ(Find(same, "Font")->Value, "");
  EXPECT_EQ(Find(same, "Kinds")->Value, "");
  auto elements = GetInspectorSubRows(*Find(same, "Kinds")->Editor);
  EXPECT_EQ(elements[0].Value, "False");
  EXPECT_EQ(elements[1].Value, "");

  // A property whose editor differs between the classes is left out.
  RegisterPropertyEditor(TTypeOf<int32_t>::Info(), &TDsgnOther::StaticClass(), "Count",
                         TOtherCountProperty::StaticClass());
  // Once TDsgnOther's Count gets its own editor class, the two selected components no longer share
  // an editor for Count, so Count drops out of the rows.
  EXPECT_EQ(Names(Rows({sample, other}, tkProperties)),
            (std::vector<std::string>{"Caption", "Kind", "Tag"}));
}

// One name set through a two-component selection makes both events point at the same method, whose
// Data is the designer's form. Calling that handler runs no code.
TEST_F(DsgnEditors, EventsNameHandlersTheDesignerKeeps) {
  auto rows = Rows({sample, sample2}, tkMethods);
  TInspectorRow* ping = Find(rows, "OnPing");
  ASSERT_NE(ping, nullptr);
  ping->Editor->SetValue("SharedPing");
  EXPECT_TRUE(ping->Editor->AllEqual());
  EXPECT_EQ(ping->Editor->GetValue(), "SharedPing");
  EXPECT_EQ(sample->GetOnPing().Method(), sample2->GetOnPing().Method());
  EXPECT_EQ(sample->GetOnPing().Method().Data, form);
  sample->GetOnPing()(sample);  // a handler without code does nothing

  // Edit on an event without a handler gives it the usual name.
  auto single = Rows({sample2}, tkMethods);
  // An empty name unassigns the event. Edit then makes the name from the component's name and the
  // event's name without "On": Sample2 plus Ping.
  single[0].Editor->SetValue("");
  EXPECT_FALSE(sample2->GetOnPing().Assigned());
  single[0].Editor->Edit();
  EXPECT_EQ(single[0].Editor->GetValue(), "Sample2Ping");
  // Handlers the designer knows are listed in the order they were made. MethodExists matches names
  // without regard to case.
  EXPECT_EQ(Values(*single[0].Editor, 5), (std::vector<std::string>{"SharedPing", "Sample2Ping"}));
  EXPECT_TRUE(designer.MethodExists("sharedping"));
}

// UniqueName takes the base name and adds the lowest number that no component, the form included,
// uses, comparing without regard to case. Tracing the steps: kvPane1 first. After kvPane1 and
// kvPane2 exist, and KVPANE3 also exists, the next is kvPane4. Once kvPane2 is freed, kvPane2 is
// returned again.
TEST_F(DsgnEditors, UniqueNameTakesTheLowestFreeNumber) {
  EXPECT_EQ(designer.UniqueName("kvPane"), "kvPane1");
  auto* p1 = new TComponent(form);
  p1->SetName(designer.UniqueName("kvPane"));
  auto* p2 = new TComponent(form);
  p2->SetName(designer.UniqueName("kvPane"));
  EXPECT_EQ(p2->Name(), "kvPane2");
  auto* p3 = new TComponent(form);
  p3->SetName("KVPANE3");  // names compare ignoring case
  EXPECT_EQ(designer.UniqueName("kvPane"), "kvPane4");
  p2->Free();
  EXPECT_EQ(designer.UniqueName("kvPane"), "kvPane2");
  // The form's own name is taken too.
  EXPECT_EQ(designer.UniqueName("Form"), "Form2");
  // Asking for a name renames nothing.
  EXPECT_EQ(p1->Name(), "kvPane1");
}

}  // namespace
