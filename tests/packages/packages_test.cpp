// Loading and unloading the test packages (built beside this program): the
// unit table and its counters, what a package registers and what its
// unloading drops, every way a load fails, the package information and the
// version block.
#include <gtest/gtest.h>
#include <vcl/Classes.h>
#include <vcl/Host.h>
#include <vcl/Packages.h>
#include <vcl/Windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the packages' own routines did, in order (see packagelog.h).
std::vector<std::string>& RoutineLog() {
  // A function-local static, so it lives across every test; SetUp clears it so each test sees only
  // its own routines.
  static std::vector<std::string> log;
  return log;
}

}  // namespace

// C linkage and default visibility let PackageLog's dlsym(RTLD_DEFAULT, "kvPackageTestLog") find
// this in the test program; without it the packages log nothing and every RoutineLog expectation
// fails.
extern "C" __attribute__((visibility("default"))) void kvPackageTestLog(const char* what) {
  RoutineLog().push_back(what);
}

namespace {

using Strings = std::vector<std::string>;

// KV_PACKAGE_DIR is a string literal, so "/lib" joins it at compile time; Pkg("kvTestPkg") gives
// KV_PACKAGE_DIR "/libkvTestPkg.so".
std::string Pkg(const std::string& name) { return KV_PACKAGE_DIR "/lib" + name + ".so"; }

// Entries are "Name Count" in the order GetStartedUnits gives, and tests compare whole vectors, so
// order matters as much as counts.
Strings UnitCounts() {
  Strings out;
  for (const TUnitCount& u : GetStartedUnits())
    out.push_back(u.Name + " " + std::to_string(u.Count));
  return out;
}

// The baseline with no package loaded: every host unit started exactly once.
Strings HostUnitCounts() {
  Strings out;
  for (const String& name : HostUnitNames()) out.push_back(name + " 1");
  return out;
}

// Entries are "Name RefCount", so a required package shows how many loaded packages hold it.
Strings LoadedNames() {
  Strings out;
  for (const TLoadedPackage& p : GetLoadedPackages())
    out.push_back(p.Name + " " + std::to_string(p.RefCount));
  return out;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Host units must be running before any package names them as platform units.
    StartHostUnits();
    RoutineLog().clear();
    // What a designer host prints: the package's own units only.
    SetPackageNotify([this](const TPackageNotice& n) {
      // Only units a package contains and runs itself are reported, so platform units and units of
      // required packages such as Classes never reach FNotices.
      if (!n.Unit.IsOwnWork()) return;
      // Any event that is neither a start nor a stop is reported as a registration.
      const char* what = n.Event == TPackageEvent::UnitStarted   ? "start "
                         : n.Event == TPackageEvent::UnitStopped ? "stop "
                                                                 : "registered ";
      FNotices.push_back(n.Package + ": " + what + n.Unit.Name);
    });
  }
  void TearDown() override {
    // Cleared first because the callback captures this and writes FNotices, which must not be
    // touched by the unloads below once the fixture is being torn down.
    SetPackageNotify(nullptr);
    // Whatever a failed test left loaded goes, so the next test starts clean.
    for (auto loaded = GetLoadedPackages(); !loaded.empty(); loaded = GetLoadedPackages())
      UnloadPackage(loaded.back().Module);
  }
  // Nothing of any package is left: only the host's units run, no package
  // is listed and none of the test packages' classes is registered.
  void ExpectNothingLoaded() {
    EXPECT_EQ(UnitCounts(), HostUnitCounts());
    EXPECT_EQ(LoadedNames(), Strings{});
    // TkvBrokenThing comes from the failing fixture packages, so a failed load that left a
    // registration behind is caught too.
    for (const char* cls : {"TkvWidget", "TkvBaseThing", "TkvOtherThing", "TkvBrokenThing"})
      EXPECT_EQ(GetClass(cls), nullptr) << cls;
  }

  Strings FNotices;
};

