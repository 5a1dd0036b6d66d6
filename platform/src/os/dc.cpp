// Device contexts: where a DC may draw (its origin and its clip).
#include <vcl/Windows.h>

#include <algorithm>
#include <utility>

#include "os/gdi.h"

using namespace os;
using namespace os::internal;

// Answers nullptr for a null handle or one with no entry in the GDI table. The pointer refers into
// that table and lasts until the entry is erased by ReleaseDC, ReleaseDcsOf or ReleaseAllDcs.
DeviceContext* os::internal::FindDc(HDC dc) {
  if (!dc) return nullptr;
  auto& dcs = Gdi().dcs;
  auto it = dcs.find(Key(dc));
  return it == dcs.end() ? nullptr : &it->second;
}

// The visible region is cut to the screen here. Every clip is later intersected with it, so no
// drawing through this DC can leave the screen. The brushInfo, penInfo and fontInfo fields start
// as copies of the stock white brush, black pen and system font, so drawing reads colours without
// resolving handles.
HDC os::internal::CreateDc(HWND wnd, TPoint origin, Region visible, bool paint) {
  DeviceContext dc;
  dc.paint = paint;
  dc.wnd = wnd;
  dc.origin = origin;
  dc.visible = std::move(visible);
  dc.visible &= Region(ScreenRect());
  dc.brush = GetStockObject(WHITE_BRUSH);
  dc.pen = GetStockObject(BLACK_PEN);
  dc.font = GetStockObject(SYSTEM_FONT);
  dc.fontInfo = FindObject(dc.font)->font;
  dc.brushInfo = BrushInfo{false, RGB(255, 255, 255)};
  dc.penInfo = PenInfo{false, RGB(0, 0, 0), 1};
  const HDC h = NewHandle<HDC>();
  Gdi().dcs.emplace(Key(h), std::move(dc));
  return h;
}

// Drops every DC of the window. Handles still held elsewhere then fail FindDc, and calls made with
// them answer their error value.
void os::internal::ReleaseDcsOf(HWND wnd) {
  std::erase_if(Gdi().dcs, [&](const auto& entry) { return entry.second.wnd == wnd; });
}

void os::internal::ReleaseAllDcs() { Gdi().dcs.clear(); }

// The window argument is ignored. Answers 1 only when the handle was a live DC.
int ReleaseDC(HWND, HDC dc) { return Gdi().dcs.erase(Key(dc)) ? 1 : 0; }

const Region& os::internal::EffectiveClip(const DeviceContext& dc) {
  return dc.hasClip ? dc.clipped : dc.visible;
}

// The clip is kept in screen coordinates. `clipped` is recomputed as visible & clip, so the
// effective clip never reaches past the visible region.
void os::internal::SetClip(DeviceContext& dc, Region clip) {
  dc.clip = std::move(clip);
  dc.clipped = dc.visible & dc.clip;
  dc.hasClip = true;
}

void os::internal::ClearClip(DeviceContext& dc) {
  dc.hasClip = false;
  dc.clip = Region();
  dc.clipped = Region();
}

namespace {

// The screen position of a logical point of the DC.
TPoint LogicalOrigin(const DeviceContext& dc) {
  return TPoint{dc.origin.X + dc.viewportOrg.X, dc.origin.Y + dc.viewportOrg.Y};
}

TRect Normalized(int l, int t, int r, int b) {
  return TRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Everything a clip could ever reach, for clips made by exclusion.
const TRect kEverything{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

int ClipKind(const DeviceContext& dc) { return EffectiveClip(dc).Kind(); }

}  // namespace

// The box is moved back to logical coordinates by the origin plus the viewport origin. For
// example, with origin (100,50), viewport (10,0) and clip box (110,50,210,150), the answer is
// (0,0,100,100). An empty clip's box is left unmoved.
int GetClipBox(HDC hdc, TRect* box) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !box) return RGN_ERROR;
  const Region& clip = EffectiveClip(*dc);
  const TPoint o = LogicalOrigin(*dc);
  *box = clip.Box();
  if (!clip.Empty()) OffsetRect(*box, -o.X, -o.Y);
  return clip.Kind();
}

