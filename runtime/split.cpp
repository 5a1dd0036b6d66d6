// The split control: construction, destruction, style resolution, window
// creation, events and the published property set.
#include <cstring>

#include "ziVivire.h"

// Each constructor raises this count and each destructor lowers it; the destructor that brings it
// to zero destroys the cursor handle that all splits share.
int32_t SplitInstanceCount = 0;
// The one cursor handle shared by all splits; the last destructor destroys it and resets it to
// null.
HCURSOR SplitCursorHandle = nullptr;
// Set by the first split constructed, so the pane class is registered with the streaming system
// only once per unit.
bool PaneClassRegistered = false;
const char* ProductTitle = nullptr;
const char* CtlFileInfo = nullptr;

namespace {

// Unit start-up.
struct UnitInit {
  // Runs during static initialisation, before any split exists; About formats its text from
  // ProductTitle.
  UnitInit() {
    ProductTitle = "ruVezuz for VCL Designer";
    CtlFileInfo = "ziVivire";
  }
};
UnitInit unitInit;

// The caption of the About message box.
constexpr const char* kPublisher = "Corvid Components";

}  // namespace

PTypeInfo TypeInfo_TPercent() {
  // Built once on first call: an unsigned byte limited to 0..100, the type that PercentX and
  // PercentY are published with.
  static const PTypeInfo info = MakeIntTypeInfo("TPercent", otUByte, 0, 100);
  return info;
}

PTypeInfo TypeInfo_TAboutRegString() {
  static const PTypeInfo info = MakeShortStringTypeInfo("TAboutRegString", 1);
  return info;
}

const TClassInfo& TkvCustomSplit::StaticClass() {
  // Registered plain and not creatable, with no published properties of its own; the descendant
  // classes publish them.
  static const TClassInfo info =
      TClassInfo::Plain("TkvCustomSplit", &TCustomControl::StaticClass());
  return info;
}

const TClassInfo& TruVezuz::StaticClass() {
  using T = TruVezuz;
  // Built once; Default and StoredBy decide what a form file omits, and StorePosition and
  // StorePercent decide separately whether the pixel pair or the percent pair is written.
  static const TClassInfo info =
      TClassBuilder<T>("TruVezuz")
          .Creatable()
          .Prop("AutoUpdate", &T::AutoUpdate, &T::SetAutoUpdate)
          .Prop("BarWidth", &T::BarWidth, &T::SetBarWidth, Default{6})
          .Prop("SyncScroll", &T::SyncScroll, &T::SetSyncScroll)
          .Prop("Style", &T::Style, &T::SetStyle)
          .Prop("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, TypeIs{BorderStyleTypeInfo()},
                Default{bsSingle})
          .Prop("AboutReg", &T::AboutReg, &T::SetAboutReg, TypeIs{TypeInfo_TAboutRegString()})
          .Prop("Locked", &T::Locked, &T::SetLocked, Default{false})
          .Prop("Align", &T::Align, &T::SetAlign, Default{alNone})
          .Prop("Color", &T::Color, &T::SetColor, Default{clBtnFace}, StoredBy{&T::IsColorStored})
          .Prop("ParentColor", &T::ParentColor, &T::SetParentColor, Default{true})
          .Prop("ParentCtl3D", &T::ParentCtl3D, &T::SetParentCtl3D, Default{true})
          .Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, Default{true})
          .Prop("ParentFont", &T::ParentFont, &T::SetParentFont, Default{true})
          .Prop("ShowHint", &T::ShowHint, &T::SetShowHint, StoredBy{&T::IsShowHintStored})
          .Prop("Font", &T::Font, &T::SetFont, StoredBy{&T::IsFontStored})
          .Prop("Hint", &T::Hint, &T::SetHint)
          .Prop("Ctl3D", &T::Ctl3D, &T::SetCtl3D, StoredBy{&T::IsCtl3DStored})
          .Prop("Visible", &T::Visible, &T::SetVisible, Default{true})
          .Prop("TabStop", &T::TabStop, &T::SetTabStop, Default{false})
          .Prop("TabOrder", &T::TabOrder, &T::SetTabOrder, TypeIs{TabOrderTypeInfo()}, Default{-1})
          .Prop("DragMode", &T::DragMode, &T::SetDragMode, Default{dmManual})
          .Prop("DragCursor", &T::DragCursor, &T::SetDragCursor, Default{crDrag})
          .Prop("OnResize", &T::GetOnResize, &T::SetOnResize)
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
          .Prop("OnMouseUp", &T::GetOnMouseUp, &T::SetOnMouseUp)
          .Prop("PositionX", &T::PositionX, &T::SetPositionX, StoredBy{&T::StorePosition})
          .Prop("PositionY", &T::PositionY, &T::SetPositionY, StoredBy{&T::StorePosition})
          .Prop("PercentX", &T::PercentX, &T::SetPercentX, TypeIs{TypeInfo_TPercent()},
                StoredBy{&T::StorePercent})
          .Prop("PercentY", &T::PercentY, &T::SetPercentY, TypeIs{TypeInfo_TPercent()},
                StoredBy{&T::StorePercent})
          .Prop("Orientation", &T::Orientation, &T::SetOrientation)
          .Prop("Options", &T::Options, &T::SetOptions)
          .Prop("OnChange", &T::GetOnChange, &T::SetOnChange);
  return info;
}

