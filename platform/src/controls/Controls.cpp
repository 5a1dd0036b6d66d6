/*
 * Implements the control classes: a TControl has no window and gets its messages through Perform,
 * which runs the virtual WndProc and then Dispatch, while a TWinControl owns a window that it
 * creates only when first needed, its parent's first, and that StdWndProc ties back to it through
 * GWL_USERDATA. A parent keeps its non-windowed children in FControls, its windowed ones in
 * FWinControls and the tab order in FTabList, and it passes mouse messages over a non-windowed
 * child on to that child. Two file-level pointers are shared by all controls: CaptureControl, the
 * non-windowed control holding the capture through its parent's window, and MouseControl, the
 * control the mouse is over; a control clears both when destroyed. Alignment runs in the parent
 * through AlignControl, which keeps the SetBounds calls it makes from starting it again. Setters
 * send CM_ messages, and parents pass those on to the children that follow their values.
 */
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/Forms.h"

// Read only in CMCtl3DChanged: when false, a Ctl3D change no longer recreates the window of a
// csFramed control.
bool NewStyleControls = true;

namespace {

// One cursor value with its identifier text; the table is searched both ways.
struct CursorName {
  int32_t Value;
  const char* Name;
};

// Both look-ups stop at the first matching entry, so the order decides which entry wins if two
// ever match.
const CursorName kCursorNames[] = {
    {crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},
    {crCross, "crCross"},       {crIBeam, "crIBeam"},       {crSize, "crSize"},
    {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},     {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},         {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},     {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},             {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
};

// A non-windowed control holding the capture through its parent's window.
TControl* CaptureControl = nullptr;
// The control the last WM_MOUSEMOVE reached.
TControl* MouseControl = nullptr;

// Tells the controls when the mouse moves from one to another. A control
// that goes away while it is the mouse control clears the pointer first.
void SetMouseControl(TControl* control) {
  // Without this check every mouse move inside the same control would send it a leave and an
  // enter.
  if (MouseControl == control) return;
  TControl* old = MouseControl;
  // The pointer moves before either message, so the leave handler already sees the new control;
  // the enter goes out only if no handler has changed the pointer since.
  MouseControl = control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  if (control && MouseControl == control)
    control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(control));
}

// Both ends of the range are mouse messages.
bool IsMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST; }

// The three button bits of a mouse message's WParam; shift and control bits are left out, so
// WMButtonUp can tell whether any button is still held.
constexpr WPARAM kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

}  // namespace

// A linear search; with no match ident is left as it was and false is returned, so TWriter writes
// the cursor as a number.
bool CursorToIdent(int32_t cursor, std::string& ident) {
  for (const CursorName& c : kCursorNames)
    if (c.Value == cursor) {
      ident = c.Name;
      return true;
    }
  return false;
}

// SameText ignores case, so "CRARROW" gives crArrow.
bool IdentToCursor(const std::string& ident, int32_t& cursor) {
  for (const CursorName& c : kCursorNames)
    if (SameText(ident, c.Name)) {
      cursor = c.Value;
      return true;
    }
  return false;
}

// A signed 16-bit integer type with both converters, so forms store a cursor by name when the
// table has one.
PTypeInfo TTypeOf<TCursor>::Info() {
  static const PTypeInfo info =
      MakeIntTypeInfo("TCursor", otSWord, -32768, 32767, CursorToIdent, IdentToCursor);
  return info;
}

// -1 is allowed because TabIndex gives -1 to a control with no parent or not in the tab list.
PTypeInfo TabOrderTypeInfo() {
  static const PTypeInfo info = MakeIntTypeInfo("TTabOrder", otSWord, -1, 32767);
  return info;
}

// Built once on the first call, as an enumeration with only its two names.
PTypeInfo BorderStyleTypeInfo() {
  static const PTypeInfo info = [] {
    PTypeInfo full = TTypeOf<TFormBorderStyle>::Info();
    (void)full;
    return MakeEnumTypeInfo("TBorderStyle", "bsNone, bsSingle");
  }();
  return info;
}

// Each MK_ bit maps to one shift state, e.g. MK_SHIFT|MK_LBUTTON gives {ssShift, ssLeft}; ssDouble
// is added by WMButtonDown.
TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  return s;
}

// The pointer is the one StdWndProc stores at WM_NCCREATE; a null handle or one that no longer
// names a window gives nullptr.
TWinControl* FindControl(HWND wnd) {
  if (!wnd || !IsWindow(wnd)) return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtr(wnd, GWL_USERDATA));
}

// The system gives the capture to windows only, so a non-windowed child holding it is known by
// CaptureControl, taken when its parent is the capturing window.
TControl* GetCaptureControl() {
  TControl* result = FindControl(GetCapture());
  if (result && CaptureControl && CaptureControl->Parent() == result) result = CaptureControl;
  return result;
}

// The window that is told first, so that it still knows which of its
// non-windowed children held the capture when WM_CAPTURECHANGED arrives.
void SetCaptureControl(TControl* control) {
  // A windowed control captures with its own handle, which Handle() creates if needed; a
  // non-windowed one uses its parent's; no control, or one with no parent, releases the capture.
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
  // Cleared to nullptr when a windowed control or none takes the capture.
  CaptureControl = graphic;
}

TControl* GetMouseControl() { return MouseControl; }

// ---------------------------------------------------------------------------
// TControl

