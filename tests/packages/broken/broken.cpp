// The broken packages, one per way a package can fail to load; the build
// compiles this file once per package with BROKEN set to its name. Each
// that gets as far as starting units requires kvBasePkg, so that a test sees
// the required package go again too.
#include <vcl/Classes.h>
#include <vcl/Packages.h>

#include "../packagelog.h"

#define KV_STR2(x) #x
#define KV_STR(x) KV_STR2(x)
#define BROKEN_NAME KV_STR(BROKEN)

// What each unit registers, so that a test sees it dropped again.
class TkvBrokenThing : public TComponent {
  VCL_CLASS(TkvBrokenThing, TComponent)
  using TComponent::TComponent;
};

const TClassInfo& TkvBrokenThing::StaticClass() {
  static const TClassInfo info = TClassBuilder<TkvBrokenThing>("TkvBrokenThing").Creatable();
  return info;
}

extern "C" {

static void StartFirst() {
  RegisterClass(&TkvBrokenThing::StaticClass());
  PackageLog("start kvFirst");
}
static void StopFirst() { PackageLog("stop kvFirst"); }
[[noreturn, maybe_unused]] static void StartRaising() {
  throw EComponentError("the start-up failed");
}

__attribute__((visibility("default"))) void kvRegister_kvFirst() { PackageLog("register kvFirst"); }
__attribute__((visibility("default"))) void kvRegister_kvRaising() {
  throw EComponentError("the registration failed");
}

static const char* const kRequires[] = {"vcl30", "kvBasePkg", REQUIRED};
static const TPackageUnitEntry kUnits[] = {
    {"Classes", nullptr, nullptr, 0},
    {"kvBaseUnit", nullptr, nullptr, 0},
    {"kvFirst", &StartFirst, &StopFirst, kvUnitContained},
    {SECOND_UNIT, SECOND_START, nullptr, SECOND_FLAGS},
};
static const TPackageInfoTable kInfo = {
    kvPackageMagic, kvPackageFormat, BROKEN_NAME, 0, nullptr, kRequires, 3, kUnits, 4, nullptr};

#ifndef NOT_A_PACKAGE
__attribute__((visibility("default"))) const TPackageInfoTable* kvPackageInfo() { return &kInfo; }
#else
// A library without the information table, but with resources of its own.
__attribute__((visibility("default"))) const void* kvNoPackage() { return &kInfo; }
#endif

}  // extern "C"
