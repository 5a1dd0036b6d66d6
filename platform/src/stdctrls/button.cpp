// TButton: a push button that paints the raised 3-D face, shows pressed
// while held by the mouse or Space, and takes Enter and Escape as a dialog's
// default and cancel button.
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

// Built once, on the first call, and then shared. It lists every published property of the button
// with its default value or its stored-check, and every event.
const TClassInfo& TButton::StaticClass() {
  using T = TButton;
  static const TClassInfo info =
      TClassBuilder<T>("TButton")
          .Creatable()
          .Prop("Cancel", &T::Cancel, &T::SetCancel, ::Default{false})
          .Prop("Caption", &T::Caption, &T::SetCaption)
          .Prop("Default", &T::Default, &T::SetDefault, ::Default{false})
          .Prop("DragCursor", &T::DragCursor, &T::SetDragCursor, ::Default{crDrag})
          .Prop("DragMode", &T::DragMode, &T::SetDragMode, ::Default{dmManual})
          .Prop("Enabled", &T::Enabled, &T::SetEnabled, ::Default{true})
          .Prop("Font", &T::Font, &T::SetFont, StoredBy{&T::IsFontStored})
          .Prop("ModalResult", &T::ModalResult, &T::SetModalResult, ::Default{mrNone})
          .Prop("ParentFont", &T::ParentFont, &T::SetParentFont, ::Default{true})
          .Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, ::Default{true})
          .Prop("ShowHint", &T::ShowHint, &T::SetShowHint, StoredBy{&T::IsShowHintStored})
          .Prop("TabOrder", &T::TabOrder, &T::SetTabOrder, TypeIs{TabOrderTypeInfo()},
                ::Default{-1})
          .Prop("TabStop", &T::TabStop, &T::SetTabStop, ::Default{true})
          .Prop("Visible", &T::Visible, &T::SetVisible, ::Default{true})
          .Prop("OnClick", &T::GetOnClick, &T::SetOnClick)
          .Prop("OnDragDrop", &T::GetOnDragDrop, &T::SetOnDragDrop)
          .Prop("OnDragOver", &T::GetOnDragOver, &T::SetOnDragOver)
          .Prop("OnEndDrag", &T::GetOnEndDrag, &T::SetOnEndDrag)
          .Prop("OnEnter", &T::GetOnEnter, &T::SetOnEnter)
          .Prop("OnExit", &T::GetOnExit, &T::SetOnExit)
          .Prop("OnKeyDown", &T::GetOnKeyDown, &T::SetOnKeyDown)
          .Prop("OnKeyPress", &T::GetOnKeyPress, &T::SetOnKeyPress)
          .Prop("OnKeyUp", &T::GetOnKeyUp, &T::SetOnKeyUp)
          .Prop("OnMouseDown", &T::GetOnMouseDown, &T::SetOnMouseDown)
          .Prop("OnMouseMove", &T::GetOnMouseMove, &T::SetOnMouseMove)
          .Prop("OnMouseUp", &T::GetOnMouseUp, &T::SetOnMouseUp);
  return info;
}

// csOpaque holds because PaintWindow fills the whole client rectangle. The button starts 75 by 25
// pixels and is a tab stop.
TButton::TButton(TComponent* owner) : TWinControl(owner), FCanvas(new TCanvas) {
  // A second press in quick succession is a press again, not a double click.
  FControlStyle.Exclude(csDoubleClicks);
  FControlStyle.Include(csOpaque);
  FWidth = 75;
  FHeight = 25;
  FTabStop = true;
}

// The button owns FCanvas, which only borrows a DC while painting.
TButton::~TButton() { delete FCanvas; }

// Nothing more happens when SetField reports that the value did not change.
void TButton::SetDefault(bool v) {
  if (!SetField(FDefault, v)) return;
  // The default button is active unless another button has the focus.
  TWinControl* focused = FindControl(GetFocus());
  // If a button has the focus, only that button is active; otherwise the Default flag decides. For
  // example, with an edit focused, SetDefault(true) makes this button active.
  SetButtonStyle(dynamic_cast<TButton*>(focused) ? focused == this : v);
}

// FActive drives the black outline in PaintWindow, the dialog code and which button takes Enter in
// CMDialogKey.
void TButton::SetButtonStyle(bool active) {
  if (!SetField(FActive, active)) return;
  Invalidate();
}

void TButton::SetDown(bool v) {
  if (!SetField(FDown, v)) return;
  Invalidate();
}

// The parent form's ModalResult is set before the base class's Click runs.
void TButton::Click() {
  if (FModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // The face is painted whole: no background erase underneath it.
  params.WindowClass.hbrBackground = nullptr;
}

// The left button moves the focus here first, if the button can take it, so CM_FOCUSCHANGED marks
// it active. The face then shows pressed.
void TButton::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) {
    if (FHandle && CanFocus() && GetFocus() != FHandle) ::SetFocus(FHandle);
    FMouseHeld = true;
    SetDown(true);
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  // Held by the mouse, the face shows pressed only while the mouse is on it.
  if (FMouseHeld) SetDown(FSpaceHeld || PtInRect(ClientRect(), TPoint{x, y}));
  TWinControl::MouseMove(shift, x, y);
}

// Letting go leaves the face pressed only while Space is still held.
void TButton::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft) {
    FMouseHeld = false;
    SetDown(FSpaceHeld);
  }
  TWinControl::MouseUp(button, shift, x, y);
}

