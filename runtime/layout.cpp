// The pane layout: each visible pane gets the rectangle that the split's
// geometry gives it.
#include "geometry.h"
#include "ziVivire.h"

TkvsGeometry TkvCustomSplit::Geometry(const TRect& client) const {
  return SplitGeometry({.Client = client,
                        .FrameWidth = FFrameWidth,
                        .BarWidth = FBarWidth,
                        .PositionX = FPositionX,
                        .PositionY = FPositionY,
                        .Orientation = FOrientation,
                        .PaneCount = VisiblePaneCount(),
                        .Ver1Compat = FOptions.Contains(kvsVer1Compat)});
}

void TkvCustomSplit::AlignControls(TControl* control, TRect& rect) {
  DisableAlign();
  {
    Finally enable{[this] { EnableAlign(); }};
    const TkvsGeometry g = Geometry(rect);
    for (int32_t i = 0; i < g.PlacedCount; ++i) VisiblePanes(i)->SetBoundsRect(g.Panes[i]);
  }
  // The platform's own alignment works inside the frame.
  InflateRect(rect, -FFrameWidth, -FFrameWidth);
  TCustomControl::AlignControls(control, rect);
}
