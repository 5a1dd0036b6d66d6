// TImage: a control that paints a picture.
#include "vcl/ExtCtrls.h"

const TClassInfo& TImage::StaticClass() {
  using T = TImage;
  static const TClassInfo info =
      TClassBuilder<T>("TImage")
          .Creatable()
          .Prop("Align", &T::Align, &T::SetAlign, Default{alNone})
          .Prop("AutoSize", &T::AutoSize, &T::SetAutoSize, Default{false})
          .Prop("Center", &T::Center, &T::SetCenter, Default{false})
          .Prop("DragCursor", &T::DragCursor, &T::SetDragCursor, Default{crDrag})
          .Prop("DragMode", &T::DragMode, &T::SetDragMode, Default{dmManual})
          .Prop("Enabled", &T::Enabled, &T::SetEnabled, Default{true})
          .Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, Default{true})
          .Prop("Picture", &T::Picture, &T::SetPicture)
          .Prop("ShowHint", &T::ShowHint, &T::SetShowHint, StoredBy{&T::IsShowHintStored})
          .Prop("Stretch", &T::Stretch, &T::SetStretch, Default{false})
          .Prop("Transparent", &T::Transparent, &T::SetTransparent, Default{false})
          .Prop("Visible", &T::Visible, &T::SetVisible, Default{true})
          .Prop("OnClick", &T::GetOnClick, &T::SetOnClick)
          .Prop("OnDblClick", &T::GetOnDblClick, &T::SetOnDblClick)
          .Prop("OnDragDrop", &T::GetOnDragDrop, &T::SetOnDragDrop)
          .Prop("OnDragOver", &T::GetOnDragOver, &T::SetOnDragOver)
          .Prop("OnEndDrag", &T::GetOnEndDrag, &T::SetOnEndDrag)
          .Prop("OnMouseDown", &T::GetOnMouseDown, &T::SetOnMouseDown)
          .Prop("OnMouseMove", &T::GetOnMouseMove, &T::SetOnMouseMove)
          .Prop("OnMouseUp", &T::GetOnMouseUp, &T::SetOnMouseUp);
  return info;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(new TPicture) {
  FControlStyle.Include(csReplicatable);
  FPicture->OnChange = [this](TObject* sender) { PictureChanged(sender); };
  SetBounds(FLeft, FTop, 105, 105);
}

TImage::~TImage() { delete FPicture; }

void TImage::SetAutoSize(bool v) {
  if (!SetField(FAutoSize, v)) return;
  PictureChanged(this);
}

void TImage::SetCenter(bool v) {
  if (!SetField(FCenter, v)) return;
  Invalidate();
}

void TImage::SetStretch(bool v) {
  if (!SetField(FStretch, v)) return;
  Invalidate();
}

void TImage::SetTransparent(bool v) {
  if (!SetField(FTransparent, v)) return;
  PictureChanged(this);
}

// The control takes the picture's size when it sizes itself and hands its
// transparency to the graphic.
void TImage::PictureChanged(TObject*) {
  const int32_t w = FPicture->Width();
  const int32_t h = FPicture->Height();
  if (FAutoSize && w > 0 && h > 0) SetBounds(FLeft, FTop, w, h);
  TGraphic* graphic = FPicture->Graphic();
  if (graphic) {
    // Setting it may report a change of the graphic, which comes back here.
    if (graphic->Transparent() != FTransparent) {
      graphic->SetTransparent(FTransparent);
      return;
    }
  }
  Invalidate();
}

void TImage::Invalidate() {
  UpdateOpaque();
  TGraphicControl::Invalidate();
}

// The image covers what lies beneath only where its picture is drawn: it is
// opaque when the picture is not transparent and fills the whole client
// area, so that the parent still paints the parts the picture leaves.
void TImage::UpdateOpaque() {
  const TGraphic* graphic = FPicture->Graphic();
  TRect covered;
  const bool opaque = graphic && !graphic->Empty() && !graphic->Transparent() &&
                      IntersectRect(covered, DestRect(), ClientRect()) &&
                      EqualRect(covered, ClientRect());
  if (opaque)
    FControlStyle.Include(csOpaque);
  else
    FControlStyle.Exclude(csOpaque);
}

TRect TImage::DestRect() const {
  if (FStretch) return ClientRect();
  const int32_t w = FPicture->Width();
  const int32_t h = FPicture->Height();
  if (!FCenter) return TRect{0, 0, w, h};
  const int32_t left = static_cast<int32_t>((int64_t{ClientWidth()} - w) / 2);
  const int32_t top = static_cast<int32_t>((int64_t{ClientHeight()} - h) / 2);
  return TRect{left, top, Saturate32(int64_t{left} + w), Saturate32(int64_t{top} + h)};
}

void TImage::Paint() { Canvas()->StretchDraw(DestRect(), FPicture->Graphic()); }
