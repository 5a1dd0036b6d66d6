// The bar position model: positions in pixels and in percent of the usable
// extent, kept consistent in either direction.
//
// The arithmetic is that of 32-bit integers (product before division,
// division truncating toward zero) carried out in 64 bits, so that a
// position × 100 or an extent × percentage beyond 32 bits gives the exact
// quotient instead of an overflow; a result that must be stored in 32 bits
// and lies beyond them is saturated.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry.h"
#include "ziVivire.h"

namespace {

int64_t Extent(int32_t size, int32_t frame, int32_t bar) {
  return static_cast<int64_t>(size) - 2 * static_cast<int64_t>(frame) - bar;
}

TPercent PercentOf(int32_t position, int64_t extent) {
  if (extent == 0) return 0;
  return static_cast<TPercent>(Limit(static_cast<int64_t>(position) * 100 / extent, 0, 100));
}

int32_t PositionOf(TPercent percent, int64_t extent) {
  return Saturate32(Limit(extent * percent / 100, 0, extent));
}

}  // namespace

TPoint TkvCustomSplit::GetMaxPosition() const {
  return TPoint{Saturate32(Extent(FWidth, FFrameWidth, FBarWidth)),
                Saturate32(Extent(FHeight, FFrameWidth, FBarWidth))};
}

void TkvCustomSplit::SetPositionX(int32_t value) {
  if (!SetField(FPositionX, value)) return;
  PositionChange();
}

void TkvCustomSplit::SetPositionY(int32_t value) {
  if (!SetField(FPositionY, value)) return;
  PositionChange();
}

void TkvCustomSplit::SetPercentX(TPercent value) {
  if (!SetField(FPercentX, value)) return;
  PercentChange();
}

void TkvCustomSplit::SetPercentY(TPercent value) {
  if (!SetField(FPercentY, value)) return;
  PercentChange();
}

void TkvCustomSplit::SetPosition(const TPoint& value) {
  FPositionX = value.X;
  FPositionY = value.Y;
  PositionChange();
}

// Positions lead, percentages follow.
void TkvCustomSplit::PositionChange() {
  int64_t ex = Extent(FWidth, FFrameWidth, FBarWidth);
  int64_t ey = Extent(FHeight, FFrameWidth, FBarWidth);
  if (FOptions.Contains(kvsVer1Compat)) {
    FPositionX = Saturate32(Limit(FPositionX, 0, ex));
    FPositionY = Saturate32(Limit(FPositionY, 0, ey));
  } else {
    FPositionX = std::max(FPositionX, 0);
    FPositionY = std::max(FPositionY, 0);
  }
  FPercentX = PercentOf(FPositionX, ex);
  FPercentY = PercentOf(FPositionY, ey);
  AfterPositionUpdate();
}

// Percentages lead, positions follow.
void TkvCustomSplit::PercentChange() {
  FPositionX = PositionOf(FPercentX, Extent(FWidth, FFrameWidth, FBarWidth));
  FPositionY = PositionOf(FPercentY, Extent(FHeight, FFrameWidth, FBarWidth));
  AfterPositionUpdate();
}

void TkvCustomSplit::AfterPositionUpdate() {
  if (FComponentState.Contains(csLoading)) return;
  // A split that is not on the screen has nothing to compare.
  const bool shown = HandleAllocated() && IsWindowVisible(WindowHandle());
  const PanePlaces before = shown ? CurrentPanePlaces() : PanePlaces{};
  Realign();
  if (shown)
    RepaintMovedFrames(before);
  else
    Repaint();
  Resize();
}

TkvCustomSplit::PanePlaces TkvCustomSplit::CurrentPanePlaces() const {
  PanePlaces places;
  const int32_t n = VisiblePaneCount();
  places.panes.reserve(static_cast<size_t>(n));
  places.bounds.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    TkvScrollPane* pane = VisiblePanes(i);
    places.panes.push_back(pane);
    places.bounds.push_back(pane ? pane->BoundsRect() : TRect{});
  }
  return places;
}

// Repaints the split after its panes were laid out again. The split's own
// pixels outside the panes are its colour and the frames around the panes;
// a frame side changes only when its pane edge moves or the edges it joins
// do. So when the same panes are shown and some of them moved, only the old
// and new places of the sides that changed are repainted (the places the
// panes uncovered are repainted by the window moves themselves); otherwise
// the whole split is.
void TkvCustomSplit::RepaintMovedFrames(const PanePlaces& before) {
  const PanePlaces after = CurrentPanePlaces();
  if (after.panes != before.panes || after.bounds == before.bounds) {
    Repaint();
    return;
  }
  // How far a frame reaches from its pane's edge, in either direction, in
  // every style (the groove lies in the middle of the bar).
  const int32_t m = std::max<int32_t>(2, FBarWidth / 2 + 2);
  const BOOL erase = FControlStyle.Contains(csOpaque) ? FALSE : TRUE;
  // The strip along a side, from m outside to m inside the pane.
  auto strip = [m](const TRect& r, int side) {
    auto at = [m](int32_t edge, int32_t toward) { return Saturate32(int64_t{edge} + toward * m); };
    switch (side) {
      case 0:
        return TRect{at(r.Left, -1), at(r.Top, -1), at(r.Left, 1), at(r.Bottom, 1)};
      case 1:
        return TRect{at(r.Left, -1), at(r.Top, -1), at(r.Right, 1), at(r.Top, 1)};
      case 2:
        return TRect{at(r.Right, -1), at(r.Top, -1), at(r.Right, 1), at(r.Bottom, 1)};
      default:
        return TRect{at(r.Left, -1), at(r.Bottom, -1), at(r.Right, 1), at(r.Bottom, 1)};
    }
  };
  // The strips go into one region, so that the window's update region
  // grows once.
  HRGN area = CreateRectRgn(0, 0, 0, 0);
  Finally release{[area] { DeleteObject(area); }};
  for (size_t i = 0; i < after.bounds.size(); ++i) {
    const TRect& o = before.bounds[i];
    const TRect& n = after.bounds[i];
    if (o == n) continue;
    const bool moved[4] = {o.Left != n.Left, o.Top != n.Top, o.Right != n.Right,
                           o.Bottom != n.Bottom};
    for (int side = 0; side < 4; ++side) {
      // A side is redrawn when it moved or when one of the sides it joins
      // did; its old and new places together (with what lies between,
      // which is the bar or the pane) are one rectangle.
      if (!moved[side] && !moved[(side + 1) % 4] && !moved[(side + 3) % 4]) continue;
      TRect both;
      UnionRect(both, strip(o, side), strip(n, side));
      HRGN piece = CreateRectRgnIndirect(both);
      CombineRgn(area, area, piece, RGN_OR);
      DeleteObject(piece);
    }
  }
  InvalidateRgn(WindowHandle(), area, erase);
  Update();
}