const TClassInfo& TControl::StaticClass() {
  // Only Cursor has a default, crDefault, so TWriter leaves it out at that value; the bounds and
  // Hint are written whenever stored.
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

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(new TFont) {
  // By default a control captures the mouse, gets click events and double clicks, and lets its
  // caption follow its name.
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // Changing the font directly goes through FontChanged, which stops the control following its
  // parent's font.
  FFont->OnChange = [this](TObject* sender) { FontChanged(sender); };
}

TControl::~TControl() {
  // Both file-level pointers are cleared so that later mouse handling never reaches a freed
  // control; the capture is released only if the parent's window still holds it.
  if (MouseControl == this) MouseControl = nullptr;
  if (CaptureControl == this) {
    CaptureControl = nullptr;
    if (FParent && FParent->HandleAllocated() && GetCapture() == FParent->WindowHandle())
      ReleaseCapture();
  }
  // Leaves the parent through RemoveControl, which takes it off every child list.
  TControl::SetParent(nullptr);
  delete FFont;
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Unchanged bounds cause no repaint. The old area is invalidated before the fields change and
  // the new one after, so both the uncovered and the covered parts repaint.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  InvalidateControl(FVisible, false);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Invalidate();
  RequestAlign();
}

void TControl::SetBoundsRect(const TRect& r) {
  // The extent is computed in 64 bits and clamped: Left -2000000000 and Right 2000000000 give
  // INT32_MAX, not an overflowed width.
  auto extent = [](int32_t from, int32_t to) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{to} - from, INT32_MIN, INT32_MAX));
  };
  SetBounds(r.Left, r.Top, extent(r.Left, r.Right), extent(r.Top, r.Bottom));
}

// Sets the fields with no invalidation or alignment; UpdateBounds calls it with the bounds the
// window already has.
void TControl::UpdateBoundsRect(const TRect& r) {
  FLeft = r.Left;
  FTop = r.Top;
  FWidth = r.Right - r.Left;
  FHeight = r.Bottom - r.Top;
}

TRect TControl::GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// The non-client part, Width minus ClientWidth, is kept: with Width 100 and ClientWidth 90, a
// client width of 200 gives Width 210.
void TControl::SetClientWidth(int32_t v) { SetWidth(FWidth - ClientWidth() + v); }
void TControl::SetClientHeight(int32_t v) { SetHeight(FHeight - ClientHeight() + v); }