BOOL RectVisible(HDC hdc, const TRect* rect) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !rect) return FALSE;
  const TPoint o = LogicalOrigin(*dc);
  // Normalizing makes a rectangle given with swapped corners count the same as its ordered form.
  TRect r = Normalized(rect->Left, rect->Top, rect->Right, rect->Bottom);
  OffsetRect(r, o.X, o.Y);
  return EffectiveClip(*dc).Intersects(r) ? TRUE : FALSE;
}

// A null region removes the clip, leaving the visible region. Otherwise the region replaces any
// earlier clip, not combined with it.
int SelectClipRgn(HDC hdc, HRGN rgn) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return RGN_ERROR;
  if (!rgn) {
    ClearClip(*dc);
    return ClipKind(*dc);
  }
  const GdiObject* o = FindObject(rgn);
  if (!o || o->kind != GdiKind::Region) return RGN_ERROR;
  Region clip = o->region;  // device coordinates
  // The region is in device coordinates, so only the DC's origin applies here, not the viewport
  // origin.
  clip.Offset(dc->origin.X, dc->origin.Y);
  SetClip(*dc, std::move(clip));
  return ClipKind(*dc);
}

// The rectangle is in logical coordinates. It narrows an existing clip, or becomes the clip when
// there is none.
int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return RGN_ERROR;
  Region rect(Normalized(l, t, r, b));
  const TPoint o = LogicalOrigin(*dc);
  rect.Offset(o.X, o.Y);
  SetClip(*dc, dc->hasClip ? dc->clip & rect : std::move(rect));
  return ClipKind(*dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return RGN_ERROR;
  Region rect(Normalized(l, t, r, b));
  const TPoint o = LogicalOrigin(*dc);
  rect.Offset(o.X, o.Y);
  // With no clip yet, exclusion starts from kEverything so the subtraction has an area to cut.
  // SetClip then trims the result to the visible region.
  SetClip(*dc, (dc->hasClip ? dc->clip : Region(kEverything)) - rect);
  return ClipKind(*dc);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, TPoint* old) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->viewportOrg;
  // The old origin is reported before the new one is stored. Both coordinates are limited by
  // ClampCoord.
  dc->viewportOrg = TPoint{ClampCoord(x), ClampCoord(y)};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, TPoint* org) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !org) return FALSE;
  *org = dc->viewportOrg;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, TPoint* old) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  // Each delta is clamped, then SetViewportOrgEx clamps the sum again.
  return SetViewportOrgEx(hdc, dc->viewportOrg.X + ClampCoord(dx),
                          dc->viewportOrg.Y + ClampCoord(dy), old);
}

namespace {

// A colour of a DC: the setter stores the RGB part and answers the colour it
// replaces; both answer CLR_INVALID for a handle that is no DC.
COLORREF SetDcColor(HDC hdc, COLORREF DeviceContext::*field, COLORREF color) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  // Only the low 24 bits are stored, and the replaced colour is answered.
  return std::exchange(dc->*field, color & 0xFFFFFF);
}
COLORREF GetDcColor(HDC hdc, COLORREF DeviceContext::*field) {
  DeviceContext* dc = FindDc(hdc);
  return dc ? dc->*field : CLR_INVALID;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  return SetDcColor(hdc, &DeviceContext::textColor, color);
}
COLORREF GetTextColor(HDC hdc) { return GetDcColor(hdc, &DeviceContext::textColor); }
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return SetDcColor(hdc, &DeviceContext::bkColor, color);
}
COLORREF GetBkColor(HDC hdc) { return GetDcColor(hdc, &DeviceContext::bkColor); }

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = FindDc(hdc);
  // Any mode other than TRANSPARENT or OPAQUE answers 0 and leaves the mode unchanged.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int old = dc->bkMode;
  dc->bkMode = mode;
  return old;
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  return dc ? dc->bkMode : 0;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return nullptr;
  // Only pens, brushes and fonts are tracked per DC. Any other type answers nullptr.
  switch (type) {
    case OBJ_PEN:
      return dc->pen;
    case OBJ_BRUSH:
      return dc->brush;
    case OBJ_FONT:
      return dc->font;
    default:
      return nullptr;
  }
}
