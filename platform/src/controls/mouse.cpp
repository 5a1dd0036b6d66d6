// The mouse path of the controls, in the order a drag travels it.
//
// A drag on a non-windowed control C (a TGraphicControl, say) inside a
// windowed parent P:
//
// 1. The press. The window system finds P's window under the mouse and posts
//    it WM_LBUTTONDOWN in P's client coordinates. TWinControl::StdWndProc
//    hands it to P's WndProc, and TWinControl::WndProc sees a mouse message:
//    IsControlMouseMsg asks ControlAtPos for the topmost shown, enabled child
//    whose bounds hold the point and that answers CM_HITTEST, finds C, and
//    passes the message on to C in C's coordinates.
// 2. TControl::WndProc on C: WM_MOUSEMOVE makes C the mouse control
//    (CM_MOUSELEAVE to the old one, CM_MOUSEENTER to C). At design time the
//    top of C's parent chain sees the message first (IsDesignMsg: a form
//    asks its designer) and may keep it; at run time
//    a double click becomes a press for a control without csDoubleClicks, and
//    the left button's state is noted (csLButtonDown). Then Dispatch.
// 3. WMButtonDown: C has csCaptureMouse, so SetMouseCapture(true), and
//    SetCaptureControl captures P's window on C's behalf (CaptureControl = C).
//    A left press on a csClickEvents control marks csClicked (a double click
//    calls DblClick instead). MouseDown fires OnMouseDown.
// 4. The moves. The window system sends every mouse message to the capture
//    holder, P's window, wherever the mouse is. IsControlMouseMsg sees that P
//    holds the capture and hands each message to CaptureControl, even outside
//    C's bounds: WMMouseMove, MouseMove, OnMouseMove with ssLeft held.
// 5. The release. WM_LBUTTONUP reaches C the same way. WMButtonUp decides the
//    click (csClicked and the point inside C) before it lets the capture go,
//    since losing the capture cancels a click: with no button left held,
//    SetMouseCapture(false) releases P's window, and P gets WM_CAPTURECHANGED
//    (WMCaptureChanged clears C's press state and CaptureControl). Then Click
//    (OnClick) and MouseUp (OnMouseUp).
// A windowed control captures with its own window, and the messages reach it
// directly at step 2. A mode cancelled in between (WM_CANCELMODE) or the
// capture taken by another window ends the drag without a click.
#include "mouse.h"

namespace {

// A non-windowed control holding the capture through its parent's window.
TControl* CaptureControl = nullptr;
// The control the last WM_MOUSEMOVE reached.
TControl* MouseControl = nullptr;

// Tells the controls when the mouse moves from one to another. A control
// that goes away while it is the mouse control clears the pointer first.
void SetMouseControl(TControl* control) {
  if (MouseControl == control) return;
  TControl* old = MouseControl;
  MouseControl = control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  if (control && MouseControl == control)
    control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(control));
}

bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

constexpr WPARAM kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

// A point of a window's client area packed as a point of a child control:
// the low words of the offset from the control's top-left corner, as the
// system packs points. The offset is taken wide, so that a control however
// far away gets the low words that 32-bit arithmetic would give, without
// overflowing.
LPARAM LocalPoint(int32_t x, int32_t y, const TControl* control) {
  return MAKELPARAM(static_cast<WORD>(int64_t{x} - control->Left()),
                    static_cast<WORD>(int64_t{y} - control->Top()));
}

}  // namespace

// 1. A mouse message of a window goes to its child control under the mouse,
// or to the one holding the capture through it.

void TWinControl::WndProc(TMessage& message) {
  if (IsMouseMessage(message.Msg) && IsControlMouseMsg(message)) {
    // The child's handling may have destroyed this window.
    if (message.Result == 0 && HandleAllocated())
      DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
    return;
  }
  TControl::WndProc(message);
}

bool TWinControl::IsControlMouseMsg(TMessage& m) {
  TControl* control = nullptr;
  if (FHandle && GetCapture() == FHandle) {
    if (CaptureControl && CaptureControl->Parent() == this) control = CaptureControl;
  } else {
    control = ControlAtPos(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, false);
  }
  if (!control) return false;
  m.Result = control->Perform(m.Msg, m.WParam,
                              LocalPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam), control));
  return true;
}

TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allowDisabled) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    const bool shown = c->Visible() || (c->ComponentState().Contains(csDesigning) &&
                                        !c->ControlStyle().Contains(csNoDesignVisible));
    if (!shown || !(c->Enabled() || allowDisabled)) continue;
    const TRect r = c->BoundsRect();
    if (!PtInRect(r, pos)) continue;
    if (c->Perform(CM_HITTEST, 0, LocalPoint(pos.X, pos.Y, c)) != 0) return c;
  }
  return nullptr;
}

void TControl::CMHitTest(TMessage& m) { m.Result = HTCLIENT; }