TPoint TControl::ClientOrigin() const {
  // A control with a window asks the system; others add their offsets up the parent chain, so Left
  // 10, Top 20 under a parent whose origin is (100, 50) give (110, 70).
  if (auto* w = dynamic_cast<const TWinControl*>(this); w && w->HandleAllocated()) {
    TPoint p{0, 0};
    ::ClientToScreen(w->WindowHandle(), &p);
    return p;
  }
  if (!FParent) return TPoint{FLeft, FTop};
  TPoint p = FParent->ClientOrigin();
  return TPoint{p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
  TPoint o = ClientOrigin();
  return TPoint{p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
  TPoint o = ClientOrigin();
  return TPoint{p.X - o.X, p.Y - o.Y};
}

void TControl::SetParent(TWinControl* parent) {
  if (FParent == parent) return;
  // Walking up from the new parent finds this control if it is an ancestor of it; either case
  // throws before any list changes.
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  for (TControl* p = parent; p; p = p->FParent)
    if (p == this) throw EInvalidOperation("A control cannot be placed inside one of its own children");
  // The control leaves the old parent before the new one takes it, so it is never in two parents'
  // lists.
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

void TControl::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  // The message is sent before alignment, so a windowed control's showing state is updated before
  // its neighbours move.
  Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
  RequestAlign();
}

void TControl::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetAlign(TAlign v) {
  if (FAlign == v) return;
  TAlign old = FAlign;
  FAlign = v;
  // Keep a control that leaves the client alignment at a usable size.
  if (!FComponentState.Contains(csLoading) && old == alClient && v == alNone) return;
  RequestAlign();
}

void TControl::SetColor(TColor v) {
  if (FColor == v) return;
  FColor = v;
  // An explicit colour stops the control following its parent's; CMParentColorChanged sets the
  // flag back after calling this.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool v) {
  if (FParentColor == v) return;
  FParentColor = v;
  // While the control is being read no parent message goes out, so values still to come from the
  // stream are not overwritten.
  if (FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool v) {
  if (FParentFont == v) return;
  FParentFont = v;
  if (FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetShowHint(bool v) {
  if (FShowHint == v) return;
  FShowHint = v;
  // As with the colour, setting the value directly stops following the parent.
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool v) {
  if (FParentShowHint == v) return;
  FParentShowHint = v;
  if (FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor v) {
  if (FCursor == v) return;
  FCursor = v;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetText(const std::string& v) {
  if (FText == v) return;
  FText = v;
  // Without a window the text lives only in FText, which CreateParams uses as the caption when the
  // window is made.
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowText(w->WindowHandle(), v.c_str());
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetName(const std::string& name) {
  // A control whose caption shows its name keeps showing it.
  bool followName = FControlStyle.Contains(csSetCaption) &&
                    !FComponentState.Contains(csLoading) && Name() == GetText() &&
                    (!Owner() || !dynamic_cast<TControl*>(Owner()) ||
                     !Owner()->ComponentState().Contains(csLoading));
  TComponent::SetName(name);
  if (followName) SetText(name);
}

// An opaque control's area is not erased before it paints.
void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  // At design time a control is shown even when not visible, unless csNoDesignVisible. The
  // rectangle is in the parent's client coordinates, and the background is erased only if neither
  // the control nor its parent is opaque.
  bool shown = isVisible || (FComponentState.Contains(csDesigning) &&
                             !FControlStyle.Contains(csNoDesignVisible));
  if (shown && FParent && FParent->HandleAllocated()) {
    TRect r = BoundsRect();
    InvalidateRect(FParent->WindowHandle(), &r,
                   !(isOpaque || FParent->ControlStyle().Contains(csOpaque)));
  }
}

// A control with no window of its own is repainted by updating its parent's window.
void TControl::Repaint() {
  Invalidate();
  if (FParent) FParent->Update();
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TControl::SetZOrder(bool topMost) {
  if (!FParent) return;
  // The end of FControls is the top: ControlAtPos scans from the back, so the last control there
  // is found first.
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (topMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  Invalidate();
}

void TControl::RequestAlign() {
  // Alignment is the parent's work; a control with no parent is not aligned.
  if (FParent) FParent->AlignControl(this);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, 0); }

void TControl::FontChanged(TObject*) {
  // Called by the font's OnChange, including the change that CMParentFontChanged makes, which sets
  // the flag back afterwards.
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message runs synchronously through the virtual WndProc; Result starts at 0 and is whatever
  // the handlers left.
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool v) {
  // Releasing goes through SetCaptureControl(nullptr), which calls ReleaseCapture.
  if (MouseCapture() != v) SetCaptureControl(v ? this : nullptr);
}

// At design time the form's designer sees every message first and may keep
// it. At run time the mouse messages mark the left button's state, and a
// control without csDoubleClicks takes a double click as a plain press.
void TControl::WndProc(TMessage& message) {
  // Every WM_MOUSEMOVE updates MouseControl, at design time too, before the designer can keep the
  // message.
  if (message.Msg == WM_MOUSEMOVE) SetMouseControl(this);
  if (FComponentState.Contains(csDesigning)) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Designer() && form->Designer()->IsDesignMsg(this, message)) return;
  } else if (IsMouseMessage(message.Msg)) {
    if (!FControlStyle.Contains(csDoubleClicks)) {
      switch (message.Msg) {
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
          // Each button's double click comes two messages after its press in the Windows
          // numbering, so one offset turns WM_RBUTTONDBLCLK into WM_RBUTTONDOWN as it does for the
          // left button.
          message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
          break;
        default:
          break;
      }
    }
    // csLButtonDown records a left press in progress for WMCancelMode.
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK)
      FControlState.Include(csLButtonDown);
    else if (message.Msg == WM_LBUTTONUP)
      FControlState.Exclude(csLButtonDown);
  }
  Dispatch(message);
}

// The parent stands in as the parent component; a value that is not windowed is ignored by
// SetParentComponent.
TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* value) {
  if (auto* w = dynamic_cast<TWinControl*>(value)) SetParent(w);
}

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

void TControl::WMMouseMove(TMessage& m) {
  // GET_X_LPARAM and GET_Y_LPARAM are signed, so positions left of or above the control during a
  // capture come through as negative.
  MouseMove(KeysToShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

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
  // ssDouble goes to MouseDown only for a double click that Dispatch passes as one, which needs
  // csDoubleClicks.
  if (dbl) shift.Include(ssDouble);
  MouseDown(button, shift, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

// The capture ends with the release of the last button held. The click is
// decided before the capture goes, since losing the capture cancels it.
void TControl::WMButtonUp(TMessage& m, TMouseButton button) {
  int32_t x = GET_X_LPARAM(m.LParam);
  int32_t y = GET_Y_LPARAM(m.LParam);
  bool click = false;
  // A click needs a left press that began on this control and a release inside its client area; a
  // release at (-1, -1) fails PtInRect.
  if (button == mbLeft && FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    click = PtInRect(ClientRect(), TPoint{x, y});
  }
  // By WM_LBUTTONUP the left button's bit is already clear in WParam, so the capture is kept only
  // while another button is still held.
  if (FControlStyle.Contains(csCaptureMouse) && !(m.WParam & kButtons)) SetMouseCapture(false);
  if (click) Click();
  MouseUp(button, KeysToShiftState(m.WParam), x, y);
}

// A mode is cancelled (a dialog comes up, say): a control holding the
// capture lets it go and, in the middle of a left press, gets the release
// at (-1, -1), outside itself, so that no click follows.
void TControl::WMCancelMode(TMessage&) {
  // Read before the capture goes, since releasing it can clear the flag through the
  // WM_CAPTURECHANGED handling.
  const bool down = FControlState.Contains(csLButtonDown);
  if (MouseCapture()) {
    SetMouseCapture(false);
    // 0xFFFF in each half reads back through GET_X_LPARAM and GET_Y_LPARAM as -1, outside the
    // client area.
    if (down) Perform(WM_LBUTTONUP, 0, MAKELPARAM(0xFFFF, 0xFFFF));
  } else {
    FControlState.Exclude(csLButtonDown);
  }
}

// The window lost the capture to another window or to none: a press in
// progress on it, or on the child control that held the capture through
// it, no longer ends in a click.
void TControl::WMCaptureChanged(TMessage& m) {
  auto* self = dynamic_cast<TWinControl*>(this);
  // LParam is the window that gets the capture; if that is this control's own window, nothing was
  // lost.
  if (self && reinterpret_cast<HWND>(m.LParam) == self->WindowHandle()) return;
  FControlState.Exclude(csLButtonDown);
  FControlState.Exclude(csClicked);
  if (CaptureControl && CaptureControl->Parent() == this) {
    CaptureControl->FControlState.Exclude(csLButtonDown);
    CaptureControl->FControlState.Exclude(csClicked);
    CaptureControl = nullptr;
  }
}

void TControl::WMWindowPosChanged(TMessage&) {}

void TControl::CMVisibleChanged(TMessage&) {
  // Passed as visible, so the area repaints both when the control appears and when it goes.
  InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage& m) {
  if (!FParentColor) return;
  // A nonzero WParam carries the colour in LParam, otherwise the parent's is taken; the parent is
  // set by then, since InsertControl sends this only after InsertChild. SetColor clears
  // FParentColor, so it is set again after.
  SetColor(m.WParam ? static_cast<TColor>(m.LParam) : FParent->FColor);
  FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& m) {
  if (!FParentFont) return;
  // Assign fires OnChange, which clears FParentFont through FontChanged; the flag is set again
  // after.
  FFont->Assign(m.WParam ? reinterpret_cast<TFont*>(m.LParam) : FParent->FFont);
  FParentFont = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint) return;
  // SetShowHint clears FParentShowHint, so it is set again after.
  SetShowHint(FParent->FShowHint);
  FParentShowHint = true;
}

// A non-windowed control takes every point inside its bounds; ControlAtPos treats a nonzero result
// as a hit.
void TControl::CMHitTest(TMessage& m) { m.Result = HTCLIENT; }

void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEMOVE:
      WMMouseMove(m);
      break;
    case WM_LBUTTONDOWN:
      WMButtonDown(m, mbLeft, false);
      break;
    case WM_LBUTTONDBLCLK:
      // At run time WndProc has already turned a double click into a press when csDoubleClicks is
      // off; at design time it is not turned, so it arrives here and is still handled as a press.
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
      // Messages not listed go to TComponent's dispatch.
      TComponent::Dispatch(m);
  }
}

// ---------------------------------------------------------------------------
// TWinControl

const TClassInfo& TWinControl::StaticClass() {
  // HelpContext 0 is the default, so TWriter leaves it out.
  static const TClassInfo info =
      TClassBuilder<TWinControl>("TWinControl")
          .Prop("HelpContext", &TWinControl::HelpContext, &TWinControl::SetHelpContext,
                Default{0});
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(new TBrush) {
  // The brush follows FColor from here on through CMColorChanged, and WMEraseBkgnd paints with it.
  FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
  Destroying();
  // The window goes first; DestroyHandle takes the children's windows down before this one.
  if (FHandle) DestroyHandle();
  // Free the child controls, last first; each is taken off the list first so
  // that it does not ask this control to re-arrange the rest.
  while (ControlCount() > 0) {
    TControl* c = Controls(ControlCount() - 1);
    RemoveChild(c);
    c->Free();
  }
  delete FBrush;
}

HWND TWinControl::Handle() {
  // Creates the window on demand, its ancestors' first, so it can throw.
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

TControl* TWinControl::Controls(int index) const {
  int n = static_cast<int>(FControls.size());
  if (index < 0 || index >= ControlCount())
    throw EListError(Format("List index out of bounds (%d)", {index}));
  // Non-windowed children come first in the index, then windowed ones: with 2 in FControls and 3
  // in FWinControls, index 3 is FWinControls[1].
  return index < n ? FControls[static_cast<size_t>(index)]
                   : FWinControls[static_cast<size_t>(index - n)];
}

bool TWinControl::ContainsControl(TControl* control) const {
  // True for the control itself too, since the walk starts at control.
  for (TControl* c = control; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

void TWinControl::InsertChild(TControl* c) {
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
    // A new windowed child goes to the end of the tab order, and its index there is cached for
    // TabIndex.
    w->FTabIndex = static_cast<int>(FTabList.size()) - 1;
  } else {
    FControls.push_back(c);
  }
  c->FParent = this;
}

void TWinControl::RemoveChild(TControl* c) {
  // From the back: children mostly leave in the reverse of their arrival.
  auto drop = [c](auto& list) {
    auto it = std::find(list.rbegin(), list.rend(), c);
    // std::next(it).base() is the forward iterator to the element it points at.
    if (it != list.rend()) list.erase(std::next(it).base());
  };
  // All three lists: a windowed control that is being destroyed is no
  // longer known as one by the time it leaves.
  drop(FControls);
  drop(FWinControls);
  drop(FTabList);
  c->FParent = nullptr;
}

void TWinControl::InsertControl(TControl* control) {
  // The list-change message goes out before the insertion with 1, and the control-change message
  // after it; RemoveControl sends them in the other order with 0.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
  InsertChild(control);
  if (!control->ComponentState().Contains(csReading)) {
    // With WParam 0 each message makes the child take the parent's current value if it follows the
    // parent. While the child is being read none of this runs, so values from the stream stay.
    control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    control->Perform(CM_PARENTFONTCHANGED, 0, 0);
    control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
      control->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
      w->UpdateControlState();
    } else if (HandleAllocated()) {
      control->Invalidate();
    }
    AlignControl(control);
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 1);
}

void TWinControl::RemoveControl(TControl* control) {
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 0);
  // The window is destroyed, or the graphic child's area invalidated, while the child still has
  // this parent, which InvalidateControl needs for its coordinates.
  if (auto* w = dynamic_cast<TWinControl*>(control))
    w->DestroyHandle();
  else if (HandleAllocated())
    control->InvalidateControl(control->Visible(), false);
  RemoveChild(control);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
  Realign();
}

void TWinControl::SetParent(TWinControl* parent) {
  if (FParent == parent) return;
  TControl::SetParent(parent);
}

void TWinControl::EnableAlign() {
  // FAlignLevel counts nested disables; a request made while it was above zero runs once, when it
  // comes back to zero.
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::AlignControl(TControl* control) {
  // Nothing is aligned before this control has a window, or while it is being destroyed.
  if (!HandleAllocated() || FComponentState.Contains(csDestroying)) return;
  if (FAlignLevel != 0) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
  // csAlignmentNeeded is cleared before EnableAlign, so the requests the children's SetBounds
  // calls made during this pass do not start another; the guard runs even if AlignControls throws.
  Finally done{[this] {
    FControlState.Exclude(csAlignmentNeeded);
    EnableAlign();
  }};
  TRect r = GetClientRect();
  AlignControls(control, r);
}

// The platform's arrangement: top-aligned controls from the top down, then
// bottom, left and right ones, then the client-aligned ones in what is left.
void TWinControl::AlignControls(TControl* control, TRect& rect) {
  bool any = false;
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Align() != alNone) any = true;
  // With no aligned child nobody is moved.
  if (!any) return;
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(control, rect, a);
}

void TWinControl::DoAlign(TControl* control, TRect& rect, TAlign align) {
  // Hidden controls take no space, except at design time.
  auto takesPart = [align](TControl* c) {
    return c->Align() == align &&
           (c->ComponentState().Contains(csDesigning) || c->Visible());
  };
  auto insertBefore = [align](TControl* c1, TControl* c2) {
    switch (align) {
      case alTop:
        return c1->Top() < c2->Top();
      case alBottom:
        return c1->Top() + c1->Height() > c2->Top() + c2->Height();
      case alLeft:
        return c1->Left() < c2->Left();
      case alRight:
        return c1->Left() + c1->Width() > c2->Left() + c2->Width();
      default:
        return false;
    }
  };
  std::vector<TControl*> list;
  // The control that asked goes in first, so it wins ties: at alTop, a sibling with the same Top
  // goes after it, since insertBefore needs a strictly smaller Top.
  if (control && takesPart(control)) list.push_back(control);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c == control || !takesPart(c)) continue;
    // Each other control goes before the first entry it should precede.
    size_t j = 0;
    while (j < list.size() && !insertBefore(c, list[j])) ++j;
    list.insert(list.begin() + static_cast<long>(j), c);
  }
  for (TControl* c : list) {
    // Top and bottom controls take the remaining width and keep their height, left and right ones
    // the other way round, client ones take both; a negative remaining extent falls back to the
    // control's own. With rect (0, 0, 300, 200) a top control 30 high gets (0, 0, 300, 30) and
    // rect.Top becomes 30.
    int32_t w = rect.Right - rect.Left;
    if (w < 0 || align == alLeft || align == alRight) w = c->Width();
    int32_t h = rect.Bottom - rect.Top;
    if (h < 0 || align == alTop || align == alBottom) h = c->Height();
    int32_t l = rect.Left, t = rect.Top;
    switch (align) {
      case alTop:
        rect.Top += h;
        break;
      case alBottom:
        rect.Bottom -= h;
        t = rect.Bottom;
        break;
      case alLeft:
        rect.Left += w;
        break;
      case alRight:
        rect.Right -= w;
        l = rect.Right;
        break;
      default:
        break;
    }
    c->SetBounds(l, t, w, h);
  }
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // With a window the fields are not set here: SetWindowPos brings WM_WINDOWPOSCHANGED, whose
  // handler reads the bounds back through UpdateBounds.
  if (HandleAllocated()) {
    SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
  }
  RequestAlign();
}

// Before the window exists the client area is the one the window would get
// from the styles it would be created with.
TRect TWinControl::GetClientRect() const {
  TRect r;
  if (FHandle) {
    ::GetClientRect(FHandle, &r);
    return r;
  }
  TCreateParams params;
  // CreateParams is not const, hence the cast; it only fills the local params.
  const_cast<TWinControl*>(this)->CreateParams(params);
  TRect frame = Rect(0, 0, 0, 0);
  AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
  const int64_t vs = (params.Style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int64_t hs = (params.Style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  // Width 200, a frame 4 wide and a vertical scroll bar 17 wide give a client width of 179; a
  // negative result becomes 0.
  const int64_t w = int64_t{FWidth} - frame.Width() - vs;
  const int64_t h = int64_t{FHeight} - frame.Height() - hs;
  return Rect(0, 0, Saturate32(std::max<int64_t>(w, 0)), Saturate32(std::max<int64_t>(h, 0)));
}

void TWinControl::UpdateBounds() {
  TRect r;
  ::GetWindowRect(FHandle, &r);
  HWND parent = ::GetParent(FHandle);
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<TPoint*>(&r), 2);
  UpdateBoundsRect(r);
}

void TWinControl::Invalidate() {
  // The whole client area, erased first unless the control is opaque.
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::InvalidateControl(bool isVisible, bool isOpaque) {
  TControl::InvalidateControl(isVisible, isOpaque);
}

void TWinControl::Repaint() {
  // Update paints the pending area at once.
  Invalidate();
  Update();
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::SetCtl3D(bool v) {
  if (FCtl3D == v) return;
  FCtl3D = v;
  // A value set directly stops following the parent.
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool v) {
  if (FParentCtl3D == v) return;
  FParentCtl3D = v;
  if (FParent && !FComponentState.Contains(csReading)) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

int TWinControl::TabIndex() const {
  if (!FParent) return -1;
  const auto& l = FParent->FTabList;
  // The cached index is used only if the list still holds this control there.
  if (FTabIndex >= 0 && static_cast<size_t>(FTabIndex) < l.size() && l[static_cast<size_t>(FTabIndex)] == this)
    return FTabIndex;
  // The list has changed since this control last looked: number every
  // entry, so that the others' next look-ups are direct again.
  int found = -1;
  for (size_t i = 0; i < l.size(); ++i) {
    l[i]->FTabIndex = static_cast<int>(i);
    if (l[i] == this) found = static_cast<int>(i);
  }
  // -1 when the control is not in its parent's tab list.
  return found;
}

TTabOrder TWinControl::TabOrder() const { return static_cast<TTabOrder>(TabIndex()); }

void TWinControl::SetTabOrder(TTabOrder v) {
  int cur = TabIndex();
  if (cur < 0) return;
  auto& l = FParent->FTabList;
  int count = static_cast<int>(l.size());
  // Out-of-range orders are clamped: with 5 entries, 100 becomes 4 and -1 becomes 0. The other
  // controls' cached indexes go stale and TabIndex renumbers them on their next look-up.
  int target = std::clamp(static_cast<int>(v), 0, count - 1);
  if (target == cur) return;
  l.erase(l.begin() + cur);
  l.insert(l.begin() + target, this);
}

void TWinControl::SetTabStop(bool v) {
  if (FTabStop == v) return;
  FTabStop = v;
  if (FHandle) {
    // The style bit changes on the live window, with no recreation.
    LONG style = GetWindowLong(FHandle, GWL_STYLE);
    SetWindowLong(FHandle, GWL_STYLE,
                  v ? (style | static_cast<LONG>(WS_TABSTOP)) : (style & ~static_cast<LONG>(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

// Windows ------------------------------------------------------------------

void TWinControl::CreateParams(TCreateParams& params) {
  // Reset first, so nothing from an earlier use of params stays. A control is disabled only at run
  // time, so the designer still gets its mouse messages.
  params = TCreateParams{};
  params.Caption = FText;
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    params.Style |= WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!FComponentState.Contains(csDesigning) && !Enabled()) params.Style |= WS_DISABLED;
  if (FTabStop) params.Style |= WS_TABSTOP;
  params.X = FLeft;
  params.Y = FTop;
  params.Width = FWidth;
  params.Height = FHeight;
  // WindowHandle does not create the parent's window; CreateWnd makes sure of it before calling
  // this.
  params.WndParent = FParent ? FParent->WindowHandle() : nullptr;
  params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  params.WindowClass.lpfnWndProc = DefWindowProc;
  // One window class per control class, named after it.
  params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  if (FParent) FParent->HandleNeeded();
  TCreateParams params;
  CreateParams(params);
  if (!params.WndParent && (params.Style & WS_CHILD))
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  // The procedure named in params is kept for DefaultHandler; the class itself is registered with
  // StdWndProc.
  FDefWndProc = params.WindowClass.lpfnWndProc;
  WNDCLASS existing;
  bool registered = GetClassInfo(nullptr, params.WinClassName.c_str(), &existing);
  // An existing class is replaced when it does not use StdWndProc or its style differs from the
  // one asked for.
  if (!registered || existing.lpfnWndProc != StdWndProc ||
      existing.style != params.WindowClass.style) {
    if (registered) UnregisterClass(params.WinClassName.c_str(), nullptr);
    WNDCLASS wc = params.WindowClass;
    wc.lpfnWndProc = StdWndProc;
    wc.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClass(&wc))
      throw EOutOfResources("Cannot register window class " + params.WinClassName);
  }
  CreateWindowHandle(params);
  if (!FHandle) throw EOutOfResources("Error creating window");
  // The bounds are read back from the window the system made, which can differ from those asked
  // for.
  UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  HWND wnd = CreateWindowEx(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                            params.Style, params.X, params.Y, params.Width, params.Height,
                            params.WndParent, nullptr, nullptr, this);
  FHandle = wnd;
}

void TWinControl::DestroyWnd() {
  // The window's text is kept in FText, which the next CreateParams uses as the caption.
  FText = GetText();
  if (FHandle) DestroyWindow(FHandle);
  FHandle = nullptr;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  // The parent's window is made first, inside CreateWnd.
  CreateWnd();
  if (FParent) {
    // Stack the window so that the window order follows the control order:
    // below the window of the next control that has one, else on top.
    HWND after = HWND_TOP;
    auto& list = FParent->FWinControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end())
      for (++it; it != list.end(); ++it)
        if ((*it)->FHandle) {
          after = (*it)->FHandle;
          break;
        }
    SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// A windowed control moves within its parent's windowed children and its
// window to the top or the bottom of its siblings.
void TWinControl::SetZOrder(bool topMost) {
  if (!FParent) return;
  auto& list = FParent->FWinControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  // Only the windowed children's order changes; FControls is left as it is.
  list.erase(it);
  if (topMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  if (FHandle)
    SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // The children's windows go first; the flag makes WMWindowPosChanged skip UpdateBounds while the
  // window is torn down, and the guard clears it even on a throw.
  for (TWinControl* w : FWinControls) w->DestroyHandle();
  FControlState.Include(csDestroyingHandle);
  Finally done{[this] { FControlState.Exclude(csDestroyingHandle); }};
  DestroyWnd();
}

void TWinControl::RecreateWnd() {
  // Nothing happens without a window; with one, the CM_RECREATEWND handling destroys it and shows
  // it again if it was showing.
  if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::UpdateControlState() {
  // Returns if any ancestor is not showing; only a control whose top ancestor is a form updates
  // its showing state.
  TWinControl* top = this;
  while (top->FParent) {
    top = top->FParent;
    if (!top->Showing()) return;
  }
  if (dynamic_cast<TCustomForm*>(top)) UpdateShowing();
}

void TWinControl::UpdateShowing() {
  // A control being read, csReadingState, is not shown yet.
  bool show = (FVisible || (FComponentState.Contains(csDesigning) &&
                            !FControlStyle.Contains(csNoDesignVisible))) &&
              !FControlState.Contains(csReadingState);
  if (show) {
    if (!FHandle) CreateHandle();
    // The children are walked in a copy, since their own updates can change FWinControls.
    std::vector<TWinControl*> children = FWinControls;
    for (TWinControl* w : children) w->UpdateShowing();
  }
  if (FHandle && FShowing != show) {
    FShowing = show;
    try {
      Perform(CM_SHOWINGCHANGED, 0, 0);
    } catch (...) {
      // The flag is put back on a throw, so FShowing still matches the window.
      FShowing = !show;
      throw;
    }
  }
}

void TWinControl::PaintWindow(HDC dc) {
  // The class's own procedure paints into the DC passed in WParam.
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintHandler(TMessage& m) {
  PAINTSTRUCT ps;
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  // A DC in WParam is painted into directly; BeginPaint and EndPaint are used only when none is
  // given, and the guard runs EndPaint even if painting throws.
  if (!dc) dc = BeginPaint(FHandle, &ps);
  Finally done{[&] {
    if (!m.WParam) EndPaint(FHandle, &ps);
  }};
  PaintWindow(dc);
}

// Messages ------------------------------------------------------------------

LRESULT TWinControl::StdWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the control pointer given to CreateWindowEx; from here on FindControl
  // finds the control and FHandle is set while creation is still going on.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    auto* control = static_cast<TWinControl*>(cs->lpCreateParams);
    SetWindowLongPtr(wnd, GWL_USERDATA, reinterpret_cast<intptr_t>(control));
    control->FHandle = wnd;
  }
  TWinControl* control = FindControl(wnd);
  // Messages before WM_NCCREATE, or for a window no control owns, go to the default procedure.
  if (!control) return DefWindowProc(wnd, msg, wParam, lParam);
  TMessage m{msg, wParam, lParam, 0};
  control->MainWndProc(m);
  return m.Result;
}

void TWinControl::MainWndProc(TMessage& message) {
  // An Exception thrown by a handler goes to the application's handler instead of out through the
  // window procedure.
  try {
    WndProc(message);
  } catch (Exception& e) {
    Application->HandleException(e);
  }
}

void TWinControl::WndProc(TMessage& message) {
  // A mouse message taken by a non-windowed child goes no further here; the default procedure
  // still sees it when the child left Result at 0.
  if (IsMouseMessage(message.Msg) && IsControlMouseMsg(message)) {
    // The child's handling may have destroyed this window.
    if (message.Result == 0 && HandleAllocated())
      DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
    return;
  }
  TControl::WndProc(message);
}

TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allowDisabled) const {
  // Back to front, so the topmost child is found first. A child hides a point from those under it
  // only if CM_HITTEST answers nonzero, asked with the point in its own coordinates.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    const bool shown = c->Visible() || (c->ComponentState().Contains(csDesigning) &&
                                        !c->ControlStyle().Contains(csNoDesignVisible));
    if (!shown || !(c->Enabled() || allowDisabled)) continue;
    const TRect r = c->BoundsRect();
    if (!PtInRect(r, pos)) continue;
    const TPoint local{pos.X - r.Left, pos.Y - r.Top};
    if (c->Perform(CM_HITTEST, 0, MAKELPARAM(static_cast<WORD>(local.X),
                                                 static_cast<WORD>(local.Y))) != 0)
      return c;
  }
  return nullptr;
}

bool TWinControl::IsControlMouseMsg(TMessage& m) {
  TControl* control = nullptr;
  // While this window holds the capture only the capturing child gets the messages; otherwise the
  // enabled child under the point gets them.
  if (FHandle && GetCapture() == FHandle) {
    if (CaptureControl && CaptureControl->Parent() == this) control = CaptureControl;
  } else {
    control = ControlAtPos(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}, false);
  }
  if (!control) return false;
  // The point moves into the child's coordinates: (50, 40) in the window, over a child at (30,
  // 20), becomes (20, 20).
  const int32_t x = GET_X_LPARAM(m.LParam) - control->Left();
  const int32_t y = GET_Y_LPARAM(m.LParam) - control->Top();
  m.Result = control->Perform(m.Msg, m.WParam,
                              MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  return true;
}

void TWinControl::DefaultHandler(TMessage& m) {
  // Without a window or a procedure the message is left with its Result unchanged.
  if (FHandle && FDefWndProc)
    m.Result = CallWindowProc(FDefWndProc, FHandle, m.Msg, m.WParam, m.LParam);
}

void TWinControl::WMPaint(TMessage& m) { PaintHandler(m); }

// The background is the control's colour.
void TWinControl::WMEraseBkgnd(TMessage& m) {
  TRect r = GetClientRect();
  // A brush is made from the control's colour for each erase and deleted after; Result 1 tells the
  // system the background is erased.
  HBRUSH b = CreateSolidBrush(ColorToRGB(FBrush->Color()));
  ::FillRect(reinterpret_cast<HDC>(m.WParam), &r, b);
  DeleteObject(b);
  m.Result = 1;
}

void TWinControl::WMSize(TMessage& m) {
  // The bounds are read first, so the realignment works with the new client size.
  UpdateBounds();
  DefaultHandler(m);
  Realign();
}

void TWinControl::WMWindowPosChanged(TMessage& m) {
  // While the handle is being destroyed the bounds are not read back.
  if (!FControlState.Contains(csDestroyingHandle)) UpdateBounds();
  DefaultHandler(m);
}

void TWinControl::WMNCHitTest(TMessage& m) { DefaultHandler(m); }

// Over its own client area the control shows Screen.Cursor, or else the
// cursor of the child control under the mouse, or else its own; at design
// time the arrow. crDefault leaves the choice to the window's default
// handling (the parent first, then the class cursor).
void TWinControl::WMSetCursor(TMessage& m) {
  const auto cursorWnd = reinterpret_cast<HWND>(m.WParam);
  // The low word is read signed, so negative hit-test codes are not taken for positive ones.
  const auto hitTest = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(m.LParam)));
  if (FHandle && cursorWnd == FHandle && hitTest == HTCLIENT) {
    TCursor cursor = Screen ? Screen->Cursor() : crDefault;
    if (cursor == crDefault) {
      TPoint p;
      GetCursorPos(&p);
      if (TControl* c = ControlAtPos(ScreenToClient(p), false))
        cursor = c->ComponentState().Contains(csDesigning) ? crArrow : c->Cursor();
      if (cursor == crDefault)
        cursor = FComponentState.Contains(csDesigning) ? crArrow : FCursor;
    }
    // With no Screen, or the cursor still crDefault, the default handling chooses.
    if (cursor != crDefault && Screen) {
      ::SetCursor(Screen->Cursors(cursor));
      m.Result = 1;
      return;
    }
  }
  DefaultHandler(m);
}

void TWinControl::WMDestroy(TMessage& m) { DefaultHandler(m); }

void TWinControl::WMNCDestroy(TMessage& m) {
  DefaultHandler(m);
  // WM_NCDESTROY is the window's last message, so from here the control has no handle and is not
  // showing.
  FHandle = nullptr;
  FShowing = false;
}

void TWinControl::CMVisibleChanged(TMessage&) {
  // At design time a control is shown whether visible or not, unless csNoDesignVisible, so Visible
  // matters only outside that case.
  if (!FComponentState.Contains(csDesigning) || FControlStyle.Contains(csNoDesignVisible))
    UpdateControlState();
}

void TWinControl::CMShowingChanged(TMessage&) {
  // Only shows or hides the window, with no move, size, order change or activation.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                   (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMEnabledChanged(TMessage&) {
  // The window's enabled state follows Enabled.
  if (FHandle) EnableWindow(FHandle, Enabled());
}

void TWinControl::CMColorChanged(TMessage& m) {
  // Children told with WParam 0 take the new colour if they follow the parent's.
  TControl::CMColorChanged(m);
  FBrush->SetColor(FColor);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
  // A framed control's window is recreated to take the new look; the children are told either way.
  if (NewStyleControls && FControlStyle.Contains(csFramed)) RecreateWnd();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMParentCtl3DChanged(TMessage& m) {
  if (!FParentCtl3D) return;
  // A nonzero WParam carries the value in LParam, otherwise the parent's is taken; SetCtl3D clears
  // the flag, so it is set again after.
  SetCtl3D(m.WParam ? m.LParam != 0 : FParent->FCtl3D);
  FParentCtl3D = true;
}

void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT:
      WMPaint(m);
      break;
    case WM_ERASEBKGND:
      WMEraseBkgnd(m);
      break;
    case WM_SIZE:
      WMSize(m);
      break;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChanged(m);
      break;
    case WM_NCHITTEST:
      WMNCHitTest(m);
      break;
    case WM_SETCURSOR:
      WMSetCursor(m);
      break;
    case WM_DESTROY:
      WMDestroy(m);
      break;
    case WM_NCDESTROY:
      WMNCDestroy(m);
      break;
    case CM_VISIBLECHANGED:
      // The base invalidates the control's area first, then the showing state is updated.
      TControl::Dispatch(m);
      CMVisibleChanged(m);
      break;
    case CM_SHOWINGCHANGED:
      CMShowingChanged(m);
      break;
    case CM_ENABLEDCHANGED:
      CMEnabledChanged(m);
      break;
    case CM_COLORCHANGED:
      CMColorChanged(m);
      break;
    case CM_CTL3DCHANGED:
      CMCtl3DChanged(m);
      break;
    case CM_PARENTCTL3DCHANGED:
      CMParentCtl3DChanged(m);
      break;
    case CM_FONTCHANGED:
      TControl::Dispatch(m);
      for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTFONTCHANGED, 0, 0);
      break;
    case CM_SHOWHINTCHANGED:
      for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
      break;
    case CM_RECREATEWND: {
      // Read before DestroyHandle, since WM_NCDESTROY clears FShowing.
      bool showing = FShowing;
      DestroyHandle();
      if (showing) UpdateControlState();
      break;
    }
    default:
      TControl::Dispatch(m);
  }
}

// ---------------------------------------------------------------------------
// TCustomControl and TGraphicControl

const TClassInfo& TCustomControl::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TCustomControl", &TWinControl::StaticClass());
  return info;
}

// Each control has its own canvas, bound to a DC only while it paints.
TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(new TCanvas) {}

TCustomControl::~TCustomControl() { delete FCanvas; }

void TCustomControl::PaintWindow(HDC dc) {
  // csCustomPaint is set only while Paint runs; the guard detaches the canvas and clears the flag
  // even if Paint throws.
  FControlState.Include(csCustomPaint);
  FCanvas->SetHandle(dc);
  Finally done{[this] {
    FCanvas->SetHandle(nullptr);
    FControlState.Exclude(csCustomPaint);
  }};
  Paint();
}

const TClassInfo& TGraphicControl::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TGraphicControl", &TControl::StaticClass());
  return info;
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(new TCanvas) {}

TGraphicControl::~TGraphicControl() { delete FCanvas; }

void TGraphicControl::Dispatch(TMessage& m) {
  if (m.Msg == WM_PAINT) {
    // The DC comes in WParam; the canvas is detached after Paint, even on a throw.
    FCanvas->SetHandle(reinterpret_cast<HDC>(m.WParam));
    Finally done{[this] { FCanvas->SetHandle(nullptr); }};
    Paint();
    return;
  }
  TControl::Dispatch(m);
}
