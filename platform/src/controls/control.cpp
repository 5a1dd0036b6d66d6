// TControl: bounds in the parent, the looks a control shares with its parent
// (colour, font, hints), visibility, painting through the parent's window and
// the messages every control answers. Its mouse handling is in mouse.cpp.
#include <algorithm>

#include "mouse.h"
#include "vcl/Controls.h"
#include "zorder.h"

// The class info is built once, on the first call, as a function-local static. It lists the
// published properties with their getters and setters, and gives Cursor a default of crDefault.
const TClassInfo& TControl::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TControl>("TControl")
          .Prop("Left", &TControl::Left, &TControl::SetLeft)
          .Prop("Top", &TControl::Top, &TControl::SetTop)
          .Prop("Width", &TControl::Width, &TControl::SetWidth)
          .Prop("Height", &TControl::Height, &TControl::SetHeight)
          .Prop("Cursor", &TControl::Cursor, &TControl::SetCursor, Default{crDefault})
          .Prop("Hint", &TControl::Hint, &TControl::SetHint);
  return info;
}

// The control owns FFont and deletes it in the destructor. Any change to the font goes through
// FontChanged, which stops the control from inheriting its parent's font.
TControl::TControl(TComponent* owner) : TComponent(owner), FFont(new TFont) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FFont->OnChange = [this](TObject* sender) { FontChanged(sender); };
}

TControl::~TControl() {
  // Detaching from the parent comes after forgetting the mouse control and before deleting the
  // font. The qualified call runs TControl's own SetParent, not an override, during destruction.
  ForgetMouseControl(this);
  TControl::SetParent(nullptr);
  delete FFont;
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Unchanged bounds return early, so there is no repaint and no realignment.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // The old rectangle is invalidated before the fields change, with the opaque flag forced false,
  // so the parent erases the area the control is leaving.
  InvalidateControl(FVisible, false);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Invalidate();
  RequestAlign();
}

void TControl::SetBoundsRect(const TRect& r) {
  // The extent is computed in 64 bits and clamped. For example, Left INT32_MIN and Right INT32_MAX
  // give 4294967295, which becomes INT32_MAX instead of wrapping to a negative width.
  auto extent = [](int32_t from, int32_t to) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{to} - from, INT32_MIN, INT32_MAX));
  };
  SetBounds(r.Left, r.Top, extent(r.Left, r.Right), extent(r.Top, r.Bottom));
}

// Unlike SetBoundsRect, this writes the fields directly, with no invalidation and no RequestAlign,
// so it suits callers that are already aligning.
void TControl::UpdateBoundsRect(const TRect& r) {
  FLeft = r.Left;
  FTop = r.Top;
  FWidth = Saturate32(int64_t{r.Right} - r.Left);
  FHeight = Saturate32(int64_t{r.Bottom} - r.Top);
}

TRect TControl::GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(int32_t v) {
  // Keeps the current gap between Width and ClientWidth. For example, Width 100, ClientWidth 96
  // and v 50 give a Width of 54.
  SetWidth(Saturate32(int64_t{FWidth} - ClientWidth() + v));
}
void TControl::SetClientHeight(int32_t v) {
  SetHeight(Saturate32(int64_t{FHeight} - ClientHeight() + v));
}

TPoint TControl::ClientOrigin() const {
  // A windowed control with a handle asks the system where its client area is. Any other control
  // adds its Left and Top to its parent's origin, recursing up the chain. A control with no parent
  // returns its own Left and Top.
  if (auto* w = dynamic_cast<const TWinControl*>(this); w && w->HandleAllocated()) {
    TPoint p{0, 0};
    ::ClientToScreen(w->WindowHandle(), &p);
    return p;
  }
  if (!FParent) return TPoint{FLeft, FTop};
  const TPoint p = FParent->ClientOrigin();
  return TPoint{Saturate32(int64_t{p.X} + FLeft), Saturate32(int64_t{p.Y} + FTop)};
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
  const TPoint o = ClientOrigin();
  return TPoint{Saturate32(int64_t{p.X} + o.X), Saturate32(int64_t{p.Y} + o.Y)};
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
  const TPoint o = ClientOrigin();
  return TPoint{Saturate32(int64_t{p.X} - o.X), Saturate32(int64_t{p.Y} - o.Y)};
}

