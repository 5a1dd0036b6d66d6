/*
 * Works out and draws a window's non-client area from its style bits. LayoutNonClient peels the
 * window rectangle from the outside in (frame, caption strip, client edge, then scroll bars), and
 * PaintNonClient draws those pieces in window-relative coordinates on a DC that has the client
 * area clipped out. FrameWidth is shared with AdjustWindowRectEx, so both use the same frame
 * thickness. Which window's close box is drawn pressed is a single file-wide handle, set through
 * SetCloseBoxPressed, which repaints the frames whose look changed.
 */
#include "os/nonclient.h"

#include <algorithm>
#include <string>

#include "os/gdi.h"
#include "os/state.h"

namespace os::internal {

namespace {

// Insets a rectangle without letting it turn inside out.
TRect Inset(const TRect& r, int l, int t, int rt, int b) {
  // Plain subtraction can cross over: insetting {0,0,10,10} by 6 on every side gives {6,6,4,4}.
  // The clamps below turn that into the empty {6,6,6,6}, keeping Left and Top no further than the
  // original Right and Bottom.
  TRect out{r.Left + l, r.Top + t, r.Right - rt, r.Bottom - b};
  out.Left = std::min(out.Left, r.Right);
  out.Top = std::min(out.Top, r.Bottom);
  out.Right = std::max(out.Right, out.Left);
  out.Bottom = std::max(out.Bottom, out.Top);
  return out;
}

}  // namespace

// The checks run in priority order, so a sizing frame wins over a dialog frame, and a dialog frame
// wins over a thin border; with none of these styles the window has no frame.
int FrameWidth(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

NonClientLayout LayoutNonClient(const TRect& window, DWORD style, DWORD exStyle) {
  NonClientLayout l;
  const int frame = FrameWidth(style, exStyle);
  l.frameInner = Inset(window, frame, frame, frame, frame);
  TRect rest = l.frameInner;
  // WS_CAPTION is made of two bits, so both must be set; a lone WS_BORDER or WS_DLGFRAME bit does
  // not make a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    const int cy = GetSystemMetrics(SM_CYCAPTION);
    // The caption takes the top min(cy, height) rows of what is left. With 100 rows and a cy of
    // 18, the bottom inset is 82 and the caption is 18 rows; in a window shorter than cy, it fills
    // all of it.
    l.caption = Inset(rest, 0, 0, 0, rest.Height() - std::min(cy, rest.Height()));
    // This insets by the full cy; Inset's clamping leaves rest empty rather than inverted when the
    // caption used everything.
    rest = Inset(rest, 0, cy, 0, 0);
    if (style & WS_SYSMENU) {
      // A button two pixels in from the caption's right and top edges.
      const int w = GetSystemMetrics(SM_CXSIZE) - 2;
      const int h = GetSystemMetrics(SM_CYSIZE) - 4;
      const TRect box{l.caption.Right - 2 - w, l.caption.Top + 2, l.caption.Right - 2,
                      l.caption.Top + 2 + h};
      // The box is kept only when it fits inside the caption; otherwise closeBox stays empty, and
      // CaptionText and CloseBox skip it.
      if (box.Left >= l.caption.Left && box.Bottom <= l.caption.Bottom) l.closeBox = box;
    }
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    const int e = GetSystemMetrics(SM_CXEDGE);
    rest = Inset(rest, e, e, e, e);
  }
  l.edgeInner = rest;
  const int vs = (style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int hs = (style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  // The scroll bars come off the right and bottom of the area inside the client edge, and the
  // client is what remains.
  l.client = Inset(rest, 0, 0, vs, hs);
  // The vertical bar stops at the client's bottom and the horizontal bar at the client's right.
  // This leaves the corner square between them to PaintNonClient's filler.
  if (vs) l.vscroll = TRect{l.client.Right, rest.Top, rest.Right, l.client.Bottom};
  if (hs) l.hscroll = TRect{rest.Left, l.client.Bottom, l.client.Right, rest.Bottom};
  return l;
}

}  // namespace os::internal

// Grows a client rectangle into the window rectangle by the same frame, caption and client edge
// that LayoutNonClient takes off; the menu argument plays no part.
BOOL AdjustWindowRectEx(TRect* rect, DWORD style, BOOL /*menu*/, DWORD exStyle) {
  if (!rect) return FALSE;
  // The offsets are 64-bit so that subtracting from or adding to extreme coordinates cannot wrap
  // before the results go through Saturate32.
  int64_t l = 0, t = 0;
  const int frame = os::internal::FrameWidth(style, exStyle);
  l += frame;
  t += frame;
  // The caption is added only to the top edge, below.
  int64_t caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  if (exStyle & WS_EX_CLIENTEDGE) {
    l += GetSystemMetrics(SM_CXEDGE);
    t += GetSystemMetrics(SM_CYEDGE);
  }
  *rect = TRect{Saturate32(rect->Left - l), Saturate32(rect->Top - t - caption),
                Saturate32(rect->Right + l), Saturate32(rect->Bottom + t)};
  return TRUE;
}

namespace os::internal {

namespace {

void Fill(HDC dc, const TRect& r, int color) {
  if (!IsRectEmpty(r)) FillRect(dc, &r, GetSysColorBrush(color));
}

// One ring of a 3D edge: top and left in one colour, bottom and right in the
// other. Answers the rectangle inside it.
TRect EdgeRing(HDC dc, const TRect& r, int topLeft, int bottomRight) {
  // An empty rectangle is passed back unchanged, so nested EdgeRing calls on a shrinking rectangle
  // stop drawing without extra checks.
  if (IsRectEmpty(r)) return r;
  // The top row stops one pixel short of the right end, and the left column one pixel short of the
  // bottom. The top-right and bottom-left corner pixels therefore take the bottom-right colour.
  Fill(dc, TRect{r.Left, r.Top, r.Right - 1, r.Top + 1}, topLeft);
  Fill(dc, TRect{r.Left, r.Top, r.Left + 1, r.Bottom - 1}, topLeft);
  Fill(dc, TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
  Fill(dc, TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
  return Inset(r, 1, 1, 1, 1);
}

void Ring(HDC dc, const TRect& r, int width, int color) {
  const TRect in = Inset(r, width, width, width, width);
  // The top and bottom bands run the full width, and the side bands run only between them, so no
  // pixel is filled twice.
  Fill(dc, TRect{r.Left, r.Top, r.Right, in.Top}, color);
  Fill(dc, TRect{r.Left, in.Bottom, r.Right, r.Bottom}, color);
  Fill(dc, TRect{r.Left, in.Top, in.Left, in.Bottom}, color);
  Fill(dc, TRect{in.Right, in.Top, r.Right, in.Bottom}, color);
}

void ScrollBar(HDC dc, const TRect& bar, bool vertical, const SCROLLINFO& si) {
  if (IsRectEmpty(bar)) return;
  Fill(dc, bar, COLOR_SCROLLBAR);
  // The two arrow buttons, square, at the ends.
  const int size =
      vertical ? std::min(bar.Width(), bar.Height() / 2) : std::min(bar.Height(), bar.Width() / 2);
  const TRect first = vertical ? TRect{bar.Left, bar.Top, bar.Right, bar.Top + size}
                               : TRect{bar.Left, bar.Top, bar.Left + size, bar.Bottom};
  const TRect last = vertical ? TRect{bar.Left, bar.Bottom - size, bar.Right, bar.Bottom}
                              : TRect{bar.Right - size, bar.Top, bar.Right, bar.Bottom};
  // The thumb, between the buttons, sized by the page and placed by the
  // position, when there is something to scroll.
  const int64_t span = int64_t{si.nMax} - si.nMin + 1;
  const int track = (vertical ? bar.Height() : bar.Width()) - 2 * size;
  TRect thumb{};
  // Requiring track > 8 keeps the clamp below valid, since its lower bound of 8 must not exceed
  // track. A page that covers the whole range shows no thumb.
  if (span > 1 && si.nPage < span && track > 8) {
    const int64_t page = std::max<int64_t>(si.nPage, 1);
    // The thumb length is proportional to page / span. With a track of 100, a page of 10 and a
    // span of 100, len is 10; with a span of 10000, it would be 0 and is clamped up to 8.
    const int len = static_cast<int>(std::clamp<int64_t>(track * page / span, 8, track));
    const int64_t range = span - page;
    const int off =
        range > 0 ? static_cast<int>(int64_t{track - len} * (si.nPos - si.nMin) / range) : 0;
    const int start = size + std::clamp(off, 0, track - len);
    thumb = vertical ? TRect{bar.Left, bar.Top + start, bar.Right, bar.Top + start + len}
                     : TRect{bar.Left + start, bar.Top, bar.Left + start + len, bar.Bottom};
  }
  // The buttons and thumb get the same raised two-ring edge; an empty thumb (nothing to scroll) is
  // skipped.
  for (const TRect& b : {first, last, thumb}) {
    if (IsRectEmpty(b)) continue;
    Fill(dc, b, COLOR_BTNFACE);
    EdgeRing(dc, EdgeRing(dc, b, COLOR_3DLIGHT, COLOR_3DDKSHADOW), COLOR_BTNHIGHLIGHT,
             COLOR_BTNSHADOW);
  }
}

// The window whose close box is shown pressed.
HWND pressedCloseBox = nullptr;

// The caption's font: bold, the size of dialog text.
HFONT CaptionFont() {
  // The font is created once on first use and kept for the life of the process. The negative
  // height asks for a character height of 11 rather than a cell height.
  static const HFONT font =
      CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  return font;
}

void CaptionText(HDC dc, const TRect& caption, const TRect& closeBox, const std::string& text) {
  if (IsRectEmpty(caption) || text.empty()) return;
  // Text starts 2 pixels inside the caption and stops 2 pixels short of the close box when there
  // is one, or of the caption's right end otherwise.
  TRect r{caption.Left + 2, caption.Top,
          IsRectEmpty(closeBox) ? caption.Right - 2 : closeBox.Left - 2, caption.Bottom};
  if (IsRectEmpty(r)) return;
  const HGDIOBJ oldFont = SelectObject(dc, CaptionFont());
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  SetBkMode(dc, TRANSPARENT);
  // DT_NOPREFIX shows '&' in window titles literally instead of as an underline marker.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // This restores the DC's previous font so that the shared caption font is not left selected.
  SelectObject(dc, oldFont);
}

// A small raised button with a cross; pressed, its edges are sunken and the
// cross moves one pixel right and down.
void CloseBox(HDC dc, const TRect& box, bool pressed) {
  if (IsRectEmpty(box)) return;
  Fill(dc, box, COLOR_BTNFACE);
  // Pressed swaps each ring's colours, so the light edges go to the bottom and right and the
  // button looks sunken.
  if (pressed)
    EdgeRing(dc, EdgeRing(dc, box, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT), COLOR_BTNSHADOW,
             COLOR_3DLIGHT);
  else
    EdgeRing(dc, EdgeRing(dc, box, COLOR_3DLIGHT, COLOR_3DDKSHADOW), COLOR_BTNHIGHLIGHT,
             COLOR_BTNSHADOW);
  // Two diagonal strokes, two pixels wide, in a square centred in the button.
  const int size = std::min(box.Width(), box.Height()) - 7;
  // Below 2 pixels there is no room for a stroke, so the button stays without a cross.
  if (size < 2) return;
  const int shift = pressed ? 1 : 0;
  // The cross is centred in the button. For a 16 x 14 box, size is 7, x0 is Left + 4 and y0 is Top
  // + 3, plus one more pixel each way when pressed.
  const int x0 = box.Left + (box.Width() - size) / 2 + shift;
  const int y0 = box.Top + (box.Height() - size) / 2 + shift;
  for (int i = 0; i < size; ++i) {
    // Each row i fills two pixels on the falling diagonal (from the left) and two on the rising
    // diagonal (from the right).
    Fill(dc, TRect{x0 + i, y0 + i, x0 + i + 2, y0 + i + 1}, COLOR_BTNTEXT);
    Fill(dc, TRect{x0 + size - 1 - i, y0 + i, x0 + size + 1 - i, y0 + i + 1}, COLOR_BTNTEXT);
  }
}

}  // namespace

void SetCloseBoxPressed(HWND wnd, bool pressed) {
  // Pressing one window's box takes the pressed state away from any other window. Releasing
  // applies only when wnd is the window currently pressed, so releasing some other window changes
  // nothing.
  const HWND before = pressedCloseBox;
  if (pressed)
    pressedCloseBox = wnd;
  else if (pressedCloseBox == wnd)
    pressedCloseBox = nullptr;
  // Frames are repainted only when the pressed window actually changed. The previous window is
  // repainted too, so that its box shows released again.
  if (before != pressedCloseBox) {
    if (before && before != wnd) PaintNonClient(before);
    PaintNonClient(wnd);
  }
}

// A null handle never counts as pressed, even while no box is pressed.
bool CloseBoxPressed(HWND wnd) { return wnd && pressedCloseBox == wnd; }

void PaintNonClient(HWND wnd) {
  Window* w = Find(wnd);
  // A window whose window and client rectangles coincide has no non-client area to draw.
  if (!w || w->window == w->client) return;
  // Layout and drawing work in window-relative coordinates, with the window's top-left corner at
  // 0, 0, so the client rectangle is shifted by the window's origin.
  const TRect window{0, 0, w->window.Width(), w->window.Height()};
  const TRect client{w->client.Left - w->window.Left, w->client.Top - w->window.Top,
                     w->client.Right - w->window.Left, w->client.Bottom - w->window.Top};
  const DWORD style = w->style;
  const DWORD ex = w->exStyle;
  const NonClientLayout l = LayoutNonClient(window, style, ex);

  DrawArea area = WindowDrawArea(w, Area::Window, nullptr);
  HDC dc = CreateDc(wnd, area.origin, std::move(area.visible), false);
  // Clipping out the client area keeps frame and edge fills from painting over what the
  // application draws there.
  ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
  const int frame = FrameWidth(style, ex);
  // A one-pixel frame is a plain line. Thicker frames get a raised two-pixel 3D edge, and the
  // remaining frame - 2 pixels are filled in the border or button colour.
  if (frame == 1) {
    Ring(dc, window, 1, COLOR_WINDOWFRAME);
  } else if (frame > 1) {
    const TRect in = EdgeRing(dc, EdgeRing(dc, window, COLOR_3DLIGHT, COLOR_3DDKSHADOW),
                              COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    Ring(dc, in, frame - 2, (style & WS_THICKFRAME) ? COLOR_ACTIVEBORDER : COLOR_BTNFACE);
  }
  // The caption is filled before its text and close box are drawn on top; an empty caption fills
  // nothing.
  Fill(dc, l.caption, COLOR_ACTIVECAPTION);
  CaptionText(dc, l.caption, l.closeBox, w->text);
  CloseBox(dc, l.closeBox, CloseBoxPressed(wnd));
  if (ex & WS_EX_CLIENTEDGE) {
    // The sunken client edge starts below the caption, because the layout put the caption above
    // the edge.
    const TRect outer =
        l.caption.Bottom > l.frameInner.Top
            ? TRect{l.frameInner.Left, l.caption.Bottom, l.frameInner.Right, l.frameInner.Bottom}
            : l.frameInner;
    EdgeRing(dc, EdgeRing(dc, outer, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT), COLOR_3DDKSHADOW,
             COLOR_3DLIGHT);
  }
  ScrollBar(dc, l.vscroll, true, w->vscroll);
  ScrollBar(dc, l.hscroll, false, w->hscroll);
  // This fills the corner square that neither scroll bar covers when both are shown.
  if (!IsRectEmpty(l.vscroll) && !IsRectEmpty(l.hscroll))
    Fill(dc, TRect{l.vscroll.Left, l.hscroll.Top, l.vscroll.Right, l.hscroll.Bottom},
         COLOR_BTNFACE);
  ReleaseDC(wnd, dc);
}

}  // namespace os::internal
