/*
 * Gives windowed controls scroll bars that scroll their content by moving the child controls, and
 * builds the scroll box and the forms on top of them. Each TControlScrollBar keeps one axis's
 * range, position and step, clamps the position to the range less the client size, and drives the
 * window's bar; a position change moves every child through ScrollBy. With AutoScroll the ranges
 * follow a cached extent of the children, FChildExtent, which insertions and removals update piece
 * by piece through the control-list messages and AlignControls, and which is measured again
 * whenever it is marked invalid or either bar's position differs from when it was measured.
 * WM_SIZE raises FAutoRangeCount around its dispatch so that an arrangement during the resize can
 * skip measuring when no child moved. TScrollBox and TCustomForm add border styles and window
 * parameters, and the form raises its show, hide, resize and destroy events.
 */
#include "vcl/Forms.h"

#include <algorithm>

#include "vcl/Host.h"

namespace {
// Built once on first use; it gives the Increment property its own integer type with bounds 1 to
// 32767.
PTypeInfo ScrollBarIncTypeInfo() {
  static const PTypeInfo info = MakeIntTypeInfo("TScrollBarInc", otSWord, 1, 32767);
  return info;
}
}  // namespace

PTypeInfo BorderStyleTypeInfo() {
  static const PTypeInfo info = MakeEnumTypeInfo("TBorderStyle", "bsNone, bsSingle");
  return info;
}

// ---------------------------------------------------------------------------
// TControlScrollBar

const TClassInfo& TControlScrollBar::StaticClass() {
  using T = TControlScrollBar;
  // Range is written only when IsRangeStored allows it, that is when the control does not size its
  // ranges itself.
  static const TClassInfo info =
      TClassBuilder<T>("TControlScrollBar")
          .Prop("Increment", &T::Increment, &T::SetIncrement, TypeIs{ScrollBarIncTypeInfo()},
                Default{8})
          .Prop("Margin", &T::Margin, &T::SetMargin, Default{0})
          .Prop("Position", &T::Position, &T::SetPosition, Default{0})
          .Prop("Range", &T::Range, &T::SetRange, Default{0}, StoredBy{&T::IsRangeStored})
          .Prop("Tracking", &T::Tracking, &T::SetTracking, Default{false})
          .Prop("Visible", &T::Visible, &T::SetVisible, Default{true});
  return info;
}

TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : FControl(control), FKind(kind) {}

// Range is set before Position because SetPosition clamps against CalcRange, which uses the new
// range; SetRange also turns off the control's AutoScroll, so copying a bar fixes the
// destination's ranges.
void TControlScrollBar::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TControlScrollBar*>(source)) {
    FIncrement = s->FIncrement;
    FMargin = s->FMargin;
    SetRange(s->FRange);
    SetPosition(s->FPosition);
    FTracking = s->FTracking;
    SetVisible(s->FVisible);
    return;
  }
  TPersistent::Assign(source);
}

// An automatic range is measured again after loading (Loaded calls CalcAutoRange), so it is not
// saved.
bool TControlScrollBar::IsRangeStored() const { return !FControl->AutoScroll(); }

int32_t TControlScrollBar::ControlSize() const {
  return FKind == sbHorizontal ? FControl->ClientWidth() : FControl->ClientHeight();
}

// The furthest position: the range less the visible client size, never negative. Range 500 in a
// 200-pixel client gives 300; a hidden bar or content that fits gives 0.
int32_t TControlScrollBar::CalcRange() const {
  return FVisible ? std::max<int32_t>(FRange - ControlSize(), 0) : 0;
}

void TControlScrollBar::SetRange(int32_t v) {
  // An explicit range ends the automatic sizing.
  FControl->FAutoScroll = false;
  DoSetRange(v);
}

