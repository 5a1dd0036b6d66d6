// TLabel: a caption drawn with DrawText over the parent's window, sized to
// its text when AutoSize is set.
#include "vcl/StdCtrls.h"

namespace {

// Paint indexes this table with FAlignment, so its entries must stay in the same order as the
// TAlignment values.
constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};

}  // namespace

// The class info is built once, on the first call, because it is a function-local static. Each
// Prop binds a published name to its getter and setter, and may add a Default value or a StoredBy
// predicate.
const TClassInfo& TLabel::StaticClass() {
  using T = TLabel;
  static const TClassInfo info =
      TClassBuilder<T>("TLabel")
          .Creatable()
          .Prop("Align", &T::Align, &T::SetAlign, Default{alNone})
          .Prop("Alignment", &T::Alignment, &T::SetAlignment, Default{taLeftJustify})
          .Prop("AutoSize", &T::AutoSize, &T::SetAutoSize, Default{true})
          .Prop("Caption", &T::Caption, &T::SetCaption)
          .Prop("Color", &T::Color, &T::SetColor, Default{clWindow}, StoredBy{&T::IsColorStored})
          .Prop("DragCursor", &T::DragCursor, &T::SetDragCursor, Default{crDrag})
          .Prop("DragMode", &T::DragMode, &T::SetDragMode, Default{dmManual})
          .Prop("Enabled", &T::Enabled, &T::SetEnabled, Default{true})
          .Prop("FocusControl", &T::FocusControl, &T::SetFocusControl)
          .Prop("Font", &T::Font, &T::SetFont, StoredBy{&T::IsFontStored})
          .Prop("ParentColor", &T::ParentColor, &T::SetParentColor, Default{true})
          .Prop("ParentFont", &T::ParentFont, &T::SetParentFont, Default{true})
          .Prop("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint, Default{true})
          .Prop("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar, Default{true})
          .Prop("ShowHint", &T::ShowHint, &T::SetShowHint, StoredBy{&T::IsShowHintStored})
          .Prop("Transparent", &T::Transparent, &T::SetTransparent, Default{false})
          .Prop("Visible", &T::Visible, &T::SetVisible, Default{true})
          .Prop("WordWrap", &T::WordWrap, &T::SetWordWrap, Default{false})
          .Prop("OnClick", &T::GetOnClick, &T::SetOnClick)
          .Prop("OnDblClick", &T::GetOnDblClick, &T::SetOnDblClick)
          .Prop("OnDragDrop", &T::GetOnDragDrop, &T::SetOnDragDrop)
          .Prop("OnDragOver", &T::GetOnDragOver, &T::SetOnDragOver)
          .Prop("OnEndDrag", &T::GetOnEndDrag, &T::SetOnEndDrag)
          .Prop("OnMouseDown", &T::GetOnMouseDown, &T::SetOnMouseDown)
          .Prop("OnMouseMove", &T::GetOnMouseMove, &T::SetOnMouseMove)
          .Prop("OnMouseUp", &T::GetOnMouseUp, &T::SetOnMouseUp);
  return info;
}

// The label starts opaque, so Paint fills its background until Transparent is set. Its initial
// size is 65 by 17 pixels.
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csReplicatable);
  FWidth = 65;
  FHeight = 17;
}

// Clearing the focus control here removes the free notification that SetFocusControl registered on
// that control.
TLabel::~TLabel() { SetFocusControl(nullptr); }

void TLabel::SetAlignment(TAlignment v) {
  // SetField returns false when the value is unchanged, so setting the same alignment causes no
  // repaint.
  if (!SetField(FAlignment, v)) return;
  Invalidate();
}

void TLabel::SetAutoSize(bool v) {
  // AdjustBounds does nothing unless AutoSize is on, so turning AutoSize off leaves the current
  // size in place.
  if (!SetField(FAutoSize, v)) return;
  AdjustBounds();
}

// The free notification is moved from the old control to the new one. When the control is
// destroyed, Notification then clears FFocusControl instead of leaving it pointing at a freed
// control.
void TLabel::SetFocusControl(TWinControl* v) {
  if (FFocusControl == v) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  if (v) v->FreeNotification(this);
}