void TControl::SetParent(TWinControl* parent) {
  if (FParent == parent) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // Walks up from the new parent to reject any chain that would lead back to this control and form
  // a cycle.
  for (TControl* p = parent; p; p = p->FParent)
    if (p == this)
      throw EInvalidOperation("A control cannot be placed inside one of its own children");
  // The control is removed from the old parent before it is inserted in the new one.
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

void TControl::SetVisible(bool v) {
  if (!SetField(FVisible, v)) return;
  // WParam carries the new visibility as 1 or 0. The realignment after it lets the parent lay out
  // the space that was gained or freed.
  Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
  RequestAlign();
}

void TControl::SetEnabled(bool v) {
  if (!SetField(FEnabled, v)) return;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetAlign(TAlign v) {
  const TAlign old = FAlign;
  if (!SetField(FAlign, v)) return;
  // Keep a control that leaves the client alignment at a usable size.
  if (!FComponentState.Contains(csLoading) && old == alClient && v == alNone) return;
  RequestAlign();
}

void TControl::SetColor(TColor v) {
  if (!SetField(FColor, v)) return;
  // An explicit colour stops the control from inheriting its parent's colour.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

// Stores v and, once the control has a parent and is not being read, takes
// the property from the parent again through the message that does it.
void TControl::SetParentProperty(bool& field, bool v, UINT takeFromParent) {
  if (!SetField(field, v)) return;
  // While the control is being read, the inherited value is not fetched, so the stored flag is
  // kept as read.
  if (FParent && !FComponentState.Contains(csReading)) Perform(takeFromParent, 0, 0);
}

void TControl::SetParentColor(bool v) { SetParentProperty(FParentColor, v, CM_PARENTCOLORCHANGED); }

void TControl::SetParentFont(bool v) { SetParentProperty(FParentFont, v, CM_PARENTFONTCHANGED); }

void TControl::SetShowHint(bool v) {
  if (!SetField(FShowHint, v)) return;
  // An explicit ShowHint stops the control from inheriting its parent's setting.
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool v) {
  SetParentProperty(FParentShowHint, v, CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor v) {
  if (!SetField(FCursor, v)) return;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetText(const std::string& v) {
  if (!SetField(FText, v)) return;
  // A windowed control with a handle also pushes the text to its window before CM_TEXTCHANGED is
  // sent.
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowText(w->WindowHandle(), v.c_str());
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetName(const std::string& name) {
  // A control whose caption shows its name keeps showing it.
  bool followName = FControlStyle.Contains(csSetCaption) && !FComponentState.Contains(csLoading) &&
                    Name() == GetText() &&
                    (!Owner() || !dynamic_cast<TControl*>(Owner()) ||
                     !Owner()->ComponentState().Contains(csLoading));
  TComponent::SetName(name);
  if (followName) SetText(name);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  // At design time a hidden control is still repainted, unless its style has csNoDesignVisible.
  bool shown = isVisible || (FComponentState.Contains(csDesigning) &&
                             !FControlStyle.Contains(csNoDesignVisible));
  if (shown && FParent && FParent->HandleAllocated()) {
    TRect r = BoundsRect();
    // The parent erases the background unless the caller or the parent says the area is opaque.
    // With no parent handle, nothing is invalidated.
    InvalidateRect(FParent->WindowHandle(), &r,
                   !(isOpaque || FParent->ControlStyle().Contains(csOpaque)));
  }
}

void TControl::Repaint() {
  Invalidate();
  // Invalidates the control, then asks the parent to update at once instead of waiting for a later
  // paint.
  if (FParent) FParent->Update();
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TControl::SetZOrder(bool topMost) {
  if (!FParent) return;
  // The control is invalidated only when MoveToEdge returns true.
  if (MoveToEdge(FParent->FControls, this, topMost)) Invalidate();
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, 0); }

void TControl::FontChanged(TObject*) {
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message is handled synchronously by WndProc. Its Result starts at 0 and is returned as
  // WndProc leaves it.
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

bool TControl::IsDesignMsg(TControl*, TMessage&) { return false; }

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* value) {
  // A component that is not a TWinControl is ignored, and the parent stays as it was.
  if (auto* w = dynamic_cast<TWinControl*>(value)) SetParent(w);
}

void TControl::CMVisibleChanged(TMessage&) {
  // isVisible is passed as true, so both showing and hiding invalidate the area. When hiding,
  // opaque is false, so the parent erases where the control was.
  InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage& m) {
  if (!FParentColor) return;
  // A nonzero WParam means LParam holds the colour to use; otherwise the parent's colour is used.
  // SetColor clears FParentColor, so it is set again afterwards.
  SetColor(m.WParam ? static_cast<TColor>(m.LParam) : FParent->FColor);
  FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& m) {
  if (!FParentFont) return;
  // A nonzero WParam means LParam points to a TFont. Assign fires OnChange, which reaches
  // FontChanged and clears FParentFont, hence the reset on the next line.
  FFont->Assign(m.WParam ? reinterpret_cast<TFont*>(m.LParam) : FParent->FFont);
  FParentFont = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint) return;
  // SetShowHint clears FParentShowHint, so the flag is restored after the parent's value is
  // copied.
  SetShowHint(FParent->FShowHint);
  FParentShowHint = true;
}

void TControl::Dispatch(TMessage& m) {
  // For the double-click messages, WMButtonDown is told whether csDoubleClicks is set. Messages
  // not listed here go to TComponent::Dispatch.
  switch (m.Msg) {
    case WM_MOUSEMOVE:
      WMMouseMove(m);
      break;
    case WM_LBUTTONDOWN:
      WMButtonDown(m, mbLeft, false);
      break;
    case WM_LBUTTONDBLCLK:
      WMButtonDown(m, mbLeft, FControlStyle.Contains(csDoubleClicks));
      break;
    case WM_RBUTTONDOWN:
      WMButtonDown(m, mbRight, false);
      break;
    case WM_RBUTTONDBLCLK:
      WMButtonDown(m, mbRight, FControlStyle.Contains(csDoubleClicks));
      break;
    case WM_MBUTTONDOWN:
      WMButtonDown(m, mbMiddle, false);
      break;
    case WM_MBUTTONDBLCLK:
      WMButtonDown(m, mbMiddle, FControlStyle.Contains(csDoubleClicks));
      break;
    case WM_LBUTTONUP:
      WMButtonUp(m, mbLeft);
      break;
    case WM_RBUTTONUP:
      WMButtonUp(m, mbRight);
      break;
    case WM_MBUTTONUP:
      WMButtonUp(m, mbMiddle);
      break;
    case WM_CANCELMODE:
      WMCancelMode(m);
      break;
    case WM_CAPTURECHANGED:
      WMCaptureChanged(m);
      break;
    case CM_VISIBLECHANGED:
      CMVisibleChanged(m);
      break;
    case CM_ENABLEDCHANGED:
      CMEnabledChanged(m);
      break;
    case CM_COLORCHANGED:
      CMColorChanged(m);
      break;
    case CM_FONTCHANGED:
      CMFontChanged(m);
      break;
    case CM_PARENTCOLORCHANGED:
      CMParentColorChanged(m);
      break;
    case CM_PARENTFONTCHANGED:
      CMParentFontChanged(m);
      break;
    case CM_PARENTSHOWHINTCHANGED:
      CMParentShowHintChanged(m);
      break;
    case CM_HITTEST:
      CMHitTest(m);
      break;
    default:
      TComponent::Dispatch(m);
  }
}