// Negative ranges become 0. Unlike SetRange this leaves AutoScroll as it is, so the automatic
// sizing uses it.
void TControlScrollBar::DoSetRange(int32_t v) {
  FRange = std::max<int32_t>(v, 0);
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetMargin(uint16_t v) {
  FMargin = v;
  // The margin only enters automatic ranges, so the ranges are recalculated only while the bar is
  // visible.
  if (FVisible) FControl->CalcAutoRange();
}

void TControlScrollBar::SetVisible(bool v) {
  FVisible = v;
  FControl->UpdateScrollBars();
}

// Shows the window's bar while there is something to scroll, and gives it
// the range, the page and the position.
void TControlScrollBar::Update() {
  HWND wnd = FControl->WindowHandle();
  // Without a window there is no bar to set; UpdateScrollBars also returns early in that case.
  if (!wnd) return;
  int bar = FKind == sbHorizontal ? SB_HORZ : SB_VERT;
  int32_t calc = CalcRange();
  ShowScrollBar(wnd, bar, calc > 0);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  // With nMax = range - 1 and the page equal to the client size, the thumb runs from 0 to range -
  // page, the same end CalcRange gives: range 500 and page 200 allow positions 0 to 300.
  si.nMax = calc > 0 ? FRange - 1 : 0;
  si.nPage = static_cast<UINT>(std::max<int32_t>(ControlSize(), 0));
  si.nPos = FPosition;
  SetScrollInfo(wnd, bar, &si, TRUE);
  // Clamps the kept position against the new range, scrolling the content back when the range
  // shrank.
  SetPosition(FPosition);
}

void TControlScrollBar::SetPosition(int32_t v) {
  // While the control is read from a stream, the stored position is kept unclamped and nothing
  // scrolls: the range and client size may not be set yet.
  if (FControl->ComponentState().Contains(csReading)) {
    FPosition = v;
    return;
  }
  v = std::clamp<int32_t>(v, 0, CalcRange());
  if (v == FPosition) return;
  // Content moves against the position: going from 0 to 50 gives delta -50, and every child moves
  // up or left by 50.
  int32_t delta = FPosition - v;
  FPosition = v;
  if (FKind == sbHorizontal)
    FControl->ScrollBy(delta, 0);
  else
    FControl->ScrollBy(0, delta);
  if (HWND wnd = FControl->WindowHandle())
    SetScrollPos(wnd, FKind == sbHorizontal ? SB_HORZ : SB_VERT, FPosition, TRUE);
}

void TControlScrollBar::ScrollMessage(TMessage& m) {
  const WORD code = LOWORD(m.WParam);
  // The thumb position arrives as a signed 16-bit value in the high word.
  const int32_t pos = static_cast<int16_t>(HIWORD(m.WParam));
  const int32_t page = ControlSize();
  switch (code) {
    case SB_LINEUP:
      // The sums are taken in 64 bits and saturated, and SetPosition clamps the result to
      // 0..CalcRange.
      SetPosition(Saturate32(int64_t{FPosition} - FIncrement));
      break;
    case SB_LINEDOWN:
      SetPosition(Saturate32(int64_t{FPosition} + FIncrement));
      break;
    case SB_PAGEUP:
      SetPosition(Saturate32(int64_t{FPosition} - page));
      break;
    case SB_PAGEDOWN:
      SetPosition(Saturate32(int64_t{FPosition} + page));
      break;
    case SB_THUMBPOSITION:
      SetPosition(pos);
      break;
    case SB_THUMBTRACK:
      // Without Tracking the content follows the thumb only when it is released
      // (SB_THUMBPOSITION).
      if (FTracking) SetPosition(pos);
      break;
    case SB_TOP:
      SetPosition(0);
      break;
    case SB_BOTTOM:
      SetPosition(CalcRange());
      break;
    default:  // SB_ENDSCROLL
      break;
  }
}

// ---------------------------------------------------------------------------
// TScrollingWinControl

const TClassInfo& TScrollingWinControl::StaticClass() {
  using T = TScrollingWinControl;
  // Both bars are published as properties of their own, so their settings are streamed with the
  // control.
  static const TClassInfo info =
      TClassBuilder<T>("TScrollingWinControl")
          .Prop("HorzScrollBar", &T::HorzScrollBar, &T::SetHorzScrollBar)
          .Prop("VertScrollBar", &T::VertScrollBar, &T::SetVertScrollBar);
  return info;
}

// The control owns both bars and frees them in its destructor.
TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      FHorzScrollBar(new TControlScrollBar(this, sbHorizontal)),
      FVertScrollBar(new TControlScrollBar(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() {
  delete FHorzScrollBar;
  delete FVertScrollBar;
}

// Turning auto-scroll off zeroes both ranges through DoSetRange, which, unlike SetRange, does not
// touch FAutoScroll again.
void TScrollingWinControl::SetAutoScroll(bool v) {
  if (!SetField(FAutoScroll, v)) return;
  if (v) {
    CalcAutoRange();
  } else {
    FHorzScrollBar->DoSetRange(0);
    FVertScrollBar->DoSetRange(0);
  }
}

void TScrollingWinControl::ScrollBy(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  // Alignment is held off while the children move and enabled again by the guard, even if
  // SetBounds throws.
  DisableAlign();
  Finally enable{[this] { EnableAlign(); }};
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(Saturate32(int64_t{c->Left()} + dx), Saturate32(int64_t{c->Top()} + dy),
                 c->Width(), c->Height());
  }
  Invalidate();
}

// The extent of the children along each bar: the far edge of the controls
// placed from the near side, plus the size of those aligned to the far side.
// The near edges count from the unscrolled origin, so the extent does not
// change when the content scrolls.
void TScrollingWinControl::MeasureChildren() {
  FChildExtent = {};
  // The positions at measuring time are kept: ChildExtentValid fails once either bar has moved,
  // because the shares added or taken later use the children's current places.
  FChildExtent.HorzPosition = FHorzScrollBar->FPosition;
  FChildExtent.VertPosition = FVertScrollBar->FPosition;
  FChildExtent.Valid = true;
  // Every child is in the new extent, so a pending insertion must not be added a second time.
  FInsertedChild = nullptr;
  for (int i = 0; i < ControlCount(); ++i) AddToExtent(Controls(i));
}

namespace {
// Hidden children count only at design time.
bool CountsInExtent(const TControl* c) {
  return c->Visible() || c->ComponentState().Contains(csDesigning);
}
}  // namespace

// Controls placed freely or aligned to the near side add their far edge (the largest wins); those
// aligned to the far side add their size. A child at Left 10, width 100, with position 0 makes
// Right at least 110; an alClient child adds nothing.
void TScrollingWinControl::AddToExtent(TControl* c) {
  if (!CountsInExtent(c)) return;
  TChildExtent& e = FChildExtent;
  const TAlign align = c->Align();
  if (align == alNone || align == alLeft)
    e.Right = std::max<int64_t>(e.Right, int64_t{e.HorzPosition} + c->Left() + c->Width());
  else if (align == alRight)
    e.RightAligned += c->Width();
  if (align == alNone || align == alTop)
    e.Bottom = std::max<int64_t>(e.Bottom, int64_t{e.VertPosition} + c->Top() + c->Height());
  else if (align == alBottom)
    e.BottomAligned += c->Height();
}

// Takes a child's share out of the extent; false when the child reached the
// far edge, which only measuring the others again can find.
bool TScrollingWinControl::TakeFromExtent(TControl* c) {
  if (!CountsInExtent(c)) return true;
  TChildExtent& e = FChildExtent;
  const TAlign align = c->Align();
  // A child whose far edge reaches Right may be the one that set it, and without it the largest
  // edge of the others is unknown.
  if ((align == alNone || align == alLeft) &&
      int64_t{e.HorzPosition} + c->Left() + c->Width() >= e.Right)
    return false;
  if ((align == alNone || align == alTop) &&
      int64_t{e.VertPosition} + c->Top() + c->Height() >= e.Bottom)
    return false;
  if (align == alRight) e.RightAligned -= c->Width();
  if (align == alBottom) e.BottomAligned -= c->Height();
  return true;
}

// The extent holds only while both bars are where they were when it was measured.
bool TScrollingWinControl::ChildExtentValid() const {
  return FChildExtent.Valid && FChildExtent.HorzPosition == FHorzScrollBar->FPosition &&
         FChildExtent.VertPosition == FVertScrollBar->FPosition;
}

// The children's changes reach the extent through their arrangement, which
// runs only while the window exists and before destruction; a change made
// in a batch waits for the arrangement that ends it.
bool TScrollingWinControl::ChildExtentFollowed() const {
  return ChildExtentValid() && HandleAllocated() && !FComponentState.Contains(csDestroying) &&
         !FControlState.Contains(csAlignmentNeeded);
}

// Extent plus margin, capped at INT32_MAX: Right 400, RightAligned 50 and margin 10 give 460.
int32_t TScrollingWinControl::AutoRange(const TControlScrollBar* bar) const {
  const TChildExtent& e = FChildExtent;
  const int64_t extent =
      bar->FKind == sbHorizontal ? e.Right + e.RightAligned : e.Bottom + e.BottomAligned;
  return static_cast<int32_t>(std::min<int64_t>(extent + bar->FMargin, INT32_MAX));
}

// Sizes both ranges to the children, measuring them only when the extent
// does not hold. Each range takes effect before the next is read: setting
// the first can move the content along the other axis.
void TScrollingWinControl::ApplyAutoRange() {
  // During a resize (FAutoRangeCount above 0) or without AutoScroll the ranges are left as they
  // are.
  if (FAutoRangeCount > 0 || !FAutoScroll) return;
  if (!ChildExtentValid()) MeasureChildren();
  FHorzScrollBar->DoSetRange(AutoRange(FHorzScrollBar));
  // If the first range moved either bar's position, ChildExtentValid fails here and the children
  // are measured again at their new places.
  if (!ChildExtentValid()) MeasureChildren();
  FVertScrollBar->DoSetRange(AutoRange(FVertScrollBar));
}

void TScrollingWinControl::CalcAutoRange() {
  // Forces a full measurement instead of trusting the kept extent.
  FChildExtent.Valid = false;
  ApplyAutoRange();
}

// A child joins the list (its share joins the extent when the insertion is
// announced) or has left it (its share is taken out at once).
void TScrollingWinControl::ChildListChanged(TControl* control, bool inserted) {
  if (inserted) {
    // Kept until CM_CONTROLCHANGE or AlignControls adds the child's share.
    FInsertedChild = control;
    return;
  }
  if (FInsertedChild == control) FInsertedChild = nullptr;
  // The share is taken out only outside a batch and while the extent is followed; FRemovalTaken
  // tells the next AlignControls that the extent already reflects the removal. When it cannot be
  // taken, the extent is marked invalid so that the next range is measured.
  FRemovalTaken = FAlignLevel == 0 && ChildExtentFollowed() && TakeFromExtent(control);
  if (!FRemovalTaken) FChildExtent.Valid = false;
}

// The end of an insertion or the start of a removal.
void TScrollingWinControl::ChildChanged(TControl* control, bool inserted) {
  if (inserted && FInsertedChild == control) {
    FInsertedChild = nullptr;
    if (FAlignLevel == 0 && ChildExtentFollowed())
      AddToExtent(control);
    else
      FChildExtent.Valid = false;
  }
  // Without a window or while destroying, later changes are not followed, so the kept extent
  // cannot be trusted.
  if (!HandleAllocated() || FComponentState.Contains(csDestroying)) FChildExtent.Valid = false;
}

void TScrollingWinControl::UpdateScrollBars() {
  // FUpdatingScrollBars stops re-entry from the scrolling that Update can cause through
  // SetPosition; the guard clears it even on an exception.
  if (FUpdatingScrollBars || !HandleAllocated()) return;
  FUpdatingScrollBars = true;
  Finally reset{[this] { FUpdatingScrollBars = false; }};
  // A bar that appears narrows the client area along the other axis: a
  // second pass settles both.
  for (int pass = 0; pass < 2; ++pass) {
    FHorzScrollBar->Update();
    FVertScrollBar->Update();
  }
}

void TScrollingWinControl::Loaded() {
  TWinControl::Loaded();
  // The children are all read now, so the ranges are measured from them and the stored positions
  // are clamped when the bars are updated.
  CalcAutoRange();
}

void TScrollingWinControl::CreateWnd() {
  // Without a window the children were not followed.
  FChildExtent.Valid = false;
  TWinControl::CreateWnd();
  // The bars are shown and set only once the window exists.
  UpdateScrollBars();
}

void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
  bool anyAligned = false;
  // The loop stops at the first aligned child.
  for (int i = 0; !anyAligned && i < ControlCount(); ++i)
    anyAligned = Controls(i)->Align() != alNone;
  const bool removalTaken = FRemovalTaken;
  // FRemovalTaken serves one arrangement only.
  FRemovalTaken = false;
  if (control && control == FInsertedChild && ChildExtentFollowed()) {
    // A child just inserted: its share joins the extent.
    FInsertedChild = nullptr;
    AddToExtent(control);
    ApplyAutoRange();
  } else if (!control && removalTaken && ChildExtentFollowed()) {
    // The arrangement after a removal whose share was already taken out.
    ApplyAutoRange();
  } else if (FAutoRangeCount > 0 && !control && !anyAligned &&
             !FControlState.Contains(csAlignmentNeeded)) {
    // A resize with no child aligned and no child change waiting for this
    // arrangement: the children stay where they are.
    FResizeKeptChildren = true;
  } else {
    // Every other case measures the children again.
    CalcAutoRange();
  }
  TWinControl::AlignControls(control, rect);
  // Aligned children may have moved after they were measured.
  if (anyAligned) FChildExtent.Valid = false;
}

void TScrollingWinControl::WMHScroll(TMessage& m) {
  // An LParam of 0 means the window's own bar sent the message; a scroll bar control's messages,
  // and those of a hidden bar, get default handling.
  if (m.LParam == 0 && FHorzScrollBar->Visible())
    FHorzScrollBar->ScrollMessage(m);
  else
    DefaultHandler(m);
}

void TScrollingWinControl::WMVScroll(TMessage& m) {
  if (m.LParam == 0 && FVertScrollBar->Visible())
    FVertScrollBar->ScrollMessage(m);
  else
    DefaultHandler(m);
}

void TScrollingWinControl::WMSize(TMessage& m) {
  {
    // The count tells ApplyAutoRange and AlignControls that a resize is running; the block ends
    // the guard so the count is back down before CalcAutoRange below, which would otherwise return
    // at once.
    ++FAutoRangeCount;
    FResizeKeptChildren = false;
    Finally done{[this] { --FAutoRangeCount; }};
    TWinControl::Dispatch(m);
  }
  // When the children kept their places, the ranges still match them and
  // one pass over the bars settles them for the new size.
  if (FAutoScroll && FResizeKeptChildren && ChildExtentValid() &&
      FHorzScrollBar->FRange == AutoRange(FHorzScrollBar) &&
      FVertScrollBar->FRange == AutoRange(FVertScrollBar)) {
    UpdateScrollBars();
    return;
  }
  CalcAutoRange();
  UpdateScrollBars();
}

void TScrollingWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_HSCROLL:
      WMHScroll(m);
      break;
    case WM_VSCROLL:
      WMVScroll(m);
      break;
    case WM_SIZE:
      WMSize(m);
      break;
    case CM_CONTROLLISTCHANGE:
      TWinControl::Dispatch(m);
      // A nonzero LParam marks an insertion.
      ChildListChanged(reinterpret_cast<TControl*>(m.WParam), m.LParam != 0);
      break;
    case CM_CONTROLCHANGE:
      TWinControl::Dispatch(m);
      ChildChanged(reinterpret_cast<TControl*>(m.WParam), m.LParam != 0);
      // While the children are read or arranged in a batch, the ranges wait
      // for the arrangement that ends it (or for Loaded).
      if (FAlignLevel == 0 && !FComponentState.Contains(csLoading)) ApplyAutoRange();
      break;
    case CM_VISIBLECHANGED:
      TWinControl::Dispatch(m);
      // Visibility decides whether a child counts, so the ranges are measured again outside
      // batches and loading.
      if (FAlignLevel == 0 && !FComponentState.Contains(csLoading)) CalcAutoRange();
      break;
    default:
      TWinControl::Dispatch(m);
  }
}

