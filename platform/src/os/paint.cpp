// Update regions, invalidation and validation, WM_PAINT delivery, BeginPaint
// and EndPaint, and the region objects (HRGN).
#include "os/paint.h"

#include <vcl/Windows.h>

#include "os/gdi.h"
#include "os/paint_queue.h"
#include "os/state.h"

using namespace os;
using namespace os::internal;

namespace {

// The window's client area within its ancestors' client areas, on screen:
// the only part of it that can ever be painted.
TRect PaintableRect(const Window* w) {
  // Each ancestor's client area clips the window, so the result can be empty for a window scrolled
  // or moved outside its parent.
  TRect r = ClientRectOnScreen(w);
  for (const Window* p = Find(w->parent); p; p = Find(p->parent))
    IntersectRect(r, r, ClientRectOnScreen(p));
  return r;
}

bool ReachesChildren(const Window* w, ChildMode mode) {
  if (mode == ChildMode::None) return false;
  // Default stops at a window with WS_CLIPCHILDREN, while All ignores that style.
  return mode == ChildMode::All || !(w->style & WS_CLIPCHILDREN);
}

ChildMode ModeFromFlags(UINT flags) {
  // RDW_ALLCHILDREN is tested first, so it wins when both child flags are given.
  if (flags & RDW_ALLCHILDREN) return ChildMode::All;
  if (flags & RDW_NOCHILDREN) return ChildMode::None;
  return ChildMode::Default;
}

Region ToScreen(const Window* w, Region r) {
  const TPoint o = ClientOrigin(w);
  r.Offset(o.X, o.Y);
  return r;
}

// The screen region is moved into this window's client coordinates before being taken out of its
// update region. A pending erase is dropped once nothing is left to update.
void ValidateScreen(Window* w, const Region& screen, ChildMode mode) {
  const TPoint o = ClientOrigin(w);
  Region local = screen;
  local.Offset(-o.X, -o.Y);
  w->update -= local;
  if (w->update.Empty()) w->erase = false;
  if (!ReachesChildren(w, mode)) return;
  for (HWND c : w->children)
    if (Window* cw = Find(c))
      ValidateScreen(cw, screen, mode == ChildMode::All ? mode : ChildMode::Default);
}

// Sends WM_ERASEBKGND now to windows whose erase is pending.
void EraseNow(HWND h, ChildMode mode) {
  Window* w = Find(h);
  if (!w || !IsShown(w)) return;
  if (w->erase && !w->update.Empty()) {
    // This is a copy of the update region, because the WM_ERASEBKGND handler may change w->update
    // while the DC is in use.
    const Region update = w->update;
    HDC dc = CreateWindowDc(h, Area::Client, false, &update);
    const LRESULT erased = SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(h, dc);
    // The handler may have destroyed the window, so the handle is looked up again before w is
    // used.
    if (!(w = Find(h))) return;
    // A handler that returns zero leaves the erase pending, for BeginPaint to report through
    // fErase.
    if (erased) w->erase = false;
  }
  if (!ReachesChildren(w, mode)) return;
  // The children list is copied, because messages sent during the recursion can change it.
  const std::vector<HWND> children = w->children;
  for (HWND c : children) EraseNow(c, mode == ChildMode::All ? mode : ChildMode::Default);
}

// Paints the window and then, as the mode says, its children.
void UpdateNow(HWND h, ChildMode mode) {
  // The parent is painted before its children are visited, so children draw over it.
  PaintIfNeeded(h);
  Window* w = Find(h);
  if (!w || !ReachesChildren(w, mode)) return;
  const std::vector<HWND> children = w->children;
  for (HWND c : children) UpdateNow(c, mode == ChildMode::All ? mode : ChildMode::Default);
}

// The region an HRGN, a rectangle or neither (the whole client area) names,
// in client coordinates; false for an HRGN that is no region.
bool AreaOf(const Window* w, const TRect* rect, HRGN rgn, Region* out) {
  if (rgn) {
    const GdiObject* obj = FindObject(rgn);
    // A handle that is no region makes the caller fail, rather than falling back to the whole
    // client area.
    if (!obj || obj->kind != GdiKind::Region) return false;
    *out = obj->region;
  } else if (rect) {
    *out = Region(*rect);
  } else {
    *out = Region(TRect{0, 0, w->client.Width(), w->client.Height()});
  }
  return true;
}

GdiObject* FindRegion(HRGN rgn) {
  GdiObject* obj = FindObject(rgn);
  return obj && obj->kind == GdiKind::Region ? obj : nullptr;
}

HRGN NewRegion(Region r) {
  GdiObject obj;
  obj.kind = GdiKind::Region;
  obj.region = std::move(r);
  // The HRGN is the handle AddObject returns for the stored object.
  return static_cast<HRGN>(AddObject(std::move(obj)));
}

// The tree's requests to repaint.
[[maybe_unused]] const bool kPainter =
    SetPainter(Painter{ExposeScreen, InvalidateScreen, MarkFrame, PaintDesktop});

}  // namespace

// ---------------------------------------------------------------------------
// Internals shared with the window code

