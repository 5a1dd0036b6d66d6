// The standard scroll bars of a window: their state, and showing or hiding
// them, which changes the client area.
#include <algorithm>

#include "os/state.h"

namespace os::internal {
namespace {

// Only SB_HORZ and SB_VERT name a stored bar. Any other value, SB_BOTH included, gives null, so
// the callers fail.
SCROLLINFO* Bar(Window* w, int bar) {
  if (!w) return nullptr;
  if (bar == SB_HORZ) return &w->hscroll;
  if (bar == SB_VERT) return &w->vscroll;
  return nullptr;
}

// Keeps nMax >= nMin, the page no larger than the range, and nPos between nMin and the last
// position that shows a full page. With range 0..99 and page 10, the top is 90, so nPos 95 becomes
// 90. A page of 0 is treated as 1. The arithmetic is 64-bit so that a range spanning all of int
// cannot overflow.
void Limit(SCROLLINFO& si) {
  if (si.nMax < si.nMin) si.nMax = si.nMin;
  int64_t span = int64_t{si.nMax} - si.nMin + 1;
  if (si.nPage > span) si.nPage = static_cast<UINT>(span);
  int64_t top = int64_t{si.nMax} - std::max<int64_t>(int64_t{si.nPage} - 1, 0);
  si.nPos =
      static_cast<int>(std::clamp<int64_t>(si.nPos, si.nMin, std::max<int64_t>(top, si.nMin)));
}

}  // namespace
}  // namespace os::internal

using namespace os;
using namespace os::internal;

BOOL ShowScrollBar(HWND wnd, int bar, BOOL show) {
  Window* w = FindNonDesktop(wnd);
  if (!w) return FALSE;
  DWORD bits = 0;
  if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
  if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
  // A bar value other than SB_HORZ, SB_VERT or SB_BOTH sets no bits.
  if (!bits) return FALSE;
  DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  // An unchanged style returns at once, without the frame recalculation below.
  if (style == w->style) return TRUE;
  SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(style));
  // The size and position stay as they are. SWP_FRAMECHANGED asks for the frame to be recomputed,
  // so the client area follows the new scroll bar style.
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  SCROLLINFO* si = Bar(FindNonDesktop(wnd), bar);
  if (!si || !info) return 0;
  // Only the fields named by fMask are copied. Limit then applies to all of them, so a new range
  // can move the position too.
  if (info->fMask & SIF_RANGE) {
    si->nMin = info->nMin;
    si->nMax = info->nMax;
  }
  if (info->fMask & SIF_PAGE) si->nPage = info->nPage;
  if (info->fMask & SIF_POS) si->nPos = info->nPos;
  Limit(*si);
  // Setting any field resets the tracking position to the limited position.
  si->nTrackPos = si->nPos;
  if (redraw) ThePainter().markFrame(FindNonDesktop(wnd));
  // The result is the position after limiting. It is also 0 when the window or bar is not found.
  return si->nPos;
}

BOOL GetScrollInfo(HWND wnd, int bar, SCROLLINFO* info) {
  SCROLLINFO* si = Bar(FindNonDesktop(wnd), bar);
  if (!si || !info) return FALSE;
  // Only the fields named by the caller's fMask are written; the rest of info keeps its values.
  UINT mask = info->fMask;
  if (mask & SIF_RANGE) {
    info->nMin = si->nMin;
    info->nMax = si->nMax;
  }
  if (mask & SIF_PAGE) info->nPage = si->nPage;
  if (mask & SIF_POS) info->nPos = si->nPos;
  if (mask & SIF_TRACKPOS) info->nTrackPos = si->nTrackPos;
  return TRUE;
}

int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw) {
  SCROLLINFO* si = Bar(FindNonDesktop(wnd), bar);
  if (!si) return 0;
  int old = si->nPos;
  // SetScrollInfo reads only fMask and, with SIF_POS, nPos, so the other fields of in may stay
  // unset.
  SCROLLINFO in;
  in.fMask = SIF_POS;
  in.nPos = pos;
  SetScrollInfo(wnd, bar, &in, redraw);
  // Returns the position from before the call, not the limited new one.
  return old;
}

int GetScrollPos(HWND wnd, int bar) {
  SCROLLINFO* si = Bar(FindNonDesktop(wnd), bar);
  return si ? si->nPos : 0;
}

BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO in;
  in.fMask = SIF_RANGE;
  in.nMin = minPos;
  in.nMax = maxPos;
  if (!Bar(FindNonDesktop(wnd), bar)) return FALSE;
  // An inverted range is not rejected: Limit raises nMax to nMin.
  SetScrollInfo(wnd, bar, &in, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos) {
  SCROLLINFO* si = Bar(FindNonDesktop(wnd), bar);
  if (!si) return FALSE;
  // Either out-pointer may be null and is then skipped.
  if (minPos) *minPos = si->nMin;
  if (maxPos) *maxPos = si->nMax;
  return TRUE;
}
