// The window layer's private state: the window table, classes, geometry and
// visible regions. The other layers keep their state in their own headers:
// gdi.h, queue.h, input.h. Handles are ids looked up in tables, never
// pointers, so a stale handle finds nothing instead of freed memory.
// Everything runs on the one GUI thread.
#pragma once

#include <vcl/Host.h>
#include <vcl/Windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/font.h"
#include "os/handle.h"
#include "os/region.h"
#include "os/screen.h"

namespace os::internal {

struct WindowClass {
  WNDCLASS wc;  // lpszClassName and lpszMenuName point into the strings below
  std::string name;
  std::string menuName;
  ATOM atom = 0;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;       // the desktop for top-level windows; null only for the desktop
  HWND owner = nullptr;        // top-level windows only
  std::vector<HWND> children;  // z-order, the first is the top
  TRect window;                // in the parent's client coordinates
  TRect client;                // in the parent's client coordinates
  std::string text;
  intptr_t userData = 0;
  WNDPROC proc = nullptr;
  intptr_t id = 0;
  HINSTANCE instance = nullptr;
  Region update;  // in client coordinates
  bool erase = false;
  bool framePending = false;   // the non-client area needs WM_NCPAINT; kept by the paint queue
  bool listedToPaint = false;  // in the paint queue; kept by it
  bool destroying = false;
  int paintCount = 0;
  // The window's standard scroll bars (WS_HSCROLL, WS_VSCROLL).
  SCROLLINFO hscroll{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
  SCROLLINFO vscroll{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
};

struct State {
  std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // by lower-case name
  ATOM nextAtom = 0xC000;
  HWND desktop = nullptr;

  // Bumped whenever a children list, a window's place or size, or its
  // visibility changes: what the clipping of windows depends on.
  uint64_t layoutEpoch = 0;
};

// The one state, created on first use and never destroyed, so that calls made
// while the program exits still find it.
State& S();

// A window filter of PeekMessage: null takes every message, (HWND)-1 only
// messages posted without a window, a window only its own.
inline bool MatchesWindowFilter(HWND msgWnd, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return msgWnd == nullptr;
  return msgWnd == filter;
}

Window* Find(HWND h);
// Takes a window out of the table (the one way a window leaves it).
void EraseWindow(HWND h);
// The window unless it is the desktop.
Window* FindNonDesktop(HWND h);
bool IsDesktop(const Window* w);

// Geometry in screen coordinates.
TPoint ClientOrigin(const Window* w);
TRect WindowRectOnScreen(const Window* w);
TRect ClientRectOnScreen(const Window* w);
// The window and all its ancestors carry WS_VISIBLE.
bool IsShown(const Window* w);

enum class Area { Window, Client };
// The screen pixels the window may draw on: its window or client rectangle
// within its ancestors' client areas, minus visible siblings stacked above it
// where WS_CLIPSIBLINGS applies (always for top-level windows), minus visible
// children when clipChildren is set. Empty for a hidden window. With within
// (screen coordinates), only the part inside it.
Region VisibleRegion(const Window* w, Area area, bool clipChildren, const Region* within = nullptr);

// How repainting is asked for: Default reaches the children unless the
// window has WS_CLIPCHILDREN (and applies the same rule below), All reaches
// every descendant, None only the window.
enum class ChildMode { Default, All, None };
// What the tree asks of the painting layer when windows move, appear or go,
// which registers it at start-up (until then nothing is repainted).
struct Painter {
  // Exposes a screen region below root (except the subtree of skip).
  void (*expose)(HWND root, const Region& screen, HWND skip) = [](HWND, const Region&, HWND) {};
  // Adds a screen region to the update regions of the window and, as the
  // mode says, of its children.
  void (*invalidate)(Window* w, const Region& screen, bool erase,
                     ChildMode mode) = [](Window*, const Region&, bool, ChildMode) {};
  // Marks the window's frame for repainting.
  void (*markFrame)(Window* w) = [](Window*) {};
  // Paints the desktop's own update region (the desktop's WM_PAINT).
  void (*paintDesktop)() = [] {};
};
// Registers the painter; returns true so that it can initialise a constant.
bool SetPainter(const Painter& painter);
const Painter& ThePainter();

// Where a window's DC draws: the screen position of device point (0, 0) and
// the visible pixels on screen, within the update region (client
// coordinates) when one is given.
struct DrawArea {
  TPoint origin;
  Region visible;
};
DrawArea WindowDrawArea(const Window* w, Area area, const Region* updateClient);

// The deepest window under a screen point (as WindowFromPoint) and its
// WM_NCHITTEST answer; 0 and HTNOWHERE over no window.
HWND HitTestPoint(TPoint screenPoint, LRESULT* code);

// The default window procedure, which the message layer registers at
// start-up (returns true so that it can initialise a constant), and a call to
// it (0 while none is registered).
bool SetDefaultWindowProc(WNDPROC proc);
LRESULT CallDefaultWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// What the window tree tells the layers above it (painting, the message
// queue, timers, input), which register here at start-up: the tree calls
// them and never those layers directly.
struct WindowListener {
  // The window is leaving the tables: whatever refers to it must go.
  void (*freed)(HWND h) = nullptr;
  // A children list changed (insertion, removal, restacking).
  void (*treeChanged)() = nullptr;
  // The window system is being reset: the windows are gone.
  void (*reset)() = nullptr;
  // The window was shown or hidden; activate is false when the change was
  // asked for with SWP_NOACTIVATE.
  void (*shown)(HWND h, bool shown, bool activate) = nullptr;
  // The window was enabled or disabled.
  void (*enabled)(HWND h, bool enabled) = nullptr;
  // The window is about to be destroyed (its owned windows are gone already).
  void (*destroying)(HWND h) = nullptr;
};
// Registers a listener; returns true so that it can initialise a constant.
bool AddWindowListener(const WindowListener& listener);
void NotifyWindowFreed(HWND h);
void NotifyTreeChanged();
void NotifyReset();
void NotifyShown(HWND h, bool shown, bool activate);
void NotifyEnabled(HWND h, bool enabled);
void NotifyDestroying(HWND h);

// The top-level window that h is or lies in (h itself for a top-level
// window); 0 for the desktop or an unknown handle.
HWND TopLevelOf(HWND h);

}  // namespace os::internal