void os::internal::AddUpdate(Window* w, const Region& screen, bool erase) {
  // Only the paintable part counts. A region entirely outside it, for example in a window moved
  // beyond its parent, adds nothing and does not queue the window.
  Region r = screen & Region(PaintableRect(w));
  if (r.Empty()) return;
  const TPoint o = ClientOrigin(w);
  r.Offset(-o.X, -o.Y);
  w->update |= r;
  // An erase request is only ever raised here; it is cleared by validation, erasing or BeginPaint.
  if (erase) w->erase = true;
  ThePaintQueue().Add(w);
}

void os::internal::InvalidateScreen(Window* w, const Region& screen, bool erase, ChildMode mode) {
  // Hidden windows are skipped along with their whole subtree.
  if (!IsShown(w)) return;
  AddUpdate(w, screen, erase);
  if (!ReachesChildren(w, mode)) return;
  for (HWND c : w->children) {
    Window* cw = Find(c);
    // Children that are hidden, or whose window rectangle misses the region, are not visited.
    if (cw && (cw->style & WS_VISIBLE) && screen.Intersects(WindowRectOnScreen(cw)))
      InvalidateScreen(cw, screen, erase, mode == ChildMode::All ? mode : ChildMode::Default);
  }
}

void os::internal::MarkFrame(Window* w) {
  // The desktop and frameless windows get no WM_NCPAINT.
  if (!IsDesktop(w) && w->window != w->client) ThePaintQueue().SetFramePending(w, true);
}

void os::internal::PaintPendingFrames(HWND root) {
  // The queue's count of pending frames lets a tree with none return without walking any windows.
  if (!ThePaintQueue().AnyFramePending()) return;  // nothing left anywhere below
  Window* w = Find(root);
  if (!w || !(w->style & WS_VISIBLE)) return;
  if (w->framePending) {
    ThePaintQueue().SetFramePending(w, false);
    // The window is looked up again afterwards, because WM_NCPAINT may have destroyed it.
    SendMessage(root, WM_NCPAINT, 1, 0);
    if (!(w = Find(root))) return;
  }
  const std::vector<HWND> children = w->children;
  for (HWND c : children) PaintPendingFrames(c);
}

void os::internal::ExposeScreen(HWND root, const Region& screen, HWND skip) {
  Window* w = Find(root);
  if (!w || !IsShown(w) || screen.Empty()) return;
  AddUpdate(w, screen, true);
  // The frame is marked only when the exposed region touches the window rectangle outside the
  // client rectangle.
  if (!((Region(WindowRectOnScreen(w)) - Region(ClientRectOnScreen(w))) & screen).Empty())
    MarkFrame(w);
  for (HWND c : w->children) {
    // The skip window's subtree is left out.
    if (c == skip) continue;
    Window* cw = Find(c);
    if (cw && (cw->style & WS_VISIBLE) && screen.Intersects(WindowRectOnScreen(cw)))
      ExposeScreen(c, screen, skip);
  }
}

HDC os::internal::CreateWindowDc(HWND h, Area area, bool paint, const Region* updateClient) {
  const Window* w = Find(h);
  // An unknown handle, including null, gives a DC on the whole screen.
  if (!w) return CreateDc(nullptr, TPoint{}, Region(ScreenRect()), paint);
  DrawArea a = WindowDrawArea(w, area, updateClient);
  return CreateDc(h, a.origin, std::move(a.visible), paint);
}

HDC GetDC(HWND wnd) {
  if (!wnd) return CreateWindowDc(nullptr, Area::Client, false, nullptr);
  // A handle that names no window gives null, while a null handle gives the screen DC.
  return Find(wnd) ? CreateWindowDc(wnd, Area::Client, false, nullptr) : nullptr;
}

HDC GetWindowDC(HWND wnd) {
  if (!wnd) return CreateWindowDc(nullptr, Area::Window, false, nullptr);
  return Find(wnd) ? CreateWindowDc(wnd, Area::Window, false, nullptr) : nullptr;
}

void os::internal::PaintDesktop() {
  Window* desktop = Find(S().desktop);
  if (desktop->update.Empty()) return;
  const Region update = desktop->update;
  // The update region is cleared before drawing. The fill covers the whole screen, but the DC is
  // clipped to the saved update region.
  desktop->update = Region();
  desktop->erase = false;
  HDC dc = CreateWindowDc(desktop->handle, Area::Client, true, &update);
  const TRect all = ScreenRect();
  FillRect(dc, &all, GetSysColorBrush(COLOR_BACKGROUND));
  ReleaseDC(desktop->handle, dc);
}

void os::internal::PaintIfNeeded(HWND h) {
  Window* w = Find(h);
  if (!w || !IsShown(w)) return;
  if (!w->update.Empty()) {
    // WM_PAINT comes first; its BeginPaint also sends any pending WM_NCPAINT, so WM_NCPAINT is
    // sent here only for a window with just a frame to paint.
    SendMessage(h, WM_PAINT, 0, 0);
  } else if (w->framePending) {
    ThePaintQueue().SetFramePending(w, false);
    SendMessage(h, WM_NCPAINT, 1, 0);
  }
}

// ---------------------------------------------------------------------------
// Invalidation and painting