// 2. A control's own handling of every message.

// At design time the form's designer sees every message first and may keep
// it. At run time the mouse messages mark the left button's state, and a
// control without csDoubleClicks takes a double click as a plain press.
void TControl::WndProc(TMessage& message) {
  if (message.Msg == WM_MOUSEMOVE) SetMouseControl(this);
  if (FComponentState.Contains(csDesigning)) {
    TControl* top = this;
    while (top->FParent) top = top->FParent;
    if (top->IsDesignMsg(this, message)) return;
  } else if (IsMouseMessage(message.Msg)) {
    if (!FControlStyle.Contains(csDoubleClicks)) {
      switch (message.Msg) {
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
          message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
          break;
        default:
          break;
      }
    }
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK)
      FControlState.Include(csLButtonDown);
    else if (message.Msg == WM_LBUTTONUP)
      FControlState.Exclude(csLButtonDown);
  }
  Dispatch(message);
}

// 3. to 5. Press, moves and release.

// A press captures the mouse for a csCaptureMouse control; a left press
// starts a click (a double click fires DblClick instead).
void TControl::WMButtonDown(TMessage& m, TMouseButton button, bool dbl) {
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  TShiftState shift = KeysToShiftState(m.WParam);
  if (button == mbLeft && FControlStyle.Contains(csClickEvents)) {
    if (dbl)
      DblClick();
    else
      FControlState.Include(csClicked);
  }
  if (dbl) shift.Include(ssDouble);
  MouseDown(button, shift, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::WMMouseMove(TMessage& m) {
  MouseMove(KeysToShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

// The capture ends with the release of the last button held. The click is
// decided before the capture goes, since losing the capture cancels it.
void TControl::WMButtonUp(TMessage& m, TMouseButton button) {
  int32_t x = GET_X_LPARAM(m.LParam);
  int32_t y = GET_Y_LPARAM(m.LParam);
  bool click = false;
  if (button == mbLeft && FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    click = PtInRect(ClientRect(), TPoint{x, y});
  }
  if (FControlStyle.Contains(csCaptureMouse) && !(m.WParam & kButtons)) SetMouseCapture(false);
  if (click) Click();
  MouseUp(button, KeysToShiftState(m.WParam), x, y);
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool v) {
  if (MouseCapture() != v) SetCaptureControl(v ? this : nullptr);
}

// The window that is told first, so that it still knows which of its
// non-windowed children held the capture when WM_CAPTURECHANGED arrives.
void SetCaptureControl(TControl* control) {
  TControl* graphic = nullptr;
  HWND wnd = nullptr;
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    wnd = w->Handle();
  } else if (control && control->Parent()) {
    graphic = control;
    wnd = control->Parent()->Handle();
  }
  if (wnd)
    SetCapture(wnd);
  else
    ReleaseCapture();
  CaptureControl = graphic;
}

TControl* GetCaptureControl() {
  TControl* result = FindControl(GetCapture());
  if (result && CaptureControl && CaptureControl->Parent() == result) result = CaptureControl;
  return result;
}

// The window lost the capture to another window or to none: a press in
// progress on it, or on the child control that held the capture through
// it, no longer ends in a click.
void TControl::WMCaptureChanged(TMessage& m) {
  auto* self = dynamic_cast<TWinControl*>(this);
  if (self && reinterpret_cast<HWND>(m.LParam) == self->WindowHandle()) return;
  FControlState.Exclude(csLButtonDown);
  FControlState.Exclude(csClicked);
  if (CaptureControl && CaptureControl->Parent() == this) {
    CaptureControl->FControlState.Exclude(csLButtonDown);
    CaptureControl->FControlState.Exclude(csClicked);
    CaptureControl = nullptr;
  }
}

// A mode is cancelled (a dialog comes up, say): a control holding the
// capture lets it go and, in the middle of a left press, gets the release
// at (-1, -1), outside itself, so that no click follows.
void TControl::WMCancelMode(TMessage&) {
  const bool down = FControlState.Contains(csLButtonDown);
  if (MouseCapture()) {
    SetMouseCapture(false);
    if (down) Perform(WM_LBUTTONUP, 0, MAKELPARAM(0xFFFF, 0xFFFF));
  } else {
    FControlState.Exclude(csLButtonDown);
  }
}

// The events and the state as others see it.

void TControl::Click() { OnClick(this); }
void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  OnMouseMove(this, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  OnMouseUp(this, button, shift, x, y);
}

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  return s;
}

TControl* GetMouseControl() { return MouseControl; }

void ForgetMouseControl(TControl* control) {
  if (MouseControl == control) MouseControl = nullptr;
  if (CaptureControl == control) {
    CaptureControl = nullptr;
    TWinControl* parent = control->Parent();
    if (parent && parent->HandleAllocated() && GetCapture() == parent->WindowHandle())
      ReleaseCapture();
  }
}
