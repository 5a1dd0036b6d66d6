// kvBasePkg: a package that two others require. Its unit kvBaseUnit registers
// the class TkvBaseThing as it starts and unregisters it as it stops, so
// that a test sees the unit running without asking the loader.
#include <vcl/Classes.h>
#include <vcl/Packages.h>

#include "packagelog.h"

class TkvBaseThing : public TComponent {
  VCL_CLASS(TkvBaseThing, TComponent)
  using TComponent::TComponent;
};

const TClassInfo& TkvBaseThing::StaticClass() {
  static const TClassInfo info = TClassBuilder<TkvBaseThing>("TkvBaseThing").Creatable();
  return info;
}

extern "C" {

static void StartBase() {
  RegisterClass(&TkvBaseThing::StaticClass());
  PackageLog("start kvBaseUnit");
}
static void StopBase() {
  UnRegisterClass(&TkvBaseThing::StaticClass());
  PackageLog("stop kvBaseUnit");
}

static const char* const kRequires[] = {"vcl30"};
static const TPackageUnitEntry kUnits[] = {
    {"System", nullptr, nullptr, 0},
    {"Classes", nullptr, nullptr, 0},
    {"kvBaseUnit", &StartBase, &StopBase, kvUnitContained},
    {"kvBasePkg", nullptr, nullptr, kvUnitContained | kvUnitProject},
};
static const TPackageInfoTable kInfo = {kvPackageMagic,
                                        kvPackageFormat,
                                        "kvBasePkg",
                                        kvPackageRunOnly,
                                        "Shared base",
                                        kRequires,
                                        1,
                                        kUnits,
                                        4,
                                        nullptr};

__attribute__((visibility("default"))) const TPackageInfoTable* kvPackageInfo() { return &kInfo; }

}  // extern "C"
