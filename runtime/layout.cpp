// The pane layout: each visible pane gets the rectangle that the split's
// geometry gives it.
#include "geometry.h"
#include "ziVivire.h"

TkvsGeometry TkvCustomSplit::Geometry(const TRect& client) const {
  TkvsGeometryInput in;
  in.Client = client;
  in.FrameWidth = FFrameWidth;
  in.BarWidth = FBarWidth;
  in.PositionX = FPositionX;
  in.PositionY = FPositionY;
  in.Orientation = FOrientation;
  in.PaneCount = VisiblePaneCount();
  in.Ver1Compat = FOptions.Contains(kvsVer1Compat);
  return SplitGeometry(in);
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
