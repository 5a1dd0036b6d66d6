// TGraphicControl: a control without a window that paints itself on a canvas
// over its parent's window.
#include "vcl/Controls.h"

const TClassInfo& TGraphicControl::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TGraphicControl", &TControl::StaticClass());
  return info;
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(new TCanvas) {}

TGraphicControl::~TGraphicControl() { delete FCanvas; }

void TGraphicControl::Dispatch(TMessage& m) {
  if (m.Msg == WM_PAINT) {
    FCanvas->SetHandle(reinterpret_cast<HDC>(m.WParam));
    Finally done{[this] { FCanvas->SetHandle(nullptr); }};
    Paint();
    return;
  }
  TControl::Dispatch(m);
}