void TLabel::SetShowAccelChar(bool v) {
  if (!SetField(FShowAccelChar, v)) return;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool v) {
  if (!SetField(FTransparent, v)) return;
  // csOpaque is kept in step with Transparent, so the label is opaque only while it fills its own
  // background.
  if (v)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

void TLabel::SetWordWrap(bool v) {
  if (!SetField(FWordWrap, v)) return;
  AdjustBounds();
  Invalidate();
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // The base class handles the notification first. Only the removal of the current focus control
  // clears the pointer.
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds returns early while csLoading is set, so the fit to the text is done once here,
  // after all properties have been read.
  AdjustBounds();
}

void TLabel::Dispatch(TMessage& m) {
  TGraphicControl::Dispatch(m);
  // Once the base class has applied a new caption or font, the label refits its bounds and
  // repaints.
  if (m.Msg == CM_TEXTCHANGED || m.Msg == CM_FONTCHANGED) {
    AdjustBounds();
    Invalidate();
  }
}

// With DT_CALCRECT, DrawText only measures: it widens or lengthens rect to fit the text and draws
// nothing. Without it, the text is drawn into rect.
void TLabel::DoDrawText(TRect& rect, UINT flags) {
  std::string text = Caption();
  // An empty caption measures as a space, so that the label keeps a height.
  if ((flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
  // Without prefix processing, an '&' is drawn as it stands instead of underlining the character
  // after it. This also means a lone "&" is measured as itself.
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  HDC dc = Canvas()->Handle();
  // DrawText takes an int length, so the caption size is clamped to the int range.
  const int count = static_cast<int>(std::min<size_t>(text.size(), INT32_MAX));
  // Measuring always takes this plain path, so a disabled label gets the same size as an enabled
  // one.
  if (Enabled() || (flags & DT_CALCRECT)) {
    ::DrawText(dc, text.c_str(), count, &rect, flags);
    return;
  }
  // Disabled: the text embossed, a highlight one pixel down and right under
  // the text in the shadow colour.
  TRect shifted = rect;
  OffsetRect(shifted, 1, 1);
  SetTextColor(dc, ColorToRGB(clBtnHighlight));
  ::DrawText(dc, text.c_str(), count, &shifted, flags);
  SetTextColor(dc, ColorToRGB(clBtnShadow));
  ::DrawText(dc, text.c_str(), count, &rect, flags);
}

void TLabel::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  if (!FTransparent) {
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(client);
  }
  // The clear brush and TRANSPARENT background mode stop DrawText from painting a background box
  // behind the glyphs, so a transparent label shows what lies beneath it.
  c->Brush()->SetStyle(bsClear);
  c->Font()->Assign(Font());
  SetBkMode(c->Handle(), TRANSPARENT);
  TRect r = client;
  DoDrawText(r, DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | kAlignments[FAlignment]);
}

// The canvas may have no handle outside painting, so measuring borrows a screen DC. Finally puts
// the previous handle back and releases the screen DC even if drawing throws.
void TLabel::AdjustBounds() {
  if (!FAutoSize || FComponentState.Contains(csLoading)) return;
  // Measured on a screen DC with the label's font, outside painting.
  HDC screenDc = GetDC(nullptr);
  // If no screen DC can be obtained, the bounds stay as they are.
  if (!screenDc) return;
  TCanvas* c = Canvas();
  const bool painting = c->HandleAllocated();
  HDC old = painting ? c->Handle() : nullptr;
  c->SetHandle(screenDc);
  // Measuring starts from the client rectangle. With DT_WORDBREAK, the width is kept and the
  // bottom grows to fit the text. Without it, the right edge moves to the text's width.
  TRect r = ClientRect();
  {
    Finally restore{[&] {
      c->SetHandle(old);
      ReleaseDC(nullptr, screenDc);
    }};
    c->Font()->Assign(Font());
    DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
  }
  int64_t left = FLeft;
  // A right-justified label keeps its right edge fixed. For example, FWidth 65 and a measured
  // right of 40 move left by 25. The sum is computed in 64 bits and saturated back to 32 bits.
  if (FAlignment == taRightJustify) left += int64_t{FWidth} - r.Right;
  // Wrapped text keeps the label's width and fits its height.
  SetBounds(Saturate32(left), FTop, FWordWrap ? FWidth : r.Right, r.Bottom);
}
