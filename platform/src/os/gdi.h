// The GDI layer: device contexts and GDI objects (regions, brushes, pens,
// fonts). It knows no windows: a DC is made from a screen origin and the
// pixels it may draw on, and keeps its window's handle only to be released
// with it. Its state (GdiState) is touched only by GDI files.
#pragma once

#include <vcl/Windows.h>

#include <cstdint>
#include <unordered_map>

#include "os/font.h"
#include "os/handle.h"
#include "os/region.h"
#include "os/screen.h"

namespace os::internal {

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
  HWND wnd = nullptr;    // null for the screen DC
  bool paint = false;    // from BeginPaint
  TPoint origin;         // screen position of device point (0, 0)
  Region visible;        // the system clip, screen coordinates, within the screen
  bool hasClip = false;  // a clip region was selected
  Region clip;           // the selected clip region, screen coordinates
  Region clipped;        // visible & clip while a clip is selected (SetClip keeps it)
  TPoint viewportOrg;
  TPoint pos;  // current position for LineTo, logical coordinates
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

DeviceContext* FindDc(HDC dc);
GdiObject* FindObject(HGDIOBJ obj);
// Enters a new GDI object into the table and returns its handle.
HGDIOBJ AddObject(GdiObject obj);

// Device contexts. A DC for wnd (null for the screen) drawing from origin on
// the visible pixels (screen coordinates, cut to the screen).
HDC CreateDc(HWND wnd, TPoint origin, Region visible, bool paint);
void ReleaseDcsOf(HWND wnd);
// Releases every DC (the window system is being reset).
void ReleaseAllDcs();

void EnsureStockObjects();
// The colour and kind of a brush handle, which may also be a system colour
// index + 1; false when it names no brush.
bool ResolveBrush(HBRUSH brush, BrushInfo* out);

// What a DC may draw on now: its system clip and selected clip, on screen.
// Worked out when the clip changes, so drawing reads it without copying.
const Region& EffectiveClip(const DeviceContext& dc);
// Selects a clip region (screen coordinates) into the DC, or none.
void SetClip(DeviceContext& dc, Region clip);
void ClearClip(DeviceContext& dc);

// The GDI's own state: device contexts, GDI objects, the stock objects and
// the system-colour brushes.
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