// ---------------------------------------------------------------------------
// TScrollBox

const TClassInfo& TScrollBox::StaticClass() {
  using T = TScrollBox;
  static const TClassInfo info =
      TClassBuilder<T>("TScrollBox")
          .Creatable()
          .Prop("Align", &T::Align, &T::SetAlign, Default{alNone})
          .Prop("AutoScroll", &T::AutoScroll, &T::SetAutoScroll, Default{true})
          .Prop("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, TypeIs{BorderStyleTypeInfo()},
                Default{bsSingle})
          .Prop("DragCursor", &T::DragCursor, &T::SetDragCursor, Default{crDrag})
          .Prop("DragMode", &T::DragMode, &T::SetDragMode, Default{dmManual})
          .Prop("Enabled", &T::Enabled, &T::SetEnabled, Default{true})
          .Prop("Color", &T::Color, &T::SetColor, StoredBy{&T::IsColorStored})
          .Prop("Ctl3D", &T::Ctl3D, &T::SetCtl3D, StoredBy{&T::IsCtl3DStored})
          .Prop("Font", &T::Font, &T::SetFont, StoredBy{&T::IsFontStored})
          .Prop("ParentColor", &T::ParentColor, &T::SetParentColor, Default{true})
          .Prop("ParentCtl3D", &T::ParentCtl3D, &T::SetParentCtl3D, Default{true})
          .Prop("ParentFont", &T::ParentFont, &T::SetParentFont, Default{true})
          .Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, Default{true})
          .Prop("ShowHint", &T::ShowHint, &T::SetShowHint, StoredBy{&T::IsShowHintStored})
          .Prop("TabOrder", &T::TabOrder, &T::SetTabOrder, TypeIs{TabOrderTypeInfo()}, Default{-1})
          .Prop("TabStop", &T::TabStop, &T::SetTabStop, Default{false})
          .Prop("Visible", &T::Visible, &T::SetVisible, Default{true})
          .Prop("OnClick", &T::GetOnClick, &T::SetOnClick)
          .Prop("OnDblClick", &T::GetOnDblClick, &T::SetOnDblClick)
          .Prop("OnDragDrop", &T::GetOnDragDrop, &T::SetOnDragDrop)
          .Prop("OnDragOver", &T::GetOnDragOver, &T::SetOnDragOver)
          .Prop("OnEndDrag", &T::GetOnEndDrag, &T::SetOnEndDrag)
          .Prop("OnEnter", &T::GetOnEnter, &T::SetOnEnter)
          .Prop("OnExit", &T::GetOnExit, &T::SetOnExit)
          .Prop("OnMouseDown", &T::GetOnMouseDown, &T::SetOnMouseDown)
          .Prop("OnMouseMove", &T::GetOnMouseMove, &T::SetOnMouseMove)
          .Prop("OnMouseUp", &T::GetOnMouseUp, &T::SetOnMouseUp);
  return info;
}

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // The scroll box starts 185 by 41 at its current place.
  SetBounds(FLeft, FTop, 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle v) {
  if (!SetField(FBorderStyle, v)) return;
  // The border is set when the window is created (CreateParams), so a change needs a new window.
  RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  if (FBorderStyle == bsSingle) {
    // Ctl3D chooses between a sunken client edge and a flat border.
    if (NewStyleControls && FCtl3D)
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
}

void TScrollBox::Dispatch(TMessage& m) {
  if (m.Msg == CM_CTL3DCHANGED) {
    // Only a single border depends on Ctl3D, so only then is the window made again; the message
    // still goes on to the base class.
    if (FBorderStyle == bsSingle) RecreateWnd();
  }
  TScrollingWinControl::Dispatch(m);
}

// ---------------------------------------------------------------------------
// Forms

const TClassInfo& TCustomForm::StaticClass() {
  // TCustomForm publishes no properties of its own here; TForm does.
  static const TClassInfo info =
      TClassInfo::Plain("TCustomForm", &TScrollingWinControl::StaticClass());
  return info;
}

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // A form starts hidden at 320 by 240 with its own font and a clBtnFace colour rather than its
  // parent's.
  SetBounds(0, 0, 320, 240);
  FVisible = false;
  SetParentColor(false);
  SetParentFont(false);
  SetColor(clBtnFace);
}

