// The window layer's private state (the window table, classes) and the types
// the layers share. The other layers keep their state in their own headers:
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


// Window coordinates and sizes are kept within this range so that sums of
// nested offsets stay far from overflow.
constexpr int32_t kCoordLimit = 1 << 28;
inline int32_t ClampCoord(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit));
}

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
  HWND parent = nullptr;  // the desktop for top-level windows; null only for the desktop
  HWND owner = nullptr;   // top-level windows only
  std::vector<HWND> children;  // z-order, the first is the top
  TRect window;  // in the parent's client coordinates
  TRect client;  // in the parent's client coordinates
  std::string text;
  intptr_t userData = 0;
  WNDPROC proc = nullptr;
  intptr_t id = 0;
  HINSTANCE instance = nullptr;
  Region update;  // in client coordinates
  bool erase = false;
  bool framePending = false;  // the non-client area needs WM_NCPAINT; kept by the paint queue
  bool listedToPaint = false;  // in the paint queue; kept by it
  bool destroying = false;
  int paintCount = 0;
  // The window's standard scroll bars (WS_HSCROLL, WS_VSCROLL).
  SCROLLINFO hscroll{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
  SCROLLINFO vscroll{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
};

// Attributes of the objects selected into a device context, copied at
// selection so that deleting the object later cannot leave the DC dangling.
struct BrushInfo {
  bool null = false;
  COLORREF color = 0;
};
struct PenInfo {
  bool null = false;
  COLORREF color = 0;
  int width = 1;
};

struct DeviceContext {
  HWND wnd = nullptr;   // null for the screen DC
  bool paint = false;   // from BeginPaint
  TPoint origin;        // screen position of device point (0, 0)
  Region visible;       // the system clip, screen coordinates, within the screen
  bool hasClip = false; // a clip region was selected
  Region clip;          // the selected clip region, screen coordinates
  TPoint viewportOrg;
  TPoint pos;           // current position for LineTo, logical coordinates
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ font = nullptr;
  BrushInfo brushInfo;
  PenInfo penInfo;
  FontInfo fontInfo;
  UINT textAlign = 0;  // TA_LEFT | TA_TOP
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = 2;  // OPAQUE
};

enum class GdiKind { Region, Brush, Pen, Font };

struct GdiObject {
  GdiKind kind = GdiKind::Region;
  bool stock = false;  // stock and system-colour objects are never deleted
  Region region;
  BrushInfo brush;
  PenInfo pen;
  FontInfo font;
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

inline uintptr_t Key(const void* h) { return reinterpret_cast<uintptr_t>(h); }

Window* Find(HWND h);
// The window unless it is the desktop.
Window* FindNonDesktop(HWND h);
bool IsDesktop(const Window* w);
DeviceContext* FindDc(HDC dc);
GdiObject* FindObject(HGDIOBJ obj);
// Enters a new GDI object into the table and returns its handle.
HGDIOBJ AddObject(GdiObject obj);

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
  void (*invalidate)(Window* w, const Region& screen, bool erase, ChildMode mode) =
      [](Window*, const Region&, bool, ChildMode) {};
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

// Device contexts. A DC for wnd (null for the screen) drawing from origin on
// the visible pixels (screen coordinates, cut to the screen).
HDC CreateDc(HWND wnd, TPoint origin, Region visible, bool paint);
void ReleaseDcsOf(HWND wnd);
// Releases every DC (the window system is being reset).
void ReleaseAllDcs();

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
};
// Registers a listener; returns true so that it can initialise a constant.
bool AddWindowListener(const WindowListener& listener);
void NotifyWindowFreed(HWND h);
void NotifyTreeChanged();
void NotifyReset();

void EnsureStockObjects();
// The colour and kind of a brush handle, which may also be a system colour
// index + 1; false when it names no brush.
bool ResolveBrush(HBRUSH brush, BrushInfo* out);

// What a DC may draw on now: its system clip and selected clip, on screen.
Region EffectiveClip(const DeviceContext& dc);

}  // namespace os::internal
