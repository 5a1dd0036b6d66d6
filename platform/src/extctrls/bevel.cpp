// TBevel: a box, a frame or a line that looks sunk into or raised from the
// surface, in the button shadow and highlight colours.
#include "vcl/ExtCtrls.h"

const TClassInfo& TBevel::StaticClass() {
  using T = TBevel;
  static const TClassInfo info =
      TClassBuilder<T>("TBevel")
          .Creatable()
          .Prop("Align", &T::Align, &T::SetAlign, Default{alNone})
          .Prop("Shape", &T::Shape, &T::SetShape, Default{bsBox})
          .Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, Default{true})
          .Prop("ShowHint", &T::ShowHint, &T::SetShowHint, StoredBy{&T::IsShowHintStored})
          .Prop("Style", &T::Style, &T::SetStyle, Default{bsLowered})
          .Prop("Visible", &T::Visible, &T::SetVisible, Default{true});
  return info;
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle.Include(csReplicatable);
  SetBounds(FLeft, FTop, 50, 50);
}

void TBevel::SetShape(TBevelShape v) {
  if (!SetField(FShape, v)) return;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
  if (!SetField(FStyle, v)) return;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* c = Canvas();
  c->Pen()->SetWidth(1);
  // A lowered bevel has its shadow at the top and left, a raised one its
  // highlight.
  const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  const int32_t w = Width();
  const int32_t h = Height();
  const int32_t w1 = Saturate32(int64_t{w} - 1), w2 = Saturate32(int64_t{w} - 2);
  const int32_t h1 = Saturate32(int64_t{h} - 1), h2 = Saturate32(int64_t{h} - 2);
  // The rectangle's top and left edges in `top`, its right and bottom edges
  // in `bottom` (corners inclusive).
  auto box = [c](TRect r, TColor top, TColor bottom) {
    c->Pen()->SetColor(top);
    c->Polyline({Point(r.Left, r.Bottom), Point(r.Left, r.Top), Point(r.Right, r.Top)});
    c->Pen()->SetColor(bottom);
    c->Polyline({Point(r.Right, r.Top), Point(r.Right, r.Bottom), Point(r.Left, r.Bottom)});
  };
  auto line = [c](TColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    c->Pen()->SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  switch (FShape) {
    case bsBox:
      box(TRect{0, 0, w1, h1}, first, second);
      break;
    case bsFrame:
      // Two boxes one pixel apart: the inner one in the second colour all
      // round, the outer one in the first.
      box(TRect{1, 1, w1, h1}, second, second);
      box(TRect{0, 0, w2, h2}, first, first);
      break;
    case bsTopLine:
      line(first, 0, 0, w, 0);
      line(second, 0, 1, w, 1);
      break;
    case bsBottomLine:
      line(first, 0, h2, w, h2);
      line(second, 0, h1, w, h1);
      break;
    case bsLeftLine:
      line(first, 0, 0, 0, h);
      line(second, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(first, w2, 0, w2, h);
      line(second, w1, 0, w1, h);
      break;
  }
}
