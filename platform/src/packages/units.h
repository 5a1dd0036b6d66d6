// The process-wide unit start counters, shared by the host's own unit table
// and the package loader.
#pragma once

#include "vcl/Packages.h"

namespace packages {

// Counts one start of a unit table entry for `package` ("" for the host).
// A unit whose counter is zero is started (its start-up routine runs, then
// the counter is 1); another is only counted. Raises EPackageError with the
// cause when the entry cannot be started: an entry the package does not
// contain that is not running, a contained unit that another package already
// runs, a start-up routine that raises.
void StartUnit(const TPackageUnitEntry& entry, const std::string& package);
// Undoes one StartUnit: the unit stops (its shutdown routine runs) when its
// counter returns to zero. Answers the cause when the shutdown routine
// raised, "" otherwise; the unit counts as stopped either way.
std::string StopUnit(const TPackageUnitEntry& entry, const std::string& package);
// Reports a unit's Register to the host's hook.
void NotifyRegistered(const TPackageUnitEntry& entry, const std::string& package);
// "EClass: message" for the exception being handled; call in a catch block.
std::string CurrentExceptionText();

}  // namespace packages