// Enter clicks the button when it is active, and Escape clicks it when Cancel is set, but only
// with no Alt, Shift or Ctrl and only if the button can take the focus. Result 1 marks the key as
// handled; any other key goes on to the base dispatch.
void TButton::CMDialogKey(TMessage& m) {
  const WPARAM key = m.WParam;
  // Bit 29 of a key message's LParam is the Alt context flag; the Alt key's own state is checked
  // too.
  const bool alt = (m.LParam & (LPARAM{1} << 29)) != 0 || KeyHeld(VK_MENU);
  const bool plain = !alt && !KeyHeld(VK_SHIFT) && !KeyHeld(VK_CONTROL);
  if (((key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel)) && plain && CanFocus()) {
    Click();
    m.Result = 1;
    return;
  }
  TWinControl::Dispatch(m);
}

// LParam carries the control that now has the focus. A focused button makes itself the only active
// one; any other control gives the active look back to the default button.
void TButton::CMFocusChanged(TMessage& m) {
  auto* sender = reinterpret_cast<TWinControl*>(m.LParam);
  SetButtonStyle(dynamic_cast<TButton*>(sender) ? sender == this : FDefault);
  TWinControl::Dispatch(m);
}

void TButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_DIALOGKEY:
      CMDialogKey(m);
      return;
    case CM_FOCUSCHANGED:
      CMFocusChanged(m);
      return;
    // Reporting the background as erased avoids a flash, because PaintWindow paints every pixel.
    case WM_ERASEBKGND:
      m.Result = 1;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED:
    // After the base handling, losing the focus releases Space, and losing mouse capture ends a
    // mouse hold. The face is then recomputed: it stays pressed while Space is held, or while it
    // was pressed and the mouse still holds it.
    case WM_CANCELMODE: {
      TWinControl::Dispatch(m);
      if (m.Msg == WM_KILLFOCUS) FSpaceHeld = false;
      if (m.Msg != WM_SETFOCUS && GetCapture() != FHandle) FMouseHeld = false;
      SetDown(FSpaceHeld || (FDown && FMouseHeld));
      // Repaint even when SetDown changed nothing, since the focus rectangle follows Focused().
      Invalidate();
      return;
    }
    // Caption, font and enabled state all show on the painted face.
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
      TWinControl::Dispatch(m);
      Invalidate();
      return;
    default:
      TWinControl::Dispatch(m);
  }
}

// What the window system's push button does with keys: Space presses the
// button while held and clicks it when let go; the dialog code tells the
// dialog keys whether the button is the default one.
void TButton::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      m.Result = DLGC_BUTTON | (FActive ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      return;
    // Auto-repeat key downs are ignored while Space is already held. Keys other than Space stop
    // here without reaching the base handler.
    case WM_KEYDOWN:
      if (m.WParam == VK_SPACE && !FSpaceHeld) {
        FSpaceHeld = true;
        SetDown(true);
      }
      return;
    case WM_KEYUP:
      // A click needs both halves: a Space release with no press seen here does nothing.
      if (m.WParam == VK_SPACE && FSpaceHeld) {
        FSpaceHeld = false;
        SetDown(false);
        Click();
      }
      return;
    default:
      TWinControl::DefaultHandler(m);
  }
}

// The canvas borrows the DC only for this call; Finally detaches it again even if painting raises.
void TButton::PaintWindow(HDC dc) {
  TCanvas* c = FCanvas;
  c->SetHandle(dc);
  Finally done{[c] { c->SetHandle(nullptr); }};
  TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(r);
  c->Brush()->SetColor(clWindowFrame);
  // The active button has a black outline; a pressed one shows a flat
  // shadow ring inside it.
  if (FActive || FDown) {
    c->FrameRect(r);
    InflateRect(r, -1, -1);
  }
  // Not pressed, the face has two 3-D rings: highlight and frame outside, face and shadow inside.
  if (FDown) {
    c->Brush()->SetColor(clBtnShadow);
    c->FrameRect(r);
    InflateRect(r, -1, -1);
  } else {
    Frame3D(c, r, clBtnHighlight, clWindowFrame, 1);
    Frame3D(c, r, clBtnFace, clBtnShadow, 1);
  }

  // A pressed face moves the caption 1 pixel right and down, so the caption sinks with it.
  TRect text = ClientRect();
  if (FDown) OffsetRect(text, 1, 1);
  c->Font()->Assign(Font());
  c->Brush()->SetStyle(bsClear);
  HDC h = c->Handle();
  SetBkMode(h, TRANSPARENT);
  const std::string caption = Caption();
  // DrawText takes an int count, so a longer caption is cut at INT32_MAX bytes.
  const int count = static_cast<int>(std::min<size_t>(caption.size(), INT32_MAX));
  constexpr UINT kFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (Enabled()) {
    ::DrawText(h, caption.c_str(), count, &text, kFlags);
  } else {
    // A disabled caption is embossed: a highlight copy 1 pixel lower right, then the shadow copy
    // on top.
    TRect shifted = text;
    OffsetRect(shifted, 1, 1);
    SetTextColor(h, ColorToRGB(clBtnHighlight));
    ::DrawText(h, caption.c_str(), count, &shifted, kFlags);
    SetTextColor(h, ColorToRGB(clBtnShadow));
    ::DrawText(h, caption.c_str(), count, &text, kFlags);
  }
  // The focus rectangle sits 4 pixels inside the button's edge, clear of the rings.
  if (Focused()) {
    TRect focus = ClientRect();
    InflateRect(focus, -4, -4);
    DrawFocusRect(h, &focus);
  }
}
