// The resource modules as the package loader sees them: which tables are
// registered, so that the tables a library registered while it was being
// loaded can be told apart and forgotten with it.
#pragma once

#include <vcl/Windows.h>

#include <vector>

namespace os::internal {

struct ModuleRecord {
  HMODULE handle;
  const void* table;  // the resource table, null for a module without one
};
// Every registered module, in the order of registration.
std::vector<ModuleRecord> RegisteredModules();

}  // namespace os::internal