TEST_F(PackageTest, LoadingStartsTheRequiredPackageFirstAndRegisters) {
  HMODULE m = LoadPackage(Pkg("kvTestPkg"));
  ASSERT_NE(m, nullptr);
  // The required package's unit starts before the package's own unit, and its Register runs only
  // after its start.
  EXPECT_EQ(RoutineLog(), (Strings{"start kvBaseUnit", "start kvWidgets", "register kvWidgets"}));
  EXPECT_EQ(FNotices, (Strings{"kvBasePkg: start kvBaseUnit", "kvTestPkg: start kvWidgets",
                               "kvTestPkg: registered kvWidgets"}));
  EXPECT_EQ(LoadedNames(), (Strings{"kvBasePkg 1", "kvTestPkg 1"}));
  // The lookup ignores case: "KVTESTPKG" finds the package named kvTestPkg.
  EXPECT_EQ(FindPackage("KVTESTPKG"), m);

  // The registered class is the package's: its information lies in the
  // module, the palette bitmap is found there by the class name in upper
  // case, and its property has the package's own type.
  TClass widget = FindClass("TkvWidget");
  EXPECT_EQ(FindHInstance(widget), m);
  // Classes built into the host belong to no package module, so the lookup gives null rather than
  // the program.
  EXPECT_EQ(FindHInstance(&TComponent::StaticClass()), nullptr);
  EXPECT_NE(FindResource(FindHInstance(widget), "TKVWIDGET", RT_BITMAP), nullptr);
  // Looked up by the bare package name, without the lib prefix or .so suffix.
  EXPECT_EQ(os::ModuleHandle("kvTestPkg"), m);
  // Made with no owner, so it must be freed before the package holding its code is unloaded.
  TComponent* w = widget->Factory(nullptr);
  EXPECT_EQ(GetEnumProp(w, "Tone"), "tnMid");
  SetEnumProp(w, "Tone", "tnHigh");
  EXPECT_EQ(GetEnumProp(w, "Tone"), "tnHigh");
  w->Free();
  UnloadPackage(m);
}

TEST_F(PackageTest, TwoPackagesRequiringAThirdShareItsUnitCounters) {
  HMODULE test = LoadPackage(Pkg("kvTestPkg"));
  HMODULE other = LoadPackage(Pkg("kvOtherPkg"));
  // Worked count for System: once for the host, once for kvBasePkg's table and once for
  // kvTestPkg's makes 3; Classes is named by all three packages, so 4; kvBaseUnit is contained by
  // kvBasePkg and named by both other packages, so 3.
  Strings expected = HostUnitCounts();
  for (std::string& u : expected) {
    // Each package's table counts the platform units it names once more.
    if (u == "System 1") u = "System 3";
    if (u == "SysUtils 1" || u == "Graphics 1" || u == "Controls 1") u.back() = '2';
    if (u == "Classes 1") u = "Classes 4";
  }
  // Package units follow the host units in the order they were first started.
  for (const char* u : {"kvBaseUnit 3", "kvBasePkg 1", "SysInit 1", "kvWidgets 1", "kvTestPkg 1",
                        "kvOtherUnit 1", "kvOtherPkg 1"})
    expected.push_back(u);
  EXPECT_EQ(UnitCounts(), expected);
  // Each requiring package holds one reference to kvBasePkg.
  EXPECT_EQ(LoadedNames(), (Strings{"kvBasePkg 2", "kvTestPkg 1", "kvOtherPkg 1"}));

  // The first to go leaves the shared package and its unit running.
  RoutineLog().clear();
  UnloadPackage(test);
  // kvTestPkg's reference to kvBaseUnit is given back: 3 becomes 2.
  EXPECT_EQ(UnitStartCount("kvBaseUnit"), 2);
  EXPECT_EQ(RoutineLog(), Strings{"stop kvWidgets"});
  EXPECT_NE(GetClass("TkvBaseThing"), nullptr);
  EXPECT_EQ(GetClass("TkvWidget"), nullptr);
  EXPECT_NE(GetClass("TkvOtherThing"), nullptr);

  // The last takes it along.
  UnloadPackage(other);
  // The log was not cleared after the first unload, so it starts with that unload's stop;
  // kvBaseUnit stops only after kvOtherUnit, the last unit using it.
  EXPECT_EQ(RoutineLog(), (Strings{"stop kvWidgets", "stop kvOtherUnit", "stop kvBaseUnit"}));
  EXPECT_EQ(FNotices.back(), "kvBasePkg: stop kvBaseUnit");
  ExpectNothingLoaded();
}

