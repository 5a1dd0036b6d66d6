// Unit start counters and the host's own unit table. Every unit of the
// process, the platform's and the packages', has one counter by name: the
// first start of a unit runs its start-up routine, later starts only count,
// and the stop that brings the counter back to zero runs its shutdown
// routine.
#include "packages/units.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

struct RunningUnit {
  std::string name;
  int count = 0;
  std::string owner;  // the package that contains it ("" for the host's and external units)
};

// In the order the units started; a unit leaves when it stops.
std::vector<RunningUnit>& Running() {
  static auto* units = new std::vector<RunningUnit>;
  return *units;
}

RunningUnit* FindRunning(const std::string& name) {
  for (RunningUnit& u : Running())
    if (SameText(u.name, name)) return &u;
  return nullptr;
}

TPackageNotify& Notify() {
  static auto* notify = new TPackageNotify;
  return *notify;
}

void Report(TPackageEvent event, const TPackageUnitEntry& entry, const std::string& package) {
  if (Notify()) Notify()(TPackageNotice{event, package, TPackageUnit{entry.Name, entry.Flags}});
}

// The platform's own units, started by the host; they carry no routines
// here, their state being built on first use.
const std::vector<String> kHostUnits = {
    "System", "SysUtils", "ActiveX",  "Consts",   "TypInfo",  "Classes", "Graphics", "Printers",
    "Forms",  "Menus",    "Controls", "StdCtrls", "ExtCtrls", "Dialogs", "Registry", "DsgnIntf"};

}  // namespace

namespace packages {

std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const Exception& e) {
    return e.ClassName() + ": " + e.Message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown exception";
  }
}

void StartUnit(const TPackageUnitEntry& entry, const std::string& package) {
  const std::string name = entry.Name;
  const bool contained = entry.Flags & kvUnitContained;
  if (RunningUnit* u = FindRunning(name)) {
    // Two packages holding one unit would each run their own copy of its
    // code, but only the first would ever be started: refuse the second.
    const TPackageUnit unit{name, entry.Flags};
    if (unit.IsOwnWork() && !SameText(u->owner, package))
      throw EPackageError("it contains unit " + name + ", which " +
                          (u->owner.empty() ? std::string("the platform") : "package " + u->owner) +
                          " already contains");
    ++u->count;
    return;
  }
  if (!contained)
    throw EPackageError("unit " + name +
                        " is neither a platform unit nor a unit of a required package");
  if (entry.Start) {
    try {
      entry.Start();
    } catch (...) {
      throw EPackageError("the start-up of unit " + name + " raised " + CurrentExceptionText());
    }
  }
  Running().push_back(RunningUnit{name, 1, package});
  Report(TPackageEvent::UnitStarted, entry, package);
}

std::string StopUnit(const TPackageUnitEntry& entry, const std::string& package) {
  RunningUnit* u = FindRunning(entry.Name);
  if (!u) return std::string();
  if (--u->count > 0) return std::string();
  auto& running = Running();
  running.erase(running.begin() + (u - running.data()));
  std::string failure;
  if (entry.Stop) {
    try {
      entry.Stop();
    } catch (...) {
      failure =
          "the shutdown of unit " + std::string(entry.Name) + " raised " + CurrentExceptionText();
    }
  }
  Report(TPackageEvent::UnitStopped, entry, package);
  return failure;
}

void NotifyRegistered(const TPackageUnitEntry& entry, const std::string& package) {
  Report(TPackageEvent::UnitRegistered, entry, package);
}

}  // namespace packages

void StartHostUnits() {
  static bool started = false;
  if (started) return;
  started = true;
  for (const String& name : kHostUnits)
    packages::StartUnit(TPackageUnitEntry{name.c_str(), nullptr, nullptr, kvUnitContained}, "");
}

const std::vector<String>& HostUnitNames() { return kHostUnits; }

std::vector<TUnitCount> GetStartedUnits() {
  std::vector<TUnitCount> out;
  for (const RunningUnit& u : Running()) out.push_back(TUnitCount{u.name, u.count});
  return out;
}

int UnitStartCount(const String& unit) {
  const RunningUnit* u = FindRunning(unit);
  return u ? u->count : 0;
}

TPackageNotify SetPackageNotify(TPackageNotify notify) {
  return std::exchange(Notify(), std::move(notify));
}
