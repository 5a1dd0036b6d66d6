// ExtCtrls: the extra controls unit. It draws the 3D frame of bevels and
// panels on a canvas, and holds the timer component.
#pragma once

#include "vcl/Classes.h"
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

VCL_END_API