TEST_F(PackageTest, UnloadingLeavesNothingRegisteredAndTheFileLoadsAgain) {
  // A second round proves the same file can be loaded again after a full unload.
  for (int round = 0; round < 2; ++round) {
    HMODULE m = LoadPackage(Pkg("kvTestPkg"));
    ASSERT_NE(FindResource(m, "TKVWIDGET", RT_BITMAP), nullptr);
    UnloadPackage(m);
    EXPECT_THROW(FindClass("TkvWidget"), EClassNotFound);
    // m no longer names a loaded module, and the lookup must give null for it.
    EXPECT_EQ(FindResource(m, "TKVWIDGET", RT_BITMAP), nullptr);
    EXPECT_EQ(os::ModuleHandle("kvTestPkg"), nullptr);
    ExpectNothingLoaded();
  }
}

TEST_F(PackageTest, LoadingALoadedPackageCountsAReference) {
  HMODULE first = LoadPackage(Pkg("kvTestPkg"));
  // A second load of the same file returns the same handle and adds a reference instead of loading
  // again.
  EXPECT_EQ(LoadPackage(Pkg("kvTestPkg")), first);
  // Two starts and one Register, all from the first load.
  EXPECT_EQ(RoutineLog().size(), 3u);  // started and registered once
  UnloadPackage(first);
  EXPECT_NE(GetClass("TkvWidget"), nullptr);
  // The second unload drops the last reference, so everything goes.
  UnloadPackage(first);
  ExpectNothingLoaded();
  // A third unload of a handle no longer loaded is refused with an exception.
  EXPECT_THROW(UnloadPackage(first), EPackageError);
}

struct FailureCase {
  std::string file;
  std::string cause;  // a part of the message after the file's name
  Strings log;        // what the package's routines did before it was undone
};

TEST_F(PackageTest, EveryFailureNamesTheFileAndTheCauseAndLeavesNothing) {
  // The required kvBasePkg was started before the failure and was stopped again while undoing it.
  const Strings baseOnly{"start kvBaseUnit", "stop kvBaseUnit"};
  // The failing package's unit kvFirst had started before the failure, and it stops before
  // kvBaseUnit as the load is undone.
  const Strings firstUndone{"start kvBaseUnit", "start kvFirst", "stop kvFirst", "stop kvBaseUnit"};
  const FailureCase cases[] = {
      {KV_PACKAGE_DIR "/libkvNoSuchFile.so", "No such file", {}},
      {KV_PACKAGE_FIXTURES "/not-a-library.so", "not-a-library.so", {}},
      {Pkg("kvNotAPkg"), "it is not a package (it exports no package information)", {}},
      {Pkg("kvNeedsMissing"),
       "required package kvNoSuchPkg not found (looked for " KV_PACKAGE_DIR
       "/libkvNoSuchPkg.so or " KV_PACKAGE_DIR "/kvNoSuchPkg.so)",
       baseOnly},
      {Pkg("kvUnknownUnit"),
       "unit NoSuchUnit is neither a platform unit nor a unit of a required package", firstUndone},
      {Pkg("kvBadStartup"),
       "the start-up of unit kvRaising raised EComponentError: the start-up failed", firstUndone},
      {Pkg("kvBadRegister"),
       "the Register of unit kvRaising raised EComponentError: the registration failed",
       {"start kvBaseUnit", "start kvFirst", "register kvFirst", "stop kvFirst",
        "stop kvBaseUnit"}},
      {Pkg("kvDupUnit"), "it contains unit kvBaseUnit, which package kvBasePkg already contains",
       firstUndone},
      {Pkg("kvCycleA"),
       "required package kvCycleB: Cannot load package " + Pkg("kvCycleB") +
           ": it requires itself through package kvCycleA",
       baseOnly},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.file);
    RoutineLog().clear();
    try {
      LoadPackage(c.file);
      ADD_FAILURE() << "loaded";
    } catch (const EPackageError& e) {
      const std::string prefix = "Cannot load package " + c.file + ": ";
      // rfind with position 0 matches only at the start, so this checks that the message begins
      // with the prefix.
      EXPECT_EQ(e.Message().rfind(prefix, 0), 0u) << e.Message();
      // The cause is searched for only after the prefix, so the file's name cannot satisfy it.
      EXPECT_NE(e.Message().find(c.cause, prefix.size()), std::string::npos) << e.Message();
    }
    // Checked whether or not the load threw, so a partial undo shows as a wrong log.
    EXPECT_EQ(RoutineLog(), c.log);
    ExpectNothingLoaded();
    // The resources the library registered as it opened went with it.
    EXPECT_EQ(os::ModuleHandle("kvNotAPkg"), nullptr);
  }
}

