// Packages: shared libraries of units that a host loads and unloads while it
// runs, the process-wide unit start counters, the host's own unit table and a
// module's version block. docs/packages.md describes the format a package is
// built to (the information table below and how each unit's Register is
// found).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/SysUtils.h"
#include "vcl/System.h"
#include "vcl/WinTypes.h"

// ---------------------------------------------------------------------------
// The information table a package exports (plain C data, so that packages
// built by other compilers can provide it). The loader reads it through the
// exported C function kvPackageInfo.

extern "C" {

// An entry of the unit table, in start order.
struct TPackageUnitEntry {
  const char* Name;  // the unit's name, an identifier
  void (*Start)();   // its start-up routine, or null
  void (*Stop)();    // its shutdown routine, or null
  uint32_t Flags;    // kvUnit... below
};

// The package itself holds the unit's code. An entry without it names a unit
// of the platform or of a required package, which must be running already.
#define kvUnitContained 0x1u
// The package's project unit and its module start-up unit: contained, but
// they carry no work of their own.
#define kvUnitProject 0x2u
#define kvUnitStartup 0x4u

// Package flags.
#define kvPackageDesignOnly 0x1u
#define kvPackageRunOnly 0x2u

#define kvPackageMagic 0x4B50564Bu  // "KVPK" in the bytes of a little-endian word
#define kvPackageFormat 1u

struct TPackageInfoTable {
  uint32_t Magic;               // kvPackageMagic
  uint32_t Format;              // kvPackageFormat
  const char* Name;             // the package's name, an identifier
  uint32_t Flags;               // kvPackage... flags
  const char* Description;      // may be null
  const char* const* Requires;  // names of the required packages
  uint32_t RequiresCount;
  const TPackageUnitEntry* Units;
  uint32_t UnitCount;
  HINSTANCE (*Instance)();  // the package's resource module, or null
};

// The symbol every package exports.
using TPackageInfoProc = const TPackageInfoTable* (*)();
#define kvPackageInfoSymbol "kvPackageInfo"
// A unit's Register is the exported C function named kvRegisterPrefix
// followed by the unit's name, e.g. kvRegister_kvWidgets.
#define kvRegisterPrefix "kvRegister_"
using TPackageRegisterProc = void (*)();

}  // extern "C"

VCL_BEGIN_API

VCL_EXCEPTION(EPackageError, Exception)

// ---------------------------------------------------------------------------
// Version blocks

struct TVersionInfo {
  Word FileVersion[4] = {};  // A.B.C.D
  Word ProductVersion[4] = {};
  // The string fields in the order the block holds them.
  std::vector<std::pair<String, String>> Strings;
  // A string field by name (ignoring case); "" when the block has none.
  String Value(const String& field) const;
};
// Reads a module's version block (its RT_VERSION resource 1, or the first
// one). Answers false, and leaves info empty, when the module has no block or
// the block is malformed.
bool GetModuleVersionInfo(HMODULE module, TVersionInfo& info);
// Reads a binary version block.
bool ParseVersionInfo(const void* data, size_t size, TVersionInfo& info);

// ---------------------------------------------------------------------------
// Units and packages

// Starts the host's own units (the platform's) once; later calls do nothing.
// LoadPackage calls it too, so a host that never does still gets them.
void StartHostUnits();
// The host's own unit names, in start order.
const std::vector<String>& HostUnitNames();

struct TPackageUnit {
  String Name;
  uint32_t Flags = 0;
  // A unit of the package's own that carries work: contained, neither the
  // project unit nor the module start-up unit.
  bool IsOwnWork() const {
    return (Flags & kvUnitContained) && !(Flags & (kvUnitProject | kvUnitStartup));
  }
};

// What GetPackageInfo reads from a package file.
struct TPackageInfo {
  String FileName;
  String Name;
  String Description;
  uint32_t Flags = 0;
  std::vector<String> Requires;
  std::vector<TPackageUnit> Units;
  bool HasVersion = false;
  TVersionInfo Version;
};

// A started unit and its start counter.
struct TUnitCount {
  String Name;
  int Count = 0;
};

// A loaded package.
struct TLoadedPackage {
  HMODULE Module = nullptr;
  String Name;
  String FileName;
  int RefCount = 0;
  std::vector<TPackageUnit> Units;
  std::vector<String> Requires;
};

// Loads a package and what it requires, starts its units and calls their
// Register. Loading a package that is loaded already only counts a reference.
// Any failure leaves nothing of the package loaded and raises EPackageError.
HMODULE LoadPackage(const String& fileName);
// Releases a reference; the last one stops the package's units, drops what
// its module registered, closes it and releases the packages it requires.
void UnloadPackage(HMODULE module);
// Reads a package's information without starting a unit or registering
// anything. Raises EPackageError for a file that is not a package.
TPackageInfo GetPackageInfo(const String& fileName);

// Every started unit with its counter, in the order the units started.
std::vector<TUnitCount> GetStartedUnits();
// A unit's counter, 0 for a unit that is not running.
int UnitStartCount(const String& unit);
// The loaded packages, in the order they were loaded; FindPackage by name
// (ignoring case), null when none is loaded.
std::vector<TLoadedPackage> GetLoadedPackages();
HMODULE FindPackage(const String& name);

// What the loader does as it does it, for hosts to report: a unit started,
// stopped, or its Register ran. `Unit` carries the table entry's flags (see
// TPackageUnit::IsOwnWork); `Package` is empty for the host's own units.
enum class TPackageEvent { UnitStarted, UnitStopped, UnitRegistered };
struct TPackageNotice {
  TPackageEvent Event;
  String Package;
  TPackageUnit Unit;
};
using TPackageNotify = std::function<void(const TPackageNotice&)>;
// Installs the hook (an empty function removes it); answers the one before.
TPackageNotify SetPackageNotify(TPackageNotify notify);

VCL_END_API
