// The test packages report what their routines do to the program that loaded
// them, when it exports kvPackageTestLog (the package tests do); under any
// other host they report nothing.
#pragma once

#include <dlfcn.h>

inline void PackageLog(const char* what) {
  using Proc = void (*)(const char*);
  if (auto log = reinterpret_cast<Proc>(dlsym(RTLD_DEFAULT, "kvPackageTestLog"))) log(what);
}
