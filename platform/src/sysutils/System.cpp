/*
 * Gives the root class its class information and its way to be destroyed, and keeps a process-wide
 * list of module unload procedures and a hook that finds the module holding an address. Unload
 * procedures run newest first, over a snapshot of the list. FindHInstance answers null until
 * SetFindHInstanceProc installs a finder.
 */
#include "vcl/System.h"

#include <algorithm>
#include <vector>

#include "vcl/TypInfo.h"

TObject::~TObject() = default;

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TObject", nullptr);
  return info;
}

const std::string& TObject::ClassName() const { return ClassType()->ClassName; }

bool TObject::InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }

// BeforeDestruction runs before delete, so the object must come from new, and its pointer dangles
// afterward.
void TObject::Free() {
  BeforeDestruction();
  delete this;
}

// ---------------------------------------------------------------------------
// Module unload procedures

namespace {

std::vector<TModuleUnloadProc>& UnloadProcs() {
  // The list is allocated once and never destroyed.
  static auto* procs = new std::vector<TModuleUnloadProc>;
  return *procs;
}

TFindHInstanceProc findHInstance = nullptr;

}  // namespace

void AddModuleUnloadProc(TModuleUnloadProc proc) {
  // A null procedure is ignored rather than stored.
  if (proc) UnloadProcs().push_back(proc);
}

void RemoveModuleUnloadProc(TModuleUnloadProc proc) {
  auto& procs = UnloadProcs();
  // Removes every copy of the procedure; one that was never added leaves the list unchanged.
  procs.erase(std::remove(procs.begin(), procs.end(), proc), procs.end());
}

void CallModuleUnloadProcs(HINSTANCE__* module) {
  // A copy: a procedure may remove itself (its own module going away).
  const std::vector<TModuleUnloadProc> procs = UnloadProcs();
  for (auto it = procs.rbegin(); it != procs.rend(); ++it) (*it)(module);
}

HINSTANCE__* FindHInstance(const void* address) {
  return findHInstance ? findHInstance(address) : nullptr;
}

void SetFindHInstanceProc(TFindHInstanceProc proc) { findHInstance = proc; }
