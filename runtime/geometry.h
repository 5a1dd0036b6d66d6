// The split's geometry: where its panes and its bars lie in its client area,
// worked out from the split's inputs alone (no window, no global state).
#pragma once

#include <cstdint>

#include "ziVivire.h"

struct TkvsGeometryInput {
  TRect Client;            // the split's client rectangle
  int32_t FrameWidth = 0;  // 0, 1 or 2: the frame drawn around every pane
  int32_t BarWidth = 0;
  int32_t PositionX = 0;
  int32_t PositionY = 0;
  TkvsOrientation Orientation = kvsVert;
  int32_t PaneCount = 0;  // the visible panes
  bool Ver1Compat = false;
};

struct TkvsGeometry {
  // How many of the visible panes, from the first, the layout places: the
  // others keep their bounds.
  int32_t PlacedCount = 0;
  TRect Panes[4];
  // Empty where the layout has no such bar.
  TRect VBar;
  TRect HBar;
};

TkvsGeometry SplitGeometry(const TkvsGeometryInput& in);

// v limited to lo..hi; the lower bound wins when hi < lo.
constexpr int64_t Limit(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }
