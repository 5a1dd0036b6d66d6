// The package loader: opens a package's library, reads its information
// table, loads the packages it requires, starts its unit table and calls the
// Register of each of its own units; unloading runs the same steps backwards.
// A failure on the way undoes every step already taken, so a package either
// loads whole or leaves nothing behind.
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "os/resource.h"
#include "packages/units.h"
#include "vcl/Host.h"
#include "vcl/Windows.h"

namespace {

// The host's own package: always there, never loaded or counted.
constexpr const char* kPlatformPackage = "vcl30";
// More entries than this in a table means the table is not what it claims.
constexpr uint32_t kMaxTableEntries = 4096;

struct Package {
  void* library = nullptr;
  const link_map* map = nullptr;
  HMODULE module = nullptr;
  std::vector<HMODULE> resourceModules;  // the resource tables the library registered
  std::string name;
  std::string fileName;
  int refCount = 1;
  std::vector<TPackageUnitEntry> units;
  std::vector<std::string> requiredNames;
  std::vector<HMODULE> required;  // a reference held on each required package
  size_t unitsStarted = 0;        // the unit table's entries counted so far
};

// In the order they finished loading (a package is listed while its units
// start, so that FindHInstance knows its module).
std::vector<std::unique_ptr<Package>>& Loaded() {
  static auto* loaded = new std::vector<std::unique_ptr<Package>>;
  return *loaded;
}

Package* FindByName(const std::string& name) {
  for (auto& p : Loaded())
    if (SameText(p->name, name)) return p.get();
  return nullptr;
}

Package* FindByModule(HMODULE module) {
  for (auto& p : Loaded())
    if (p->module == module) return p.get();
  return nullptr;
}

// The loaded object that holds an address.
const link_map* MapOf(const void* address) {
  Dl_info info;
  void* map = nullptr;
  if (!address || !dladdr1(address, &info, &map, RTLD_DL_LINKMAP)) return nullptr;
  return static_cast<const link_map*>(map);
}

HINSTANCE__* PackageOfAddress(const void* address) {
  const link_map* map = MapOf(address);
  if (!map) return nullptr;
  for (auto& p : Loaded())
    if (p->map == map) return p->module;
  return nullptr;
}

const link_map* LibraryMap(void* library) {
  link_map* map = nullptr;
  return dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

// An exported symbol of the library itself, not of one it depends on.
void* SymbolOf(void* library, const link_map* map, const std::string& name) {
  void* sym = dlsym(library, name.c_str());
  return sym && MapOf(sym) == map ? sym : nullptr;
}

void StartLoader() {
  StartHostUnits();
  SetFindHInstanceProc(&PackageOfAddress);
}

bool IsIdentifier(const char* s) {
  if (!s || !*s || std::isdigit(static_cast<unsigned char>(*s))) return false;
  for (; *s; ++s)
    if (!std::isalnum(static_cast<unsigned char>(*s)) && *s != '_') return false;
  return true;
}

// An open library and the resource tables it registered as it opened.
class Library {
 public:
  explicit Library(const std::string& fileName) {
    for (const auto& m : os::internal::RegisteredModules()) FBefore.push_back(m.handle);
    FHandle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
      const char* cause = dlerror();
      throw EPackageError(cause ? cause : "it cannot be opened");
    }
    FMap = LibraryMap(FHandle);
    CollectModules();
  }
  ~Library() { Close(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  void* Handle() const { return FHandle; }
  const link_map* Map() const { return FMap; }
  // Finds the resource tables the library registered since it was opened:
  // at start-up, or when its instance function was called (a library that
  // stayed loaded since an earlier unload registers its table again then).
  void CollectModules() {
    FModules.clear();
    for (const auto& m : os::internal::RegisteredModules())
      if (std::find(FBefore.begin(), FBefore.end(), m.handle) == FBefore.end() &&
          MapOf(m.table) == FMap)
        FModules.push_back(m.handle);
  }

  void* Symbol(const std::string& name) const { return SymbolOf(FHandle, FMap, name); }

  // The information table, checked.
  const TPackageInfoTable& Table() const {
    auto proc = reinterpret_cast<TPackageInfoProc>(Symbol(kvPackageInfoSymbol));
    if (!proc) throw EPackageError("it is not a package (it exports no package information)");
    const TPackageInfoTable* t = proc();
    if (!t || t->Magic != kvPackageMagic)
      throw EPackageError("it is not a package (its package information is not valid)");
    if (t->Format != kvPackageFormat)
      throw EPackageError("its package information has format " + std::to_string(t->Format) +
                          ", not " + std::to_string(kvPackageFormat));
    if (!IsIdentifier(t->Name)) throw EPackageError("its package name is not an identifier");
    if (t->RequiresCount > kMaxTableEntries || t->UnitCount > kMaxTableEntries ||
        (t->RequiresCount && !t->Requires) || (t->UnitCount && !t->Units))
      throw EPackageError("its package information is not valid");
    for (uint32_t i = 0; i < t->RequiresCount; ++i)
      if (!IsIdentifier(t->Requires[i]))
        throw EPackageError("a required package's name is not an identifier");
    for (uint32_t i = 0; i < t->UnitCount; ++i)
      if (!IsIdentifier(t->Units[i].Name))
        throw EPackageError("entry " + std::to_string(i) +
                            " of its unit table has no valid unit name");
    return *t;
  }

  // Forgets the resource tables and closes the library.
  void Close() {
    if (!FHandle) return;
    for (HMODULE m : FModules) os::UnregisterModule(m);
    FModules.clear();
    dlclose(FHandle);
    FHandle = nullptr;
  }
  // Hands the open library over to a loaded package.
  void Release(Package& to) {
    to.library = std::exchange(FHandle, nullptr);
    to.map = FMap;
    to.resourceModules = std::move(FModules);
  }

 private:
  std::vector<HMODULE> FBefore;
  void* FHandle = nullptr;
  const link_map* FMap = nullptr;
  std::vector<HMODULE> FModules;
};

std::string Failed(const std::string& fileName, const std::string& cause) {
  return "Cannot load package " + fileName + ": " + cause;
}

// Where a required package is looked for: next to the requiring package's
// file, as libNAME.so, then NAME.so.
std::string FindRequired(const std::string& name, const std::string& requiringFile) {
  const std::filesystem::path dir = std::filesystem::path(requiringFile).parent_path();
  std::string tried;
  for (const std::string& file : {"lib" + name + ".so", name + ".so"}) {
    const std::filesystem::path path = dir / file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
    tried += (tried.empty() ? "" : " or ") + path.string();
  }
  throw EPackageError("required package " + name + " not found (looked for " + tried + ")");
}

void Release(HMODULE module);

// The steps of an unload, also the undoing of a load that failed: the
// started units stop in reverse, the module's registrations are dropped,
// its resources forgotten, the library closed, the required packages
// released. Answers the first shutdown failure, "" when none.
std::string TearDown(Package& p) {
  std::string failure;
  for (size_t i = p.unitsStarted; i-- > 0;) {
    const std::string f = packages::StopUnit(p.units[i], p.name);
    if (failure.empty()) failure = f;
  }
  p.unitsStarted = 0;
  CallModuleUnloadProcs(p.module);
  for (HMODULE m : p.resourceModules) os::UnregisterModule(m);
  auto& loaded = Loaded();
  loaded.erase(
      std::remove_if(loaded.begin(), loaded.end(), [&p](const auto& q) { return q.get() == &p; }),
      loaded.end());
  // `p` is gone: what is left to do works on copies.
  return failure;
}

void CloseAndReleaseRequired(void* library, const std::vector<HMODULE>& required) {
  if (library) dlclose(library);
  for (auto it = required.rbegin(); it != required.rend(); ++it) Release(*it);
}

// Drops one reference; the last one unloads the package.
std::string Unload(Package& p) {
  if (--p.refCount > 0) return std::string();
  void* library = p.library;
  const std::vector<HMODULE> required = p.required;
  const std::string failure = TearDown(p);
  CloseAndReleaseRequired(library, required);
  return failure;
}

void Release(HMODULE module) {
  if (Package* p = FindByModule(module)) Unload(*p);
}

HMODULE Load(const std::string& fileName, std::vector<std::string>& loading);

// Loads the packages a package requires (or counts a reference on those
// already loaded) into p.required.
void LoadRequired(Package& p, std::vector<std::string>& loading) {
  for (const std::string& name : p.requiredNames) {
    if (SameText(name, kPlatformPackage)) continue;
    for (const std::string& l : loading)
      if (SameText(l, name)) throw EPackageError("it requires itself through package " + name);
    if (Package* q = FindByName(name)) {
      ++q->refCount;
      p.required.push_back(q->module);
      continue;
    }
    const std::string file = FindRequired(name, p.fileName);
    HMODULE m = nullptr;
    try {
      m = Load(file, loading);
    } catch (const EPackageError& e) {
      throw EPackageError("required package " + name + ": " + e.Message());
    }
    p.required.push_back(m);
    if (!SameText(FindByModule(m)->name, name))
      throw EPackageError("required package " + name + " is named " + FindByModule(m)->name +
                          " in " + file);
  }
}

// Starts the unit table in order, then calls each own unit's Register.
void StartPackage(Package& p) {
  for (const TPackageUnitEntry& entry : p.units) {
    packages::StartUnit(entry, p.name);
    ++p.unitsStarted;
  }
  for (const TPackageUnitEntry& entry : p.units) {
    if (!TPackageUnit{entry.Name, entry.Flags}.IsOwnWork()) continue;
    auto reg = reinterpret_cast<TPackageRegisterProc>(
        SymbolOf(p.library, p.map, kvRegisterPrefix + std::string(entry.Name)));
    if (!reg) continue;
    try {
      reg();
    } catch (...) {
      throw EPackageError("the Register of unit " + std::string(entry.Name) + " raised " +
                          packages::CurrentExceptionText());
    }
    packages::NotifyRegistered(entry, p.name);
  }
}

HMODULE Load(const std::string& fileName, std::vector<std::string>& loading) {
  auto owned = std::make_unique<Package>();
  Package& p = *owned;
  p.fileName = fileName;
  try {
    Library lib(fileName);
    const TPackageInfoTable& t = lib.Table();
    p.name = t.Name;
    if (Package* same = FindByName(p.name)) {
      if (same->map != lib.Map())
        throw EPackageError("a package named " + p.name + " is already loaded from " +
                            same->fileName);
      ++same->refCount;
      return same->module;  // closing `lib` gives back the extra opening
    }
    if (SameText(p.name, kPlatformPackage))
      throw EPackageError("the platform's own package is " + p.name);
    for (uint32_t i = 0; i < t.RequiresCount; ++i) p.requiredNames.push_back(t.Requires[i]);
    p.units.assign(t.Units, t.Units + t.UnitCount);
    HMODULE own = t.Instance ? t.Instance() : nullptr;
    lib.CollectModules();
    lib.Release(p);
    // The package's module is the resource table it registered; a package
    // without resources gets an empty one under its name.
    if (own && std::find(p.resourceModules.begin(), p.resourceModules.end(), own) !=
                   p.resourceModules.end())
      p.module = own;
    else
      p.resourceModules.push_back(p.module = os::RegisterModule(p.name.c_str(), nullptr, 0));
  } catch (const EPackageError& e) {
    throw EPackageError(Failed(fileName, e.Message()));
  }

  // From here on the package is listed, so that every failure undoes it
  // through the same steps as an unload.
  Loaded().push_back(std::move(owned));
  loading.push_back(p.name);
  Finally popLoading{[&] { loading.pop_back(); }};
  try {
    LoadRequired(p, loading);
    // Listed after the packages it requires.
    auto& loaded = Loaded();
    auto at =
        std::find_if(loaded.begin(), loaded.end(), [&p](const auto& q) { return q.get() == &p; });
    std::rotate(at, at + 1, loaded.end());
    StartPackage(p);
  } catch (const EPackageError& e) {
    const std::string cause = e.Message();
    void* library = p.library;
    const std::vector<HMODULE> required = p.required;
    TearDown(p);
    CloseAndReleaseRequired(library, required);
    throw EPackageError(Failed(fileName, cause));
  }
  return p.module;
}

}  // namespace

HMODULE LoadPackage(const String& fileName) {
  StartLoader();
  std::vector<std::string> loading;
  return Load(fileName, loading);
}

void UnloadPackage(HMODULE module) {
  Package* p = FindByModule(module);
  if (!p) throw EPackageError("Cannot unload the module: it is not a loaded package");
  const std::string name = p->name;
  const std::string failure = Unload(*p);
  if (!failure.empty()) throw EPackageError("Package " + name + " unloaded, but " + failure);
}

TPackageInfo GetPackageInfo(const String& fileName) {
  StartLoader();
  try {
    Library lib(fileName);
    const TPackageInfoTable& t = lib.Table();
    TPackageInfo info;
    info.FileName = fileName;
    info.Name = t.Name;
    info.Description = t.Description ? t.Description : "";
    info.Flags = t.Flags;
    for (uint32_t i = 0; i < t.RequiresCount; ++i) info.Requires.push_back(t.Requires[i]);
    for (uint32_t i = 0; i < t.UnitCount; ++i)
      info.Units.push_back(TPackageUnit{t.Units[i].Name, t.Units[i].Flags});
    // The resource table registered as the library opened, or as its
    // instance function is called; closing the library forgets it again
    // unless the package is loaded.
    if (t.Instance) {
      info.HasVersion = GetModuleVersionInfo(t.Instance(), info.Version);
      lib.CollectModules();
    }
    return info;
  } catch (const EPackageError& e) {
    throw EPackageError("Cannot read package " + fileName + ": " + e.Message());
  }
}

std::vector<TLoadedPackage> GetLoadedPackages() {
  std::vector<TLoadedPackage> out;
  for (const auto& p : Loaded()) {
    TLoadedPackage l;
    l.Module = p->module;
    l.Name = p->name;
    l.FileName = p->fileName;
    l.RefCount = p->refCount;
    for (const auto& u : p->units) l.Units.push_back(TPackageUnit{u.Name, u.Flags});
    l.Requires = p->requiredNames;
    out.push_back(std::move(l));
  }
  return out;
}

HMODULE FindPackage(const String& name) {
  const Package* p = FindByName(name);
  return p ? p->module : nullptr;
}
