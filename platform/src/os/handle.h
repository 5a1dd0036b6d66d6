// Handles: every table (windows, DCs, GDI objects, cursors, modules) takes its
// handles from one counter, so that no two objects ever share a value and a
// stale handle of one kind never finds an object of another.
#pragma once

#include <cstdint>

namespace os::internal {

// The desktop window's handle, the first of all.
inline constexpr uintptr_t kDesktopHandle = 0x10000;

inline uintptr_t NextHandleValue() {
  static uintptr_t next = kDesktopHandle + 1;
  return next++;
}

inline uintptr_t Key(const void* h) { return reinterpret_cast<uintptr_t>(h); }

template <class H>
H NewHandle() {
  return reinterpret_cast<H>(NextHandleValue());
}

}  // namespace os::internal
