// kvOtherPkg: a second package that requires kvBasePkg; its unit
// kvOtherUnit registers TkvOtherThing.
#include <vcl/Classes.h>
#include <vcl/Packages.h>

#include "packagelog.h"

class TkvOtherThing : public TComponent {
  VCL_CLASS(TkvOtherThing, TComponent)
  using TComponent::TComponent;
};

const TClassInfo& TkvOtherThing::StaticClass() {
  static const TClassInfo info = TClassBuilder<TkvOtherThing>("TkvOtherThing").Creatable();
  return info;
}

extern "C" {

// Unlike kvBaseUnit, this unit registers its class in an exported Register routine rather than in
// its start routine, and StopOther does not unregister it; the package tests still expect
// TkvOtherThing gone once the package is unloaded.
__attribute__((visibility("default"))) void kvRegister_kvOtherUnit() {
  RegisterClass(&TkvOtherThing::StaticClass());
  PackageLog("register kvOtherUnit");
}

static void StartOther() { PackageLog("start kvOtherUnit"); }
static void StopOther() { PackageLog("stop kvOtherUnit"); }

// Naming kvBasePkg here makes loading this package load and start kvBasePkg first, so its
// reference count rises to 2 while kvTestPkg is also loaded.
static const char* const kRequires[] = {"vcl30", "kvBasePkg"};
// The entries with no routines and flag 0 are units this package uses but does not contain;
// kvBaseUnit is contained by kvBasePkg.
static const TPackageUnitEntry kUnits[] = {
    {"Classes", nullptr, nullptr, 0},
    {"kvBaseUnit", nullptr, nullptr, 0},
    {"kvOtherUnit", &StartOther, &StopOther, kvUnitContained},
    {"kvOtherPkg", nullptr, nullptr, kvUnitContained | kvUnitProject},
};
// Flags are 0 and there is no description; the counts 2 and 4 must match the sizes of kRequires
// and kUnits.
static const TPackageInfoTable kInfo = {
    kvPackageMagic, kvPackageFormat, "kvOtherPkg", 0, nullptr, kRequires, 2, kUnits, 4, nullptr};

__attribute__((visibility("default"))) const TPackageInfoTable* kvPackageInfo() { return &kInfo; }

}  // extern "C"
