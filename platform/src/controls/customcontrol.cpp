// TCustomControl: a windowed control that paints itself on a canvas.
#include "vcl/Controls.h"

const TClassInfo& TCustomControl::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TCustomControl", &TWinControl::StaticClass());
  return info;
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(new TCanvas) {}

TCustomControl::~TCustomControl() { delete FCanvas; }

// The canvas draws on dc, and csCustomPaint is set, only while Paint runs; Finally undoes both
// even if Paint throws, so the canvas never keeps a finished paint's DC.
void TCustomControl::PaintWindow(HDC dc) {
  FControlState.Include(csCustomPaint);
  FCanvas->SetHandle(dc);
  Finally done{[this] {
    FCanvas->SetHandle(nullptr);
    FControlState.Exclude(csCustomPaint);
  }};
  Paint();
}