const TClassInfo& TkvQuadSplit::StaticClass() {
  // Creatable, with no properties registered beyond its inherited class info.
  static const TClassInfo info = TClassBuilder<TkvQuadSplit>("TkvQuadSplit").Creatable();
  return info;
}

TkvCustomSplit::TkvCustomSplit(TComponent* owner) : TCustomControl(owner) {
  // csOpaque also makes RepaintMovedFrames invalidate without erasing the background.
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
  // The size is set before the percentages, so SetPercentX works from an extent of 100 - 2×0 - 0 =
  // 100.
  SetWidth(100);
  SetHeight(100);
  // With the bar width and the frame still 0, both positions become 50.
  SetPercentX(50);
  SetPercentY(50);
  // Assigned directly after the percentages, so no position is recomputed: with a bar of 6 the
  // positions stay 50 until the next PositionChange or PercentChange.
  FBarWidth = 6;
  FAutoUpdate = false;
  FStyle = kvsAuto;
  FBorderStyle = bsSingle;
  FLocked = false;
  FResizing = false;
  SetColor(clBtnFace);
  ++SplitInstanceCount;
  if (!PaneClassRegistered) {
    RegisterClasses({&TkvScrollPane::StaticClass()});
    PaneClassRegistered = true;
  }
  // The pane list is created here, after the percentages are set.
  FPanes = new TList;
}

TkvCustomSplit::~TkvCustomSplit() {
  // Only the last split destroys the shared cursor.
  if (--SplitInstanceCount == 0) {
    DestroyCursor(SplitCursorHandle);
    SplitCursorHandle = nullptr;
  }
  // The platform frees the child panes after this body has run. Detach every
  // pane first, so that none of them reaches the list once it is released.
  for (int i = 0; i < FPanes->Count(); ++i)
    static_cast<TkvScrollPane*>(FPanes->Items(i))->FSplit = nullptr;
  // Freed only after every listed pane was detached above.
  FPanes->Free();
  FPanes = nullptr;
}

void TkvCustomSplit::Loaded() {
  TCustomControl::Loaded();
  // Set before SetStyle so that CreateWnd does not call Loaded a second time; the base Loaded has
  // already cleared csLoading, so SetStyle resolves the style.
  FLoadedDone = true;
  SetStyle(FStyle);
}

void TkvCustomSplit::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Unlike its panes, the split asks for a full redraw on every size change, since its frames and
  // bars move with the size.
  params.WindowClass.style |= CS_HREDRAW | CS_VREDRAW;
  // Keeps the split's own painting off its child panes.
  params.Style |= WS_CLIPCHILDREN;
}

void TkvCustomSplit::CreateWnd() {
  TCustomControl::CreateWnd();
  // A split created in code or dropped from the palette gets no Loaded from
  // a form reader: its style is resolved here.
  if (!FLoadedDone) Loaded();
  if (FComponentState.Contains(csDesigning)) {
    // In the designer, a newly created window marks the form as modified.
    TCustomForm* form = GetParentForm(this);
    if (form && form->Designer()) form->Designer()->Modified();
  }
}

