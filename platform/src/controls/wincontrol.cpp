// TWinControl: a control with a window of its own. It creates and destroys
// the window, keeps its child controls and their tab order, arranges the
// aligned ones, paints through the window and answers its messages. How it
// passes mouse messages to its non-windowed children is in mouse.cpp.
#include <algorithm>

#include "vcl/Controls.h"
#include "zorder.h"

bool NewStyleControls = true;

PTypeInfo TabOrderTypeInfo() {
  static const PTypeInfo info = MakeIntTypeInfo("TTabOrder", otSWord, -1, 32767);
  return info;
}

void (*ApplicationHandleException)(Exception& e) = nullptr;
TCursor (*GetScreenCursor)() = nullptr;
HCURSOR (*GetCursorHandle)(int index) = nullptr;

TWinControl* FindControl(HWND wnd) {
  if (!wnd || !IsWindow(wnd)) return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtr(wnd, GWL_USERDATA));
}

const TClassInfo& TWinControl::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TWinControl>("TWinControl")
          .Prop("HelpContext", &TWinControl::HelpContext, &TWinControl::SetHelpContext, Default{0});
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(new TBrush) {
  FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
  Destroying();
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
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

namespace {

// Kept out of line so that the lookup itself stays a few instructions.
[[noreturn]] __attribute__((noinline)) void ThrowIndexOutOfBounds(int index) {
  throw EListError(Format("List index out of bounds (%d)", {index}));
}

}  // namespace

TControl* TWinControl::Controls(int index) const {
  const size_t n = FControls.size();
  // The non-windowed controls come first.
  if (index >= 0 && static_cast<size_t>(index) < n) return FControls[static_cast<size_t>(index)];
  if (index < 0 || index >= ControlCount()) ThrowIndexOutOfBounds(index);
  return FWinControls[static_cast<size_t>(index) - n];
}

bool TWinControl::ContainsControl(TControl* control) const {
  for (TControl* c = control; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

void TWinControl::Broadcast(TMessage& message) {
  for (int i = 0; i < ControlCount(); ++i) {
    Controls(i)->WndProc(message);
    if (message.Result != 0) return;
  }
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::InsertChild(TControl* c) {
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    FWinControls.push_back(w);
    if (w->FHandle) FWindowedEnd = FWinControls.size();
    FTabList.push_back(w);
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
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
  InsertChild(control);
  if (!control->ComponentState().Contains(csReading)) {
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
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::AlignControl(TControl* control) {
  if (!HandleAllocated() || FComponentState.Contains(csDestroying)) return;
  if (FAlignLevel != 0) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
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
  if (!any) return;
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(control, rect, a);
}

void TWinControl::DoAlign(TControl* control, TRect& rect, TAlign align) {
  auto takesPart = [align](TControl* c) {
    return c->Align() == align && (c->ComponentState().Contains(csDesigning) || c->Visible());
  };
  auto insertBefore = [align](TControl* c1, TControl* c2) {
    switch (align) {
      case alTop:
        return c1->Top() < c2->Top();
      case alBottom:
        return int64_t{c1->Top()} + c1->Height() > int64_t{c2->Top()} + c2->Height();
      case alLeft:
        return c1->Left() < c2->Left();
      case alRight:
        return int64_t{c1->Left()} + c1->Width() > int64_t{c2->Left()} + c2->Width();
      default:
        return false;
    }
  };
  std::vector<TControl*> list;
  if (control && takesPart(control)) list.push_back(control);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c == control || !takesPart(c)) continue;
    size_t j = 0;
    while (j < list.size() && !insertBefore(c, list[j])) ++j;
    list.insert(list.begin() + static_cast<long>(j), c);
  }
  for (TControl* c : list) {
    int64_t w = int64_t{rect.Right} - rect.Left;
    if (w < 0 || align == alLeft || align == alRight) w = c->Width();
    int64_t h = int64_t{rect.Bottom} - rect.Top;
    if (h < 0 || align == alTop || align == alBottom) h = c->Height();
    int32_t l = rect.Left, t = rect.Top;
    switch (align) {
      case alTop:
        rect.Top = Saturate32(rect.Top + h);
        break;
      case alBottom:
        rect.Bottom = Saturate32(rect.Bottom - h);
        t = rect.Bottom;
        break;
      case alLeft:
        rect.Left = Saturate32(rect.Left + w);
        break;
      case alRight:
        rect.Right = Saturate32(rect.Right - w);
        l = rect.Right;
        break;
      default:
        break;
    }
    c->SetBounds(l, t, Saturate32(w), Saturate32(h));
  }
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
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
  if (FHandle) {
    TRect r;
    ::GetClientRect(FHandle, &r);
    return r;
  }
  return ClientRectWithoutWindow();
}

// Without a window the client area is what the window's styles would leave
// of the control's size.
TRect TWinControl::ClientRectWithoutWindow() const {
  TCreateParams params;
  const_cast<TWinControl*>(this)->CreateParams(params);
  TRect frame = Rect(0, 0, 0, 0);
  AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
  const int64_t vs = (params.Style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int64_t hs = (params.Style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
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
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::InvalidateControl(bool isVisible, bool isOpaque) {
  TControl::InvalidateControl(isVisible, isOpaque);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::SetCtl3D(bool v) {
  if (!SetField(FCtl3D, v)) return;
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool v) {
  SetParentProperty(FParentCtl3D, v, CM_PARENTCTL3DCHANGED);
}

int TWinControl::TabIndex() const {
  if (!FParent) return -1;
  const auto& l = FParent->FTabList;
  if (FTabIndex >= 0 && static_cast<size_t>(FTabIndex) < l.size() &&
      l[static_cast<size_t>(FTabIndex)] == this)
    return FTabIndex;
  // The list has changed since this control last looked: number every
  // entry, so that the others' next look-ups are direct again.
  int found = -1;
  for (size_t i = 0; i < l.size(); ++i) {
    l[i]->FTabIndex = static_cast<int>(i);
    if (l[i] == this) found = static_cast<int>(i);
  }
  return found;
}

TTabOrder TWinControl::TabOrder() const { return static_cast<TTabOrder>(TabIndex()); }

void TWinControl::SetTabOrder(TTabOrder v) {
  int cur = TabIndex();
  if (cur < 0) return;
  auto& l = FParent->FTabList;
  int count = static_cast<int>(l.size());
  int target = std::clamp(static_cast<int>(v), 0, count - 1);
  if (target == cur) return;
  l.erase(l.begin() + cur);
  l.insert(l.begin() + target, this);
}

void TWinControl::SetTabStop(bool v) {
  if (!SetField(FTabStop, v)) return;
  if (FHandle) {
    LONG style = GetWindowLong(FHandle, GWL_STYLE);
    SetWindowLong(
        FHandle, GWL_STYLE,
        v ? (style | static_cast<LONG>(WS_TABSTOP)) : (style & ~static_cast<LONG>(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

// Windows ------------------------------------------------------------------

void TWinControl::CreateParams(TCreateParams& params) {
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
  params.WndParent = FParent ? FParent->WindowHandle() : nullptr;
  params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  params.WindowClass.lpfnWndProc = DefWindowProc;
  params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  if (FParent) FParent->HandleNeeded();
  TCreateParams params;
  CreateParams(params);
  if (!params.WndParent && (params.Style & WS_CHILD))
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  FDefWndProc = params.WindowClass.lpfnWndProc;
  WNDCLASS existing;
  bool registered = GetClassInfo(nullptr, params.WinClassName.c_str(), &existing);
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
  UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  HWND wnd = CreateWindowEx(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                            params.Style, params.X, params.Y, params.Width, params.Height,
                            params.WndParent, nullptr, nullptr, this);
  FHandle = wnd;
}

void TWinControl::DestroyWnd() {
  FText = GetText();
  if (FHandle) DestroyWindow(FHandle);
  FHandle = nullptr;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  if (FParent) FParent->StackNewWindow(this);
}

// Stacks a child's new window so that the window order follows the control
// order: below the window of the next control that has one, else on top.
// Children mostly get their windows in the control order, each one at the
// bound past which no child has a window: then there is nothing to search.
void TWinControl::StackNewWindow(TWinControl* child) {
  auto& list = FWinControls;
  size_t end = std::min(FWindowedEnd, list.size());
  size_t at = end < list.size() && list[end] == child
                  ? end
                  : static_cast<size_t>(std::find(list.begin(), list.end(), child) - list.begin());
  HWND after = HWND_TOP;
  for (size_t i = at + 1; i < end; ++i)
    if (list[i]->FHandle) {
      after = list[i]->FHandle;
      break;
    }
  if (at < list.size()) FWindowedEnd = std::max(end, at + 1);
  SetWindowPos(child->FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A windowed child moved to the place `to`: the others moved by one place at
// most, and the bound past which no child has a window follows them.
void TWinControl::WindowedChildMoved(size_t to) {
  size_t end = std::min(FWindowedEnd + 1, FWinControls.size());
  if (FWinControls[to]->FHandle) end = std::max(end, to + 1);
  FWindowedEnd = end;
}

// A windowed control moves within its parent's windowed children and its
// window to the top or the bottom of its siblings.
void TWinControl::SetZOrder(bool topMost) {
  if (!FParent) return;
  auto& list = FParent->FWinControls;
  if (!MoveToEdge(list, this, topMost)) return;
  FParent->WindowedChildMoved(topMost ? list.size() - 1 : 0);
  if (FHandle)
    SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  for (TWinControl* w : FWinControls) w->DestroyHandle();
  FWindowedEnd = 0;
  FControlState.Include(csDestroyingHandle);
  Finally done{[this] { FControlState.Exclude(csDestroyingHandle); }};
  DestroyWnd();
}

void TWinControl::RecreateWnd() {
  if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::UpdateControlState() {
  TWinControl* top = this;
  while (top->FParent) {
    top = top->FParent;
    if (!top->Showing()) return;
  }
  if (top->ShowsWithoutParent()) UpdateShowing();
}

void TWinControl::UpdateShowing() {
  bool show = (FVisible || (FComponentState.Contains(csDesigning) &&
                            !FControlStyle.Contains(csNoDesignVisible))) &&
              !FControlState.Contains(csReadingState);
  if (show) {
    if (!FHandle) CreateHandle();
    std::vector<TWinControl*> children = FWinControls;
    for (TWinControl* w : children) w->UpdateShowing();
  }
  if (FHandle && FShowing != show) {
    FShowing = show;
    try {
      Perform(CM_SHOWINGCHANGED, 0, 0);
    } catch (...) {
      FShowing = !show;
      throw;
    }
  }
}

void TWinControl::PaintWindow(HDC dc) {
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(m);
}

namespace {

// Paints the non-windowed child controls over the window's own painting, in
// their order (the later on top), each with the DC's origin at its top-left
// corner and clipped to its bounds; those with no pixel in the clip are
// skipped (a strip uncovered along one edge repaints only the controls it
// touches, not all those within its bounding box). The DC of a paint has no
// clip of its own, so the clip is cleared after each.
void PaintControls(HDC dc, const std::vector<TControl*>& controls) {
  if (controls.empty()) return;
  TRect box;
  if (GetClipBox(dc, &box) == NULLREGION) return;
  TPoint org;
  GetViewportOrgEx(dc, &org);
  for (TControl* c : controls) {
    const bool shown = c->Visible() || (c->ComponentState().Contains(csDesigning) &&
                                        !c->ControlStyle().Contains(csNoDesignVisible));
    if (!shown) continue;
    const TRect bounds = c->BoundsRect();
    TRect part;
    if (!IntersectRect(part, bounds, box) || !RectVisible(dc, &bounds)) continue;
    SetViewportOrgEx(dc, Saturate32(int64_t{org.X} + c->Left()),
                     Saturate32(int64_t{org.Y} + c->Top()), nullptr);
    Finally restore{[&] {
      SelectClipRgn(dc, nullptr);
      SetViewportOrgEx(dc, org.X, org.Y, nullptr);
    }};
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
}

}  // namespace

void TWinControl::PaintHandler(TMessage& m) {
  PAINTSTRUCT ps;
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (!dc) dc = BeginPaint(FHandle, &ps);
  Finally done{[&] {
    if (!m.WParam) EndPaint(FHandle, &ps);
  }};
  PaintWindow(dc);
  PaintControls(dc, FControls);
}

// Messages ------------------------------------------------------------------

LRESULT TWinControl::StdWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    auto* control = static_cast<TWinControl*>(cs->lpCreateParams);
    SetWindowLongPtr(wnd, GWL_USERDATA, reinterpret_cast<intptr_t>(control));
    control->FHandle = wnd;
  }
  TWinControl* control = FindControl(wnd);
  if (!control) return DefWindowProc(wnd, msg, wParam, lParam);
  TMessage m{msg, wParam, lParam, 0};
  control->MainWndProc(m);
  return m.Result;
}

void TWinControl::MainWndProc(TMessage& message) {
  try {
    WndProc(message);
  } catch (Exception& e) {
    if (!ApplicationHandleException) throw;
    ApplicationHandleException(e);
  }
}
void TWinControl::DefaultHandler(TMessage& m) {
  if (FHandle && FDefWndProc)
    m.Result = CallWindowProc(FDefWndProc, FHandle, m.Msg, m.WParam, m.LParam);
}

void TWinControl::WMPaint(TMessage& m) { PaintHandler(m); }

// The background is the control's colour.
void TWinControl::WMEraseBkgnd(TMessage& m) {
  TRect r = GetClientRect();
  HBRUSH b = CreateSolidBrush(ColorToRGB(FBrush->Color()));
  ::FillRect(reinterpret_cast<HDC>(m.WParam), &r, b);
  DeleteObject(b);
  m.Result = 1;
}

void TWinControl::WMSize(TMessage& m) {
  UpdateBounds();
  DefaultHandler(m);
  Realign();
}

void TWinControl::WMWindowPosChanged(TMessage& m) {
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
  const auto hitTest = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(m.LParam)));
  if (FHandle && cursorWnd == FHandle && hitTest == HTCLIENT) {
    TCursor cursor = GetScreenCursor ? GetScreenCursor() : crDefault;
    if (cursor == crDefault) {
      TPoint p;
      GetCursorPos(&p);
      if (TControl* c = ControlAtPos(ScreenToClient(p), false))
        cursor = c->ComponentState().Contains(csDesigning) ? crArrow : c->Cursor();
      if (cursor == crDefault) cursor = FComponentState.Contains(csDesigning) ? crArrow : FCursor;
    }
    if (cursor != crDefault && GetCursorHandle) {
      ::SetCursor(GetCursorHandle(cursor));
      m.Result = 1;
      return;
    }
  }
  DefaultHandler(m);
}

void TWinControl::WMDestroy(TMessage& m) { DefaultHandler(m); }

void TWinControl::WMNCDestroy(TMessage& m) {
  DefaultHandler(m);
  FHandle = nullptr;
  FShowing = false;
}

void TWinControl::CMVisibleChanged(TMessage&) {
  if (!FComponentState.Contains(csDesigning) || FControlStyle.Contains(csNoDesignVisible))
    UpdateControlState();
}

// A form (a control shown without a parent) is activated when it is shown.
void TWinControl::CMShowingChanged(TMessage&) {
  const bool activate = FShowing && !FParent && ShowsWithoutParent();
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE) |
                   (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMEnabledChanged(TMessage&) {
  if (FHandle) EnableWindow(FHandle, Enabled());
}

void TWinControl::CMColorChanged(TMessage& m) {
  TControl::CMColorChanged(m);
  FBrush->SetColor(FColor);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
  if (NewStyleControls && FControlStyle.Contains(csFramed)) RecreateWnd();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMParentCtl3DChanged(TMessage& m) {
  if (!FParentCtl3D) return;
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
      for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
      break;
    case CM_RECREATEWND: {
      bool showing = FShowing;
      DestroyHandle();
      if (showing) UpdateControlState();
      break;
    }
    default:
      if (!DispatchFocusAndKeys(m)) TControl::Dispatch(m);
  }
}
