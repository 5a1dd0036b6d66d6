// ExtCtrls: the extra controls unit. It draws the 3D frame of bevels and
// panels on a canvas.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

VCL_BEGIN_API

// Draws a 3D frame `width` pixels wide just inside rect, ring by ring from
// the outside: the top and left edges of each ring in topColor, the bottom
// and right edges in bottomColor. Answers rect shrunk by `width` on every
// side, each edge saturated at the 32-bit limits. Rings that no longer fit
// inside the rectangle are not drawn.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

// ---------------------------------------------------------------------------
// Pictures and bevels

// Shows a picture: at its own size from the top-left corner, centred, or
// stretched over the whole control; AutoSize gives the control the
// picture's size.
class TImage : public TGraphicControl {
  VCL_CLASS(TImage, TGraphicControl)
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* v) { FPicture->Assign(v); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  bool Center() const { return FCenter; }
  void SetCenter(bool v);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v);
  // The picture is drawn transparent (its graphic's Transparent follows).
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  void Invalidate() override;

 protected:
  void Paint() override;

 private:
  void PictureChanged(TObject* sender);
  void UpdateOpaque();
  // Where the picture lands in the client area.
  TRect DestRect() const;

  TPicture* FPicture;
  bool FAutoSize = false;
  bool FCenter = false;
  bool FStretch = false;
  bool FTransparent = false;
};

VCL_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine)
VCL_ENUM(TBevelStyle, bsLowered, bsRaised)

// A sunken or raised box, frame or line drawn in the button shadow and
// highlight colours.
class TBevel : public TGraphicControl {
  VCL_CLASS(TBevel, TGraphicControl)
  explicit TBevel(TComponent* owner);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape v);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle v);

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

VCL_END_API
