// ExtCtrls: the extra controls unit. It draws the 3D frame of bevels and
// panels on a canvas.
#pragma once

#include "vcl/Graphics.h"

VCL_BEGIN_API

// Draws a 3D frame `width` pixels wide just inside rect, ring by ring from
// the outside: the top and left edges of each ring in topColor, the bottom
// and right edges in bottomColor. Answers rect shrunk by `width` on every
// side, each edge saturated at the 32-bit limits. Rings that no longer fit
// inside the rectangle are not drawn.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

VCL_END_API
