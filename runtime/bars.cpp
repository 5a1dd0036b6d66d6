// The bars: their rectangles, the cursor over them, the hot state and the
// designer's question whether the split wants a mouse message.
#include "geometry.h"
#include "module.h"
#include "ziVivire.h"

TRect TkvCustomSplit::GetVBarRect() const { return Geometry(ClientRect()).VBar; }

TRect TkvCustomSplit::GetHBarRect() const { return Geometry(ClientRect()).HBar; }

void TkvCustomSplit::SetMouseOver(bool value) {
  if (!SetField(FMouseOver, value)) return;
  Repaint();
}

void TkvCustomSplit::WMNCHitTest(TMessage& message) {
  TCustomControl::Dispatch(message);
  FHitPoint = TPoint{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
}

// The default window procedure of a pane passes its WM_SETCURSOR to the
// split first. Such a relayed message (its cursor window is the pane) comes
// without a WM_NCHITTEST of the split's own, so the split tests no point
// for it: it leaves the cursor to the pane and ends the hot state.
void TkvCustomSplit::WMSetCursor(TMessage& message) {
  HWND cursorWnd = reinterpret_cast<HWND>(message.WParam);
  if (cursorWnd != WindowHandle()) {
    TCustomControl::Dispatch(message);
    SetMouseOver(false);
    return;
  }
  FHitPoint = ScreenToClient(FHitPoint);
  const bool bars = static_cast<int16_t>(LOWORD(message.LParam)) == HTCLIENT &&
                    (!FLocked || FComponentState.Contains(csDesigning));
  if (bars) {
    const TkvsGeometry g = Geometry(ClientRect());
    const bool overV = PtInRect(g.VBar, FHitPoint);
    const bool overH = PtInRect(g.HBar, FHitPoint);
    if (overV && overH) {
      if (!SplitCursorHandle) SplitCursorHandle = LoadCursor(ZiVivireInstance(), "SplitCursor");
      ::SetCursor(SplitCursorHandle);
      SetMouseOver(true);
      return;
    }
    if (overV) {
      ::SetCursor(Screen->Cursors(crHSplit));
      SetMouseOver(true);
      return;
    }
    if (overH) {
      ::SetCursor(Screen->Cursors(crVSplit));
      SetMouseOver(true);
      return;
    }
  }
  TCustomControl::Dispatch(message);
  SetMouseOver(false);
}

void TkvCustomSplit::CMDesignHitTest(TMessage& message) {
  message.Result =
      (PtInRect(GetHBarRect(), FHitPoint) || PtInRect(GetVBarRect(), FHitPoint) || FDragging) ? 1
                                                                                              : 0;
}
