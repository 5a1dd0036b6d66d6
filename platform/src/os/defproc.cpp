// The default window procedure: what a window does with a message its own
// procedure leaves to the system. It sits above every other layer (it sizes
// and paints frames, paints, erases, sets the cursor, drops the capture,
// focuses an activated window, closes on Alt+F4) and registers itself with
// the window layer, which sends to it.
#include <vcl/Windows.h>

#include <algorithm>
#include <cstring>

#include "os/nonclient.h"
#include "os/state.h"

using namespace os;
using namespace os::internal;

namespace {

LRESULT HitTest(Window* w, TPoint pt) {
  const TRect window = WindowRectOnScreen(w);
  if (!PtInRect(window, pt)) return HTNOWHERE;
  if (PtInRect(ClientRectOnScreen(w), pt)) return HTCLIENT;
  const NonClientLayout l = LayoutNonClient(window, w->style, w->exStyle);
  if (!PtInRect(l.frameInner, pt)) return HTBORDER;
  if (PtInRect(l.closeBox, pt)) return HTCLOSE;
  if (PtInRect(l.caption, pt)) return HTCAPTION;
  if (PtInRect(l.vscroll, pt)) return HTVSCROLL;
  if (PtInRect(l.hscroll, pt)) return HTHSCROLL;
  if (!PtInRect(l.edgeInner, pt)) return HTBORDER;
  return HTNOWHERE;  // the corner between two scroll bars
}

// Tracking a press on a close box. The system takes the mouse while the
// button is held: a hidden window of its own holds the capture, so the mouse
// messages of the press reach neither the window nor its controls. Placed at
// the screen's origin, its client coordinates are screen coordinates. The box
// is shown pressed while the mouse stays over it; releasing the button over
// it sends WM_SYSCOMMAND SC_CLOSE.
constexpr const char* kTrackerClass = "#CloseBoxTracker";
HWND trackedWindow = nullptr;
HWND tracker = nullptr;

bool OverCloseBox(HWND h, LPARAM screenPoint) {
  return IsWindow(h) && SendMessage(h, WM_NCHITTEST, 0, screenPoint) == HTCLOSE;
}

void EndCloseTracking() {
  const HWND h = trackedWindow;
  const HWND t = tracker;
  trackedWindow = nullptr;
  tracker = nullptr;
  if (GetCapture() == t) ReleaseCapture();
  if (IsWindow(h)) SetCloseBoxPressed(h, false);
  DestroyWindow(t);
}

LRESULT TrackerProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (h != tracker) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_MOUSEMOVE:
      if (IsWindow(trackedWindow))
        SetCloseBoxPressed(trackedWindow, OverCloseBox(trackedWindow, lParam));
      else
        EndCloseTracking();
      return 0;
    case WM_LBUTTONUP: {
      const HWND target = trackedWindow;
      const bool over = OverCloseBox(target, lParam);
      EndCloseTracking();
      if (over) SendMessage(target, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Someone else took the mouse: the press is cancelled.
      EndCloseTracking();
      return 0;
    default:
      return DefWindowProc(h, msg, wParam, lParam);
  }
}

void TrackCloseBox(HWND h) {
  if (tracker) EndCloseTracking();
  WNDCLASS wc;
  if (!GetClassInfo(nullptr, kTrackerClass, &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = TrackerProc;
    wc.lpszClassName = kTrackerClass;
    RegisterClass(&wc);
  }
  const HWND t = CreateWindowEx(0, kTrackerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                nullptr, nullptr);
  if (!t) return;
  tracker = t;
  trackedWindow = h;
  SetCapture(t);
  SetCloseBoxPressed(h, true);
}

// The window layer calls the default window procedure through this.
[[maybe_unused]] const bool kDefaultProc = SetDefaultWindowProc(DefWindowProc);

}  // namespace

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(h);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      TRect* r = wParam
                     ? (lParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : nullptr)
                     : reinterpret_cast<TRect*>(lParam);
      if (r) *r = LayoutNonClient(*r, w->style, w->exStyle).client;
      return 0;
    }
    case WM_NCHITTEST:
      return HitTest(w, TPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
      PaintNonClient(h);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      const HBRUSH brush = w->cls->wc.hbrBackground;
      if (!brush) return 0;
      const HDC dc = reinterpret_cast<HDC>(wParam);
      TRect box;
      GetClipBox(dc, &box);
      FillRect(dc, &box, brush);
      return 1;
    }
    case WM_SETCURSOR: {
      if (w->style & WS_CHILD) {
        const HWND parent = w->parent;
        if (parent != GetDesktopWindow() && SendMessage(parent, WM_SETCURSOR, wParam, lParam))
          return TRUE;
        if (!(w = Find(h))) return FALSE;
      }
      if (LOWORD(lParam) == HTCLIENT && w->cls->wc.hCursor) SetCursor(w->cls->wc.hCursor);
      return FALSE;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      const UINT flags = pos->flags;
      if (!(flags & SWP_NOCLIENTMOVE)) {
        SendMessage(h, WM_MOVE, 0, PackPoint(w->client.Left, w->client.Top));
        if (!(w = Find(h))) return 0;
      }
      if (!(flags & SWP_NOCLIENTSIZE)) {
        SendMessage(h, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(w->client.Width()),
                               static_cast<WORD>(w->client.Height())));
      }
      return 0;
    }
    case WM_SETREDRAW:
      // Redrawing off takes the visible bit alone: the window stays where it
      // is on screen, but neither it nor its children paint or are painted
      // over until redrawing is back on; the caller then invalidates.
      if (((w->style & WS_VISIBLE) != 0) != (wParam != 0)) {
        w->style = wParam ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
        ++S().layoutEpoch;
      }
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:  // a quick second press on the box is a press too
      if (wParam == static_cast<WPARAM>(HTCLOSE)) TrackCloseBox(h);
      return 0;
    case WM_CLOSE:
      DestroyWindow(h);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(h);
      return 0;
    case WM_MOUSEACTIVATE:
      // A child asks its parent first; a window that does not say otherwise
      // is activated and gets the press.
      if (w->style & WS_CHILD) {
        const HWND parent = w->parent;
        if (parent != GetDesktopWindow())
          if (const LRESULT answer = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam))
            return answer;
      }
      return MA_ACTIVATE;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window.
      if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (LPARAM{1} << 29)))
        if (const HWND top = TopLevelOf(h)) SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(h, WM_CLOSE, 0, 0);
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == h) ReleaseCapture();
      return 0;
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      // The caption shows the text.
      if ((w->style & WS_CAPTION) == WS_CAPTION && IsShown(w)) PaintNonClient(h);
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      const size_t n = std::min<size_t>(w->text.size(), wParam - 1);
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    default:
      return 0;
  }
}
