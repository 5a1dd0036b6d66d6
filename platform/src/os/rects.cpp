// Rectangle arithmetic. Right and Bottom are exclusive; results saturate at
// the 32-bit range instead of overflowing.
#include <vcl/Windows.h>

#include <algorithm>

#include "os/state.h"

// Right and Bottom are exclusive, so {0,0,10,10} holds (9,9) but not (10,9) or (9,10).
BOOL PtInRect(const TRect& r, const TPoint& p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Any rectangle with zero or negative width or height counts as empty, whatever its position.
BOOL IsRectEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

// Positive dx and dy grow every side and negative ones shrink it. Shrinking past the centre gives
// an inverted rectangle, e.g. {0,0,4,4} by -3 gives {3,3,1,1}, which IsRectEmpty reports as empty.
BOOL InflateRect(TRect& r, int dx, int dy) {
  r.Left = Saturate32(int64_t{r.Left} - dx);
  r.Top = Saturate32(int64_t{r.Top} - dy);
  r.Right = Saturate32(int64_t{r.Right} + dx);
  r.Bottom = Saturate32(int64_t{r.Bottom} + dy);
  return TRUE;
}

BOOL OffsetRect(TRect& r, int dx, int dy) {
  r.Left = Saturate32(int64_t{r.Left} + dx);
  r.Top = Saturate32(int64_t{r.Top} + dy);
  r.Right = Saturate32(int64_t{r.Right} + dx);
  r.Bottom = Saturate32(int64_t{r.Bottom} + dy);
  return TRUE;
}

// The result is built in r before dst is written, so dst may be the same object as a or b.
BOOL IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  if (IsRectEmpty(r)) {
    dst = TRect{};
    return FALSE;
  }
  dst = r;
  return TRUE;
}

// An empty operand is ignored, so {0,0,0,0} with {5,5,6,6} gives {5,5,6,6}, not {0,0,6,6}. The
// result is the bounding box and may cover pixels in neither input.
BOOL UnionRect(TRect& dst, const TRect& a, const TRect& b) {
  const bool ea = IsRectEmpty(a);
  const bool eb = IsRectEmpty(b);
  if (ea && eb) {
    dst = TRect{};
    return FALSE;
  }
  if (ea) {
    dst = b;
  } else if (eb) {
    dst = a;
  } else {
    dst = TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom)};
  }
  return TRUE;
}

BOOL SetRect(TRect& r, int l, int t, int rt, int b) {
  r = TRect{l, t, rt, b};
  return TRUE;
}

BOOL SetRectEmpty(TRect& r) {
  r = TRect{};
  return TRUE;
}

// All four coordinates are compared, so two different empty rectangles are unequal.
BOOL EqualRect(const TRect& a, const TRect& b) { return a == b; }