// OnDestroy runs here only if BeforeDestruction did not already run it.
TCustomForm::~TCustomForm() { DoDestroy(); }

// OnDestroy runs while the form is whole, before the components it owns are
// freed; an exception it raises goes to the application.
void TCustomForm::BeforeDestruction() {
  TScrollingWinControl::BeforeDestruction();
  DoDestroy();
}

void TCustomForm::DoDestroy() {
  // The flag is set before the handler runs, so OnDestroy runs at most once even if the handler
  // throws.
  if (FDestroyed) return;
  FDestroyed = true;
  try {
    OnDestroy(this);
  } catch (Exception& e) {
    // With no Application the exception is dropped; only Exception is caught.
    if (Application) Application->HandleException(e);
  }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (!SetField(FBorderStyle, v)) return;
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
  // CreateParams reads the border style and icons, so a change needs a new window.
  if (!SetField(FBorderIcons, v)) return;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  if (!SetField(FFormStyle, v)) return;
  // A top-level form with a window changes its topmost state at once through SetWindowPos;
  // CreateParams applies it to windows created later.
  if (HWND h = WindowHandle(); h && !FParent)
    SetWindowPos(h, v == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The height of the form's text, measured as the platform measures it: the
// extent of "0" in the form's font.
int32_t TCustomForm::TextHeight() const {
  const HDC dc = GetDC(nullptr);
  // The font is selected into a screen DC and the old object is restored before the DC is
  // released.
  const HGDIOBJ old = SelectObject(dc, Font()->Handle());
  SIZE size{};
  GetTextExtentPoint32(dc, "0", 1, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cy;
}

// PixelsPerInch and TextHeight follow a form's published properties and
// events in its form file.
void TCustomForm::DefineProperties(TFiler* filer) {
  TScrollingWinControl::DefineProperties(filer);
  // isForm, passed to both definitions, is true only for a form with no parent.
  const bool isForm = !FParent;
  filer->DefineProperty(
      "PixelsPerInch", [this](TReader* r) { FPixelsPerInch = r->ReadInteger(); },
      [this](TWriter* w) { w->WriteInteger(FPixelsPerInch); }, isForm);
  filer->DefineProperty(
      "TextHeight", [this](TReader* r) { FTextHeight = r->ReadInteger(); },
      [this](TWriter* w) { w->WriteInteger(TextHeight()); }, isForm);
}

bool TCustomForm::IsDesignMsg(TControl* sender, TMessage& message) {
  // False when the form has no designer.
  return FDesigner && FDesigner->IsDesignMsg(sender, message);
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  if (!FParent) {
    params.WndParent = nullptr;
    // A top-level form takes no parent window and drops the child, group and tab-stop styles.
    params.Style &= ~(WS_CHILD | WS_GROUP | WS_TABSTOP);
  }
  // Assigned, not added: CS_DBLCLKS is the whole class style.
  params.WindowClass.style = CS_DBLCLKS;
  switch (FBorderStyle) {
    case bsNone:
      // Without a border, only a top-level form becomes a popup.
      if (!FParent) params.Style |= WS_POPUP;
      break;
    case bsSingle:
    // Tool windows get the same frame bits as bsSingle and bsSizeable here.
    case bsToolWindow:
      params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION;
      params.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
  }
  // The system menu needs a caption, so a borderless form never gets one.
  if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu)) params.Style |= WS_SYSMENU;
  if (FFormStyle == fsStayOnTop && !FParent) params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::Dispatch(TMessage& m) {
  // When DispatchFocus handles the message, nothing else sees it.
  if (DispatchFocus(m)) return;
  switch (m.Msg) {
    case WM_SIZE:
      TScrollingWinControl::Dispatch(m);
      // OnResize runs after the scroll handling and not while the form is loading.
      if (!FComponentState.Contains(csLoading)) OnResize(this);
      break;
    case CM_SHOWINGCHANGED:
      // Centring happens before the base class shows the window: a 1024-pixel screen and a
      // 320-pixel form give Left (1024 - 320) / 2 = 352.
      if (FShowing && !FParent && FPosition == poScreenCenter &&
          !FComponentState.Contains(csDesigning))
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(),
                  Height());
      TScrollingWinControl::Dispatch(m);
      if (FShowing)
        OnShow(this);
      else
        OnHide(this);
      break;
    case WM_CLOSE:
      Close();
      break;
    case CM_RELEASE:
      // CM_RELEASE frees the form from its own message handling.
      Free();
      break;
    default:
      TScrollingWinControl::Dispatch(m);
  }
}

const TClassInfo& TForm::StaticClass() {
  using T = TForm;
  // ClientHeight, ClientWidth and PixelsPerInch are never stored as published properties;
  // PixelsPerInch is written by DefineProperties instead.
  static const TClassInfo info =
      TClassBuilder<T>("TForm")
          .Creatable()
          .Prop("ActiveControl", &T::ActiveControl, &T::SetActiveControl)
          .Prop("BorderIcons", &T::BorderIcons, &T::SetBorderIcons,
                Default{TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits()})
          .Prop("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, Default{bsSizeable})
          .Prop("AutoScroll", &T::AutoScroll, &T::SetAutoScroll, Default{true})
          .Prop("Caption", &T::Caption, &T::SetCaption)
          .Prop("ClientHeight", &T::ClientHeight, &T::SetClientHeight, StoredNever{})
          .Prop("ClientWidth", &T::ClientWidth, &T::SetClientWidth, StoredNever{})
          .Prop("Ctl3D", &T::Ctl3D, &T::SetCtl3D, Default{true})
          .Prop("Color", &T::Color, &T::SetColor, Default{clBtnFace})
          .Prop("Enabled", &T::Enabled, &T::SetEnabled, Default{true})
          .Prop("Font", &T::Font, &T::SetFont)
          .Prop("FormStyle", &T::FormStyle, &T::SetFormStyle, Default{fsNormal})
          .Prop("PixelsPerInch", &T::PixelsPerInch, &T::SetPixelsPerInch, StoredNever{})
          .Prop("Position", &T::Position, &T::SetPosition, Default{poDesigned})
          .Prop("ShowHint", &T::ShowHint, &T::SetShowHint, StoredBy{&T::IsShowHintStored})
          .Prop("Visible", &T::Visible, &T::SetVisible, Default{false})
          .Prop("OnClick", &T::GetOnClick, &T::SetOnClick)
          .Prop("OnClose", &T::GetOnClose, &T::SetOnClose)
          .Prop("OnCloseQuery", &T::GetOnCloseQuery, &T::SetOnCloseQuery)
          .Prop("OnCreate", &T::GetOnCreate, &T::SetOnCreate)
          .Prop("OnDblClick", &T::GetOnDblClick, &T::SetOnDblClick)
          .Prop("OnDestroy", &T::GetOnDestroy, &T::SetOnDestroy)
          .Prop("OnHide", &T::GetOnHide, &T::SetOnHide)
          .Prop("OnMouseDown", &T::GetOnMouseDown, &T::SetOnMouseDown)
          .Prop("OnMouseMove", &T::GetOnMouseMove, &T::SetOnMouseMove)
          .Prop("OnMouseUp", &T::GetOnMouseUp, &T::SetOnMouseUp)
          .Prop("OnPaint", &T::GetOnPaint, &T::SetOnPaint)
          .Prop("OnResize", &T::GetOnResize, &T::SetOnResize)
          .Prop("OnShow", &T::GetOnShow, &T::SetOnShow);
  return info;
}

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}

// Climbs to the topmost parent and answers it only if it is a TCustomForm; a null control gives
// null, and a form without a parent answers itself.
TCustomForm* GetParentForm(TControl* control) {
  if (!control) return nullptr;
  while (control->Parent()) control = control->Parent();
  return dynamic_cast<TCustomForm*>(control);
}
