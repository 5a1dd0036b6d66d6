// What the design-interface tests share: a designer over a form, and a
// component with one published property of each kind.
#pragma once

#include <vcl/Controls.h>
#include <vcl/DsgnIntf.h>
#include <vcl/Forms.h>
#include <vcl/Graphics.h>

#include <string>
#include <vector>

// The three elements in the order listed here are the order in which the Kind editor and the set
// rows offer them.
VCL_ENUM(TDsgnKind, dkFirst, dkSecond, dkThird)
VCL_SET(TDsgnKinds, TDsgnKind)

namespace dsgntest {

// The designer a host would give: the form and a selection; it counts the
// changes it is told of.
class TTestDesigner : public TFormDesigner {
 public:
  // Can be built with no form; SetForm supplies one later.
  explicit TTestDesigner(TCustomForm* form) : FForm(form) {}
  void SetForm(TCustomForm* form) { FForm = form; }
  TCustomForm* Form() override { return FForm; }
  // Each call counts one change, and the tests compare this count after their edits.
  void Modified() override { ++ModifiedCount; }
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Notification(TComponent*, TOperation) override {}
  // Replaces the whole selection with that one component.
  void SelectComponent(TComponent* c) override { FSelection = {c}; }
  std::vector<TComponent*> GetSelections() override { return FSelection; }

  // Public so that tests can read it directly.
  int ModifiedCount = 0;

 private:
  TCustomForm* FForm;
  std::vector<TComponent*> FSelection;
};

PTypeInfo DsgnPercentType();
PTypeInfo DsgnShortType();

// One published property of each kind, in this order.
class TDsgnSample : public TComponent {
  VCL_CLASS(TDsgnSample, TComponent)
  explicit TDsgnSample(TComponent* owner) : TComponent(owner), FFont(new TFont) {}
  ~TDsgnSample() override { delete FFont; }

  int32_t Count() const { return FCount; }
  void SetCount(int32_t v) { FCount = v; }
  uint8_t Percent() const { return FPercent; }
  void SetPercent(uint8_t v) { FPercent = v; }
  char Letter() const { return FLetter; }
  void SetLetter(char v) { FLetter = v; }
  TDsgnKind Kind() const { return FKind; }
  void SetKind(TDsgnKind v) { FKind = v; }
  bool Flag() const { return FFlag; }
  void SetFlag(bool v) { FFlag = v; }
  TDsgnKinds Kinds() const { return FKinds; }
  void SetKinds(TDsgnKinds v) { FKinds = v; }
  double Ratio() const { return FRatio; }
  void SetRatio(double v) { FRatio = v; }
  std::string Caption() const { return FCaption; }
  void SetCaption(const std::string& v) { FCaption = v; }
  std::string Short() const { return FShort; }
  void SetShort(const std::string& v) { FShort = v; }
  TFont* Font() const { return FFont; }
  // Copies into the owned font through Assign, so FFont keeps pointing at the font the sample owns
  // and deletes.
  void SetFont(TFont* v) { FFont->Assign(v); }
  TComponent* Buddy() const { return FBuddy; }
  void SetBuddy(TComponent* v) { FBuddy = v; }
  TColor Shade() const { return FShade; }
  void SetShade(TColor v) { FShade = v; }
  TCursor Pointer() const { return FPointer; }
  void SetPointer(TCursor v) { FPointer = v; }
  const TNotifyEvent& GetOnPing() const { return FOnPing; }
  void SetOnPing(const TNotifyEvent& e) { FOnPing = e; }
  // Has no setter, so it cannot be edited in the inspector.
  int32_t Version() const { return 3; }

 private:
  int32_t FCount = 0;
  uint8_t FPercent = 0;
  // The starting values of the fields below, such as 'a', dkFirst, clBtnFace and crDefault, are
  // the values the editors are expected to show first.
  char FLetter = 'a';
  TDsgnKind FKind = dkFirst;
  bool FFlag = false;
  TDsgnKinds FKinds;
  double FRatio = 0;
  std::string FCaption;
  std::string FShort;
  TFont* FFont;
  TComponent* FBuddy = nullptr;
  TColor FShade = clBtnFace;
  TCursor FPointer = crDefault;
  TNotifyEvent FOnPing;
};

// Shares some of the sample's properties: Count, Caption and Kind alike,
// Flag as an integer.
class TDsgnOther : public TComponent {
  VCL_CLASS(TDsgnOther, TComponent)
  explicit TDsgnOther(TComponent* owner) : TComponent(owner) {}

  int32_t Count() const { return FCount; }
  void SetCount(int32_t v) { FCount = v; }
  std::string Caption() const { return FCaption; }
  void SetCaption(const std::string& v) { FCaption = v; }
  TDsgnKind Kind() const { return FKind; }
  void SetKind(TDsgnKind v) { FKind = v; }
  // An int32_t here, unlike the sample's bool, so a selection holding both classes leaves Flag
  // out.
  int32_t Flag() const { return FFlag; }
  void SetFlag(int32_t v) { FFlag = v; }

 private:
  int32_t FCount = 0;
  std::string FCaption;
  TDsgnKind FKind = dkFirst;
  int32_t FFlag = 0;
};

}  // namespace dsgntest
