// The GDI layer's own state: device contexts, GDI objects, the stock objects
// and the system-colour brushes. Only GDI files (gdi.cpp, dc.cpp) touch it.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "os/state.h"

namespace os::internal {

struct GdiState {
  std::unordered_map<uintptr_t, DeviceContext> dcs;
  std::unordered_map<uintptr_t, GdiObject> objects;
  bool stockMade = false;
  HGDIOBJ stock[18] = {};
  HBRUSH sysBrushes[25] = {};
};

// Created on first use and never destroyed, like the window state.
GdiState& Gdi();

}  // namespace os::internal
