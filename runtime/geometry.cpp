// The split's geometry. The pane rules and the bar rules read the same
// positions but differ on purpose in three places, each commented where it
// is: the frame offset, the limit of the near panes, and the reach of a
// shortened bar in the three-pane layouts.
#include "geometry.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The vertical bar divides the first two panes of a two-pane layout in the
// orientations whose ordinal is even (kvsVert, kvsLeft, kvsRight).
bool SideBySide(TkvsOrientation o) { return (static_cast<int>(o) & 1) == 0; }

void PlacePanes(const TkvsGeometryInput& in, TkvsGeometry& g) {
  // The panes share the client area inside the frame.
  const int32_t L = Saturate32(int64_t{in.Client.Left} + in.FrameWidth);
  const int32_t T = Saturate32(int64_t{in.Client.Top} + in.FrameWidth);
  const int32_t Rt = Saturate32(int64_t{in.Client.Right} - in.FrameWidth);
  const int32_t B = Saturate32(int64_t{in.Client.Bottom} - in.FrameWidth);
  const int32_t PX = in.PositionX, PY = in.PositionY;
  // Frame offset: a pane takes the position as a client coordinate, without
  // the frame width that the bars add (see PlaceBars). The near pane ends at
  // the position and the far pane begins at position + bar width.
  const int32_t AX = Saturate32(int64_t{PX} + in.BarWidth);
  const int32_t AY = Saturate32(int64_t{PY} + in.BarWidth);
  // Near-pane limit: in the two- and three-pane layouts the near panes end
  // at the position but no further than the inner size, unless kvsVer1Compat
  // asks for the position as it is. The four-pane layout and the bars never
  // limit it.
  const int32_t LX = in.Ver1Compat ? PX : Saturate32(std::min<int64_t>(PX, int64_t{Rt} - L));
  const int32_t LY = in.Ver1Compat ? PY : Saturate32(std::min<int64_t>(PY, int64_t{B} - T));

  // The places a pane can take: one side of a bar, or a quarter.
  const TRect left{L, T, LX, B}, right{AX, T, Rt, B}, top{L, T, Rt, LY}, bottom{L, AY, Rt, B};
  const TRect topLeft{L, T, LX, LY}, topRight{AX, T, Rt, LY}, bottomRight{AX, AY, Rt, B},
      bottomLeft{L, AY, LX, B};
  auto place = [&g](std::initializer_list<TRect> panes) {
    for (const TRect& r : panes) g.Panes[g.PlacedCount++] = r;
  };
  switch (in.PaneCount) {
    case 1:
      place({TRect{L, T, Rt, B}});
      break;
    case 2:
      if (SideBySide(in.Orientation))
        place({left, right});
      else
        place({top, bottom});
      break;
    case 3:
      switch (in.Orientation) {
        case kvsVert:
        case kvsLeft:
          place({left, topRight, bottomRight});
          break;
        case kvsHorz:
        case kvsBottom:
          place({topLeft, topRight, bottom});
          break;
        case kvsTop:
          place({top, bottomRight, bottomLeft});
          break;
        case kvsRight:
          place({topLeft, right, bottomLeft});
          break;
      }
      break;
    case 4:
    case 5:
    case 6:
      // Quadrants, clockwise from the top left, without the near-pane limit;
      // a fifth and sixth pane keep their bounds.
      place({TRect{L, T, PX, PY}, TRect{AX, T, Rt, PY}, bottomRight, TRect{L, AY, PX, B}});
      break;
    default:
      break;  // none, or seven or more: no pane is moved
  }
}

void PlaceBars(const TkvsGeometryInput& in, TkvsGeometry& g) {
  // Frame offset: a bar lies frame width further than the panes' inner
  // edges, so that position 0 puts it just inside the frame and
  // GetMaxPosition keeps it inside the far side. Each bar spans the whole
  // client area across, frame included.
  const int32_t left = Saturate32(int64_t{in.PositionX} + in.FrameWidth);
  const int32_t top = Saturate32(int64_t{in.PositionY} + in.FrameWidth);
  TRect v{left, in.Client.Top, Saturate32(int64_t{left} + in.BarWidth), in.Client.Bottom};
  TRect h{in.Client.Left, top, in.Client.Right, Saturate32(int64_t{top} + in.BarWidth)};
  const TkvsOrientation o = in.Orientation;
  switch (in.PaneCount) {
    case 1:
      v = h = TRect{};
      break;
    case 2:
      if (SideBySide(o))
        h = TRect{};
      else
        v = TRect{};
      break;
    case 3:
      // Shortened bar reach: a bar that divides only one side of the other
      // bar reaches from the client's edge through the other bar's far edge
      // (frame offset included), but from the other side it starts at the
      // bare position, frame width short of the other bar's near edge.
      if (o == kvsHorz || o == kvsBottom)
        v.Bottom = Saturate32(int64_t{top} + in.BarWidth);
      else if (o == kvsTop)
        v.Top = in.PositionY;
      if (o == kvsVert || o == kvsLeft)
        h.Left = in.PositionX;
      else if (o == kvsRight)
        h.Right = Saturate32(int64_t{left} + in.BarWidth);
      break;
    default:
      // No pane, or four and more: both bars, whole. A split of seven or
      // more panes lays none of them out but still has its bars.
      break;
  }
  g.VBar = v;
  g.HBar = h;
}

}  // namespace

TkvsGeometry SplitGeometry(const TkvsGeometryInput& in) {
  TkvsGeometry g;
  PlacePanes(in, g);
  PlaceBars(in, g);
  return g;
}