TEST_F(PackageTest, AFailedLoadGivesBackOnlyItsOwnReferences) {
  HMODULE other = LoadPackage(Pkg("kvOtherPkg"));
  const Strings before = UnitCounts();
  // kvBadRegister also needs kvBasePkg, which is already loaded here; its failure must give back
  // only the references it took.
  EXPECT_THROW(LoadPackage(Pkg("kvBadRegister")), EPackageError);
  EXPECT_EQ(UnitCounts(), before);
  // kvBasePkg keeps just kvOtherPkg's reference.
  EXPECT_EQ(LoadedNames(), (Strings{"kvBasePkg 1", "kvOtherPkg 1"}));
  EXPECT_NE(GetClass("TkvOtherThing"), nullptr);
  EXPECT_EQ(GetClass("TkvBrokenThing"), nullptr);
  UnloadPackage(other);
  ExpectNothingLoaded();
}

TEST_F(PackageTest, PackageInfoIsReadWithoutStartingOrRegistering) {
  // Reading the information must not start, register or keep the library open, as the checks below
  // show.
  const TPackageInfo info = GetPackageInfo(Pkg("kvTestPkg"));
  EXPECT_EQ(info.Name, "kvTestPkg");
  EXPECT_EQ(info.Description, "Test widgets");
  EXPECT_EQ(info.Flags, kvPackageDesignOnly);
  EXPECT_EQ(info.Requires, (Strings{"vcl30", "kvBasePkg"}));
  Strings units, own;
  for (const TPackageUnit& u : info.Units) {
    units.push_back(u.Name);
    // Only kvWidgets counts as own work: SysInit and kvTestPkg are contained too, but carry the
    // startup and project flags.
    if (u.IsOwnWork()) own.push_back(u.Name);
  }
  EXPECT_EQ(units, (Strings{"SysInit", "System", "SysUtils", "Classes", "Graphics", "Controls",
                            "kvBaseUnit", "kvWidgets", "kvTestPkg"}));
  EXPECT_EQ(own, Strings{"kvWidgets"});
  ASSERT_TRUE(info.HasVersion);
  // Keys match regardless of case, and a missing key gives an empty string.
  EXPECT_EQ(info.Version.Value("companyname"), "Test Makers");
  EXPECT_EQ(info.Version.Value("FileDescription"), "Test widgets package");
  EXPECT_EQ(info.Version.Value("NoSuchField"), "");
  EXPECT_EQ(info.Version.Strings.size(), 4u);
  EXPECT_EQ(std::vector<Word>(info.Version.FileVersion, info.Version.FileVersion + 4),
            (std::vector<Word>{1, 2, 3, 4}));
  EXPECT_EQ(std::vector<Word>(info.Version.ProductVersion, info.Version.ProductVersion + 4),
            (std::vector<Word>{1, 2, 0, 0}));

  EXPECT_EQ(RoutineLog(), Strings{});
  EXPECT_EQ(FNotices, Strings{});
  EXPECT_EQ(os::ModuleHandle("kvTestPkg"), nullptr);
  ExpectNothingLoaded();

  // kvBasePkg has no version block, so HasVersion is false.
  EXPECT_EQ(GetPackageInfo(Pkg("kvBasePkg")).Flags, kvPackageRunOnly);
  EXPECT_FALSE(GetPackageInfo(Pkg("kvBasePkg")).HasVersion);
  try {
    GetPackageInfo(Pkg("kvNotAPkg"));
    ADD_FAILURE() << "read";
  } catch (const EPackageError& e) {
    // Reading uses the prefix "Cannot read package" rather than the one for loading.
    EXPECT_EQ(e.Message(), "Cannot read package " + Pkg("kvNotAPkg") +
                               ": it is not a package (it exports no package information)");
  }
  EXPECT_EQ(os::ModuleHandle("kvNotAPkg"), nullptr);
}

