// kvTestPkg: the test package. Its unit kvWidgets holds TkvWidget, a graphic
// control with a property of the package's own enumeration type; the
// package's resources hold the palette bitmap TKVWIDGET and a version block.
// It requires kvBasePkg and uses that package's unit kvBaseUnit.
#include <vcl/Classes.h>
#include <vcl/Controls.h>
#include <vcl/Graphics.h>
#include <vcl/Packages.h>

#include "../packagelog.h"

VCL_ENUM(TkvTone, tnLow, tnMid, tnHigh)

class TkvWidget : public TGraphicControl {
  VCL_CLASS(TkvWidget, TGraphicControl)
  explicit TkvWidget(TComponent* owner) : TGraphicControl(owner) { SetBounds(FLeft, FTop, 40, 20); }

  TkvTone Tone() const { return FTone; }
  void SetTone(TkvTone v) {
    if (!SetField(FTone, v)) return;
    Invalidate();
  }

 protected:
  // A box filled darker the higher the tone.
  void Paint() override {
    static const TColor kColours[] = {TColor(0xE0E0E0), TColor(0x909090), TColor(0x404040)};
    Canvas()->Brush()->SetColor(kColours[FTone]);
    Canvas()->FillRect(TRect{0, 0, Width(), Height()});
  }

 private:
  TkvTone FTone = tnMid;
};

const TClassInfo& TkvWidget::StaticClass() {
  using T = TkvWidget;
  static const TClassInfo info = TClassBuilder<T>("TkvWidget")
                                     .Creatable()
                                     .Prop("Tone", &T::Tone, &T::SetTone, Default{tnMid})
                                     .Prop("Visible", &T::Visible, &T::SetVisible, Default{true});
  return info;
}

HINSTANCE KvTestPkgInstance();

extern "C" {

// The palette page and the editors go here once the design interface is
// on hand; the class registry is what this unit registers now.
__attribute__((visibility("default"))) void kvRegister_kvWidgets() {
  RegisterClasses({&TkvWidget::StaticClass()});
  PackageLog("register kvWidgets");
}

static void StartWidgets() { PackageLog("start kvWidgets"); }
static void StopWidgets() { PackageLog("stop kvWidgets"); }

static const char* const kRequires[] = {"vcl30", "kvBasePkg"};
static const TPackageUnitEntry kUnits[] = {
    {"SysInit", nullptr, nullptr, kvUnitContained | kvUnitStartup},
    {"System", nullptr, nullptr, 0},
    {"SysUtils", nullptr, nullptr, 0},
    {"Classes", nullptr, nullptr, 0},
    {"Graphics", nullptr, nullptr, 0},
    {"Controls", nullptr, nullptr, 0},
    {"kvBaseUnit", nullptr, nullptr, 0},
    {"kvWidgets", &StartWidgets, &StopWidgets, kvUnitContained},
    {"kvTestPkg", nullptr, nullptr, kvUnitContained | kvUnitProject},
};
static const TPackageInfoTable kInfo = {kvPackageMagic,
                                        kvPackageFormat,
                                        "kvTestPkg",
                                        kvPackageDesignOnly,
                                        "Test widgets",
                                        kRequires,
                                        2,
                                        kUnits,
                                        9,
                                        &KvTestPkgInstance};

__attribute__((visibility("default"))) const TPackageInfoTable* kvPackageInfo() { return &kInfo; }

}  // extern "C"