void TkvCustomSplit::SetStyle(TkvsStyle value) {
  FStyle = value;
  if (FComponentState.Contains(csLoading)) return;
  // FStyle keeps kvsAuto while FActualStyle holds the resolved style, so a later SetStyle(FStyle)
  // resolves it again.
  if (value != kvsAuto)
    FActualStyle = value;
  else
    FActualStyle = NewStyleControls ? kvsWin95 : kvsWin31;
  // The frame width feeds Extent and the geometry: at width 100 with frame 2 and bar 6, the
  // largest position is 100 - 4 - 6 = 90.
  switch (FActualStyle) {
    case kvsWin95:
    case kvsWin97:
      FFrameWidth = 2;
      break;
    case kvsInset:
    case kvsGroove:
      FFrameWidth = 1;
      break;
    default:
      FFrameWidth = 0;
  }
  Invalidate();
  Realign();
}

void TkvCustomSplit::SetBarWidth(int32_t value) {
  FBarWidth = value;
  // While loading the width is only stored; the SetStyle call in Loaded realigns afterwards.
  if (FComponentState.Contains(csLoading)) return;
  Realign();
  Invalidate();
}

void TkvCustomSplit::SetBorderStyle(TBorderStyle value) {
  if (!SetField(FBorderStyle, value)) return;
  // Resolves the style again from the stored FStyle; the frame width does not depend on the border
  // style.
  SetStyle(FStyle);
}

void TkvCustomSplit::SetOrientation(TkvsOrientation value) {
  FOrientation = value;
  // The orientation is only stored while loading or reading; layout waits for a later realign.
  if (FComponentState.Contains(csLoading) || FComponentState.Contains(csReading)) return;
  Realign();
  Invalidate();
}

// Stores the options and does no more: kvsVer1Compat and kvsSaveAsPercent take effect at the next
// position change or layout.
void TkvCustomSplit::SetOptions(TkvsOptions value) { SetField(FOptions, value); }

// The guard is reset even when the handler raises, so that a failing
// handler does not silence OnResize for good.
void TkvCustomSplit::Resize() {
  // The guard stops a handler that resizes the split from calling itself again.
  if (FResizing || !OnResize) return;
  FResizing = true;
  Finally reset{[this] { FResizing = false; }};
  OnResize(this);
}

void TkvCustomSplit::TriggerChangeEvent() { OnChange(this); }

void TkvCustomSplit::About() {
  // The text is the product title followed by two numbers joined by a dot and a trailing letter.
  std::string text = Format("%s %d.%d%s", {ProductTitle, 3, 0, 'e'});
  MessageBox(nullptr, text.c_str(), kPublisher, MB_OK);
}

void TkvCustomSplit::WMSize(TMessage& message) {
  TCustomControl::Dispatch(message);
  // While loading, size messages do not raise OnResize.
  if (!FComponentState.Contains(csLoading)) Resize();
}

void TkvCustomSplit::wmWindowPosChanged(TMessage& message) {
  TCustomControl::Dispatch(message);
  // After a move or resize, kvsSaveAsPercent keeps the percentages and rescales the bars: width
  // 200, frame 2, bar 6 gives an extent of 190, so 50% becomes position 95. Otherwise the
  // positions stay and the percentages follow.
  if (FOptions.Contains(kvsSaveAsPercent))
    PercentChange();
  else
    PositionChange();
}

// Only passes the message on; the panes realign themselves on their own visibility changes.
void TkvCustomSplit::cmVisibleChanged(TMessage& message) { TCustomControl::Dispatch(message); }

void TkvCustomSplit::Dispatch(TMessage& message) {
  // Each message listed goes to its handler; every other message goes to the base control.
  switch (message.Msg) {
    case WM_SIZE:
      WMSize(message);
      break;
    case WM_WINDOWPOSCHANGED:
      wmWindowPosChanged(message);
      break;
    case CM_VISIBLECHANGED:
      cmVisibleChanged(message);
      break;
    case WM_NCHITTEST:
      WMNCHitTest(message);
      break;
    case WM_SETCURSOR:
      WMSetCursor(message);
      break;
    case CM_DESIGNHITTEST:
      CMDesignHitTest(message);
      break;
    case WM_CAPTURECHANGED:
      WMCaptureChanged(message);
      break;
    case CM_MOUSEENTER:
      cmMouseEnter(message);
      break;
    case CM_MOUSELEAVE:
      cmMouseLeave(message);
      break;
    default:
      TCustomControl::Dispatch(message);
  }
}