BOOL InvalidateRect(HWND h, const TRect* rect, BOOL erase) {
  if (!h) {
    // No window: the whole screen, every window on it.
    Window* desktop = Find(S().desktop);
    // Invalidating with no window always erases and reaches every descendant, whatever the erase
    // argument says.
    InvalidateScreen(desktop, Region(ClientRectOnScreen(desktop)), true, ChildMode::All);
    return TRUE;
  }
  return RedrawWindow(h, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND h, const TRect* rect) {
  if (!h) return FALSE;
  return RedrawWindow(h, rect, nullptr, RDW_VALIDATE);
}

BOOL InvalidateRgn(HWND h, HRGN rgn, BOOL erase) {
  // A handle that is not a region fails here; a null region means the whole client area.
  if (rgn && !FindRegion(rgn)) return FALSE;
  return RedrawWindow(h, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL GetUpdateRect(HWND h, TRect* rect, BOOL erase) {
  Window* w = Find(h);
  if (!w) return FALSE;
  // Only this window is erased, not its children.
  if (erase) EraseNow(h, ChildMode::None);
  if (!(w = Find(h))) return FALSE;
  if (rect) *rect = w->update.Box();
  return w->update.Empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND h) {
  if (!Find(h)) return FALSE;
  PaintIfNeeded(h);
  return TRUE;
}

BOOL RedrawWindow(HWND h, const TRect* rect, HRGN rgn, UINT flags) {
  if (!h) h = S().desktop;
  Window* w = Find(h);
  if (!w) return FALSE;
  Region area;
  if (!AreaOf(w, rect, rgn, &area)) return FALSE;
  const Region screen = ToScreen(w, area);
  const ChildMode mode = ModeFromFlags(flags);
  // Invalidation takes precedence over validation, and validation over an erase-only request.
  // RDW_ERASE on its own only marks an already non-empty update region for erasing.
  if (flags & RDW_INVALIDATE) {
    if (flags & RDW_FRAME) MarkFrame(w);
    InvalidateScreen(w, screen, (flags & RDW_ERASE) != 0, mode);
  } else if (flags & RDW_VALIDATE) {
    ValidateScreen(w, screen, mode);
  } else if ((flags & RDW_ERASE) && !w->update.Empty()) {
    w->erase = true;
  }
  if (flags & RDW_ERASENOW) EraseNow(h, mode);
  if (flags & RDW_UPDATENOW) UpdateNow(h, mode);
  return TRUE;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
  if (!ps) return nullptr;
  *ps = PAINTSTRUCT{};
  Window* w = Find(h);
  if (!w) return nullptr;
  if (w->framePending) {
    ThePaintQueue().SetFramePending(w, false);
    SendMessage(h, WM_NCPAINT, 1, 0);
    if (!(w = Find(h))) return nullptr;
  }
  // The update region is taken and cleared before WM_ERASEBKGND, so invalidations made while
  // painting survive for the next WM_PAINT.
  const Region update = w->update;
  const bool erase = w->erase;
  w->update = Region();
  w->erase = false;
  HDC dc = CreateWindowDc(h, Area::Client, true, &update);
  ps->hdc = dc;
  ps->rcPaint = update.Box();
  if (erase)
    ps->fErase = SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
  if (!ps || !Find(h)) return FALSE;
  ReleaseDC(h, ps->hdc);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Regions

HRGN CreateRectRgn(int l, int t, int r, int b) {
  // The corners are put in order, so CreateRectRgn(10, 5, 0, 0) makes the rectangle {0, 0, 10, 5}.
  return NewRegion(Region(TRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}));
}

HRGN CreateRectRgnIndirect(const TRect& r) {
  return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  GdiObject* d = FindRegion(dst);
  const GdiObject* ra = FindRegion(a);
  if (!d || !ra) return RGN_ERROR;
  // RGN_COPY needs only the first source, so b is not looked up for it.
  if (mode == RGN_COPY) {
    d->region = ra->region;
    return d->region.Kind();
  }
  const GdiObject* rb = FindRegion(b);
  if (!rb) return RGN_ERROR;
  Region::Op op;
  switch (mode) {
    case RGN_AND:
      op = Region::Op::And;
      break;
    case RGN_OR:
      op = Region::Op::Or;
      break;
    case RGN_XOR:
      op = Region::Op::Xor;
      break;
    case RGN_DIFF:
      op = Region::Op::Diff;
      break;
    default:
      return RGN_ERROR;
  }
  d->region = Region::Combine(ra->region, rb->region, op);
  return d->region.Kind();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  const GdiObject* r = FindRegion(rgn);
  return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, TRect* box) {
  const GdiObject* r = FindRegion(rgn);
  if (!r || !box) return RGN_ERROR;
  *box = r->region.Box();
  return r->region.Kind();
}

BOOL OffsetRgn(HRGN rgn, int dx, int dy) {
  GdiObject* r = FindRegion(rgn);
  if (!r) return FALSE;
  r->region.Offset(dx, dy);
  // The region's kind is returned as the result, so an empty region gives the same value as for an
  // empty region in GetRgnBox.
  return r->region.Kind();
}
