// Dragging a bar: an inverted strip on the screen while the button is held,
// or the bars following the mouse with AutoUpdate; the drop moves the bars.
#include "geometry.h"
#include "ziVivire.h"

namespace {

bool MovesVertical(TkvsDragBar b) { return b != TkvsDragBar::Horizontal; }
bool MovesHorizontal(TkvsDragBar b) { return b != TkvsDragBar::Vertical; }

}  // namespace

void TkvCustomSplit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft && (!FLocked || FComponentState.Contains(csDesigning))) {
    SetMouseCapture(true);
    FDragX = x;
    FDragY = y;
    const TPoint p{x, y};
    const TkvsGeometry g = Geometry(ClientRect());
    const bool overV = PtInRect(g.VBar, p);
    const bool overH = PtInRect(g.HBar, p);
    if (!overV && !overH) {
      TCustomControl::MouseDown(button, shift, x, y);
      return;
    }
    FDragBar =
        overV ? (overH ? TkvsDragBar::Both : TkvsDragBar::Vertical) : TkvsDragBar::Horizontal;
    FDragging = true;
    FDragOffsetX = Saturate32(int64_t{FDragX} - (int64_t{FPositionX} + FFrameWidth));
    FDragOffsetY = Saturate32(int64_t{FDragY} - (int64_t{FPositionY} + FFrameWidth));
    PaintBar();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TkvCustomSplit::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (shift.Contains(ssLeft) && FDragging) {
    PaintBar();
    // The strip's near edge stays within the frame .. the client size less
    // the bar width.
    FDragX = Saturate32(Limit(x, int64_t{FFrameWidth} + FDragOffsetX,
                              int64_t{ClientWidth()} - FBarWidth + FDragOffsetX));
    FDragY = Saturate32(Limit(y, int64_t{FFrameWidth} + FDragOffsetY,
                              int64_t{ClientHeight()} - FBarWidth + FDragOffsetY));
    PaintBar();
    if (FAutoUpdate) MoveBarsToDragPoint();
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TkvCustomSplit::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == mbLeft && FDragging) {
    SetMouseCapture(false);
    PaintBar();
    FDragging = false;
    MoveBarsToDragPoint();
    if (FComponentState.Contains(csDesigning)) {
      TCustomForm* form = GetParentForm(this);
      if (form && form->Designer()) form->Designer()->Modified();
    }
  }
  TCustomControl::MouseUp(button, shift, x, y);
  TriggerChangeEvent();
}

void TkvCustomSplit::MoveBarsToDragPoint() {
  const int32_t px = Saturate32(int64_t{FDragX} - FDragOffsetX - FFrameWidth);
  const int32_t py = Saturate32(int64_t{FDragY} - FDragOffsetY - FFrameWidth);
  switch (FDragBar) {
    case TkvsDragBar::Vertical:
      SetPositionX(px);
      break;
    case TkvsDragBar::Horizontal:
      SetPositionY(py);
      break;
    case TkvsDragBar::Both:
      SetPosition(TPoint{px, py});
      break;
  }
}

// The capture went away in the middle of a drag, to another window or to
// none while the left button is still held (a cancel): the strip is removed
// and the drag ends where it is, without moving the bars. At the button-up
// that ends a drag the button is already up when the capture goes, and the
// drop follows as usual.
void TkvCustomSplit::WMCaptureChanged(TMessage& message) {
  TCustomControl::Dispatch(message);
  HWND newHolder = reinterpret_cast<HWND>(message.LParam);
  if (newHolder == WindowHandle() || !FDragging) return;
  if (newHolder || GetKeyState(VK_LBUTTON) < 0) {
    PaintBar();
    FDragging = false;
  }
}

// The strips are screen rectangles worked out in 64 bits and saturated, and
// given to BitBlt with a width and height whose sum with the corner stays
// within 32 bits, whatever the positions and the bar width.
void TkvCustomSplit::PaintBar() {
  if (FAutoUpdate) return;
  HDC dc = GetDC(nullptr);
  Finally release{[dc] { ReleaseDC(nullptr, dc); }};
  auto invert = [dc](int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const int32_t l = Saturate32(left), t = Saturate32(top);
    BitBlt(dc, l, t, Saturate32(int64_t{Saturate32(right)} - l),
           Saturate32(int64_t{Saturate32(bottom)} - t), nullptr, 0, 0, DSTINVERT);
  };
  const TPoint o = ClientToScreen(TPoint{0, 0});
  const TkvsGeometry g = Geometry(ClientRect());
  if (MovesVertical(FDragBar)) {
    const int64_t left = int64_t{o.X} + FDragX - FDragOffsetX;
    invert(left, int64_t{o.Y} + g.VBar.Top, left + FBarWidth, int64_t{o.Y} + g.VBar.Bottom);
  }
  if (MovesHorizontal(FDragBar)) {
    const int64_t top = int64_t{o.Y} + FDragY - FDragOffsetY;
    invert(int64_t{o.X} + g.HBar.Left, top, int64_t{o.X} + g.HBar.Right, top + FBarWidth);
  }
}
