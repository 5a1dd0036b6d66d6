// The 3D frame drawn on a canvas.
#include <algorithm>

#include "vcl/ExtCtrls.h"

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  canvas->Pen()->SetWidth(1);
  // Inclusive coordinates while the rings are drawn.
  int64_t left = rect.Left;
  int64_t top = rect.Top;
  int64_t right = int64_t{rect.Right} - 1;
  int64_t bottom = int64_t{rect.Bottom} - 1;
  for (int ring = 0; ring < width && left <= right && top <= bottom; ++ring) {
    const auto l = static_cast<int32_t>(left);
    const auto t = static_cast<int32_t>(top);
    const auto r = static_cast<int32_t>(right);
    const auto b = static_cast<int32_t>(bottom);
    canvas->Pen()->SetColor(topColor);
    canvas->Polyline({Point(l, b), Point(l, t), Point(r, t)});
    canvas->Pen()->SetColor(bottomColor);
    // The last point is not drawn: one left of the ring, to end on its
    // corner (at INT32_MIN the corner itself, which is off any screen).
    canvas->Polyline({Point(r, t), Point(r, b), Point(Saturate32(left - 1), b)});
    ++left;
    ++top;
    --right;
    --bottom;
  }
  // Shrunk by the whole width, also where rings were left out.
  const int64_t w = std::max(width, 0);
  rect = TRect{Saturate32(int64_t{rect.Left} + w), Saturate32(int64_t{rect.Top} + w),
               Saturate32(int64_t{rect.Right} - w), Saturate32(int64_t{rect.Bottom} - w)};
}