TEST_F(PackageTest, PackageInfoOfALoadedPackageLeavesItsResources) {
  HMODULE m = LoadPackage(Pkg("kvTestPkg"));
  // Reading the information of a loaded package must not close the module the load holds.
  EXPECT_EQ(GetPackageInfo(Pkg("kvTestPkg")).Name, "kvTestPkg");
  EXPECT_NE(FindResource(m, "TKVWIDGET", RT_BITMAP), nullptr);
  TVersionInfo v;
  ASSERT_TRUE(GetModuleVersionInfo(m, v));
  EXPECT_EQ(v.Value("ProductName"), "kvTest");
  UnloadPackage(m);
}

// Every cut of a good block, and a block whose lengths lie, is refused
// without reading past its end.
TEST_F(PackageTest, AVersionBlockThatDoesNotHoldTogetherIsRefused) {
  HMODULE m = LoadPackage(Pkg("kvTestPkg"));
  HRSRC res = FindResource(m, MAKEINTRESOURCE(1), RT_VERSION);
  ASSERT_NE(res, nullptr);
  // data points into the module, so the block is copied before the package is unloaded.
  const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(m, res)));
  const std::vector<unsigned char> block(data, data + SizeofResource(m, res));
  UnloadPackage(m);

  TVersionInfo v;
  // The whole block parses, so each failure below comes from the cut or the changed byte alone.
  ASSERT_TRUE(ParseVersionInfo(block.data(), block.size(), v));
  // Every proper prefix, from empty to one byte short, must be refused.
  for (size_t n = 0; n < block.size(); ++n) {
    const std::vector<unsigned char> cut(block.begin(), block.begin() + static_cast<long>(n));
    EXPECT_FALSE(ParseVersionInfo(cut.data(), cut.size(), v)) << n;
  }
  struct Lie {
    size_t at;
    unsigned char value;
  };
  // Each case changes one byte of a good copy of the block.
  for (Lie lie : {Lie{1, 0xFF}, Lie{0, 2}, Lie{3, 0xFF}, Lie{6, 'X'}, Lie{40, 0xBD ^ 1}}) {
    std::vector<unsigned char> bad = block;
    bad[lie.at] = lie.value;
    EXPECT_FALSE(ParseVersionInfo(bad.data(), bad.size(), v)) << lie.at;
    // A refused block leaves no strings, even though v held the strings of the earlier successful
    // parse.
    EXPECT_TRUE(v.Strings.empty());
  }
  // A null module gives false rather than a version block.
  EXPECT_FALSE(GetModuleVersionInfo(nullptr, v));
}

}  // namespace
