// ExtCtrls: the extra controls unit. It draws the 3D frame of bevels and
// panels on a canvas, and holds the timer component.
#pragma once

#include "vcl/Classes.h"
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
// TTimer: a non-visual component that runs OnTimer every Interval
// milliseconds from the message loop, through WM_TIMER to a hidden window of
// its own. It runs only while Enabled, with a non-zero Interval and OnTimer
// assigned, and never at design time. Setting Interval, Enabled or OnTimer
// starts the countdown again. An exception OnTimer raises goes to the
// application.
class TTimer : public TComponent {
  VCL_CLASS(TTimer, TComponent)
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t v);
  const TNotifyEvent& GetOnTimer() const { return OnTimer; }
  void SetOnTimer(const TNotifyEvent& e);

  TNotifyEvent OnTimer;

 protected:
  virtual void Timer();

 private:
  static LRESULT WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void UpdateTimer();

  HWND FWindowHandle = nullptr;
  uint32_t FInterval = 1000;
  bool FEnabled = true;
};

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
