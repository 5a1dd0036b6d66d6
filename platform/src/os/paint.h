// The painting layer's internals: update regions, exposure, WM_PAINT and
// WM_NCPAINT. The window layer reaches them only through the Painter that
// paint.cpp registers (state.h).
#pragma once

#include "os/state.h"

namespace os::internal {

// Adds a screen region to the update regions of the window and, as the mode
// says, of its children: Default reaches the children unless the window has
// WS_CLIPCHILDREN (and applies the same rule below), All reaches every
// descendant, None only the window.
void InvalidateScreen(Window* w, const Region& screen, bool erase, ChildMode mode);
// Adds the part of a screen region that falls into the window's client area
// (within its ancestors) to its update region.
void AddUpdate(Window* w, const Region& screen, bool erase);
// Exposes a screen region: the window and every visible descendant that it
// touches (except the subtree of skip) get it added to their update regions.
void ExposeScreen(HWND root, const Region& screen, HWND skip);
// Sends WM_PAINT when the window is shown and has something to paint.
void PaintIfNeeded(HWND h);
// Paints the desktop's own update region (it belongs to the system).
void PaintDesktop();
// Sends WM_NCPAINT to the shown windows whose frame needs painting, parents
// first.
void PaintPendingFrames(HWND root);
// Marks the frame for repainting when the window has one.
void MarkFrame(Window* w);
// A DC on the window's client or window area (within the update region, in
// client coordinates, when one is given); on the whole screen for null.
HDC CreateWindowDc(HWND h, Area area, bool paint, const Region* updateClient);

}  // namespace os::internal
