// Mouse input and the capture: an injected mouse event finds its window
// (the capture holder, or the window under the mouse and its hit-test
// code), activates its top-level window on a press (WM_MOUSEACTIVATE), sets
// the cursor through WM_SETCURSOR, and posts the mouse message in the
// window's client coordinates or, over the non-client area, in screen
// coordinates.
#include "os/input.h"

#include <vcl/Windows.h>

#include <algorithm>
#include <cstdlib>

#include "os/queue.h"

using namespace os;
using namespace os::internal;

InputState& os::internal::Input() {
  static auto* state = new InputState;
  return *state;
}

namespace {

// A window that goes away loses the capture, the focus and the activation.
[[maybe_unused]] const bool kListening =
    AddWindowListener(WindowListener{[](HWND h) {
                                       InputState& s = Input();
                                       if (s.capture == h) s.capture = nullptr;
                                       if (s.focus == h) s.focus = nullptr;
                                       if (s.active == h) s.active = nullptr;
                                     },
                                     nullptr, [] { Input() = InputState{}; }});

// Queued messages carry the cursor position.
[[maybe_unused]] const bool kCursorPosSource = SetCursorPosSource([] { return Input().cursorPos; });

constexpr UINT kDoubleClickTime = 500;

enum class Event { Move, Down, Up };

int Index(MouseButton b) { return static_cast<int>(b); }

// The client message of an event; the non-client one is 0xA0 below it.
UINT ClientMessage(Event e, int button, bool dbl) {
  if (e == Event::Move) return WM_MOUSEMOVE;
  static constexpr UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  const UINT down = kDown[button];
  if (e == Event::Up) return down + 1;
  return dbl ? down + 2 : down;
}
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

WPARAM KeyState() {
  const InputState& s = Input();
  WPARAM k = 0;
  if (s.buttonDown[0]) k |= MK_LBUTTON;
  if (s.buttonDown[1]) k |= MK_RBUTTON;
  if (s.buttonDown[2]) k |= MK_MBUTTON;
  if (s.keyDown[VK_SHIFT]) k |= MK_SHIFT;
  if (s.keyDown[VK_CONTROL]) k |= MK_CONTROL;
  return k;
}

// Whether a press continues the last one into a double click; a double
// click ends the sequence, so a third press starts a new one.
bool IsDoubleClick(HWND target, int button, bool client) {
  InputState& s = Input();
  const InputState::Press& last = s.lastPress;
  const Window* w = Find(target);
  const bool allowed = !client || (w && (w->cls->wc.style & CS_DBLCLKS));
  const bool dbl =
      allowed && last.valid && last.wnd == target && last.button == button &&
      Clock() - last.time < GetDoubleClickTime() &&
      std::abs(int64_t{s.cursorPos.X} - last.pt.X) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
      std::abs(int64_t{s.cursorPos.Y} - last.pt.Y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  if (dbl)
    s.lastPress = InputState::Press{};
  else
    s.lastPress = InputState::Press{true, target, button, Clock(), s.cursorPos};
  return dbl;
}

// A press in a top-level window that is not the active one asks the window
// (WM_MOUSEACTIVATE, which the default window procedure passes up to the
// parent first) whether to activate it. Answers false when the press is to
// be eaten.
bool MouseActivate(HWND target, LRESULT code, UINT msg) {
  const HWND top = TopLevelOf(target);
  if (!top || top == Input().active) return true;
  const LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                     MAKELPARAM(static_cast<WORD>(code), static_cast<WORD>(msg)));
  if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) ActivateWindow(top, WA_CLICKACTIVE);
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT && Find(target);
}

// Delivers the event at the present mouse position and button state.
void Deliver(Event e, int button) {
  InputState& s = Input();
  const TPoint pt = s.cursorPos;
  if (Window* cw = Find(s.capture)) {
    const HWND target = cw->handle;
    // A disabled window (or one in a disabled window) takes no mouse input,
    // also while it holds the capture.
    if (!AcceptsInput(target)) return;
    const bool dbl = e == Event::Down && IsDoubleClick(target, button, true);
    const TPoint o = ClientOrigin(cw);
    PostMessage(target, ClientMessage(e, button, dbl), KeyState(),
                PackPoint(pt.X - o.X, pt.Y - o.Y));
    return;
  }
  LRESULT code = HTNOWHERE;
  const HWND target = HitTestPoint(pt, &code);
  if (!target) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (e == Event::Down) s.lastPress = InputState::Press{};
    return;
  }
  const bool client = code == HTCLIENT;
  const bool dbl = e == Event::Down && IsDoubleClick(target, button, client);
  const UINT msg = ClientMessage(e, button, dbl);
  if (e == Event::Down && !MouseActivate(target, code, msg)) return;
  SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
              MAKELPARAM(static_cast<WORD>(code), static_cast<WORD>(msg)));
  Window* w = Find(target);
  if (!w) return;
  if (client) {
    const TPoint o = ClientOrigin(w);
    PostMessage(target, msg, KeyState(), PackPoint(pt.X - o.X, pt.Y - o.Y));
  } else {
    PostMessage(target, msg - kNonClientOffset, static_cast<WPARAM>(code), PackPoint(pt.X, pt.Y));
  }
}

TPoint OnScreen(TPoint p) {
  const TRect screen = ScreenRect();
  return TPoint{std::clamp(p.X, screen.Left, screen.Right - 1),
                std::clamp(p.Y, screen.Top, screen.Bottom - 1)};
}

}  // namespace

// ---------------------------------------------------------------------------
// The mouse position and key state

BOOL GetCursorPos(TPoint* point) {
  if (!point) return FALSE;
  *point = Input().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  Input().cursorPos = OnScreen(TPoint{x, y});
  Deliver(Event::Move, 0);
  return TRUE;
}

int16_t GetKeyState(int virtualKey) {
  const InputState& s = Input();
  bool down = false;
  switch (virtualKey) {
    case VK_LBUTTON:
      down = s.buttonDown[0];
      break;
    case VK_RBUTTON:
      down = s.buttonDown[1];
      break;
    case VK_MBUTTON:
      down = s.buttonDown[2];
      break;
    default:
      down = virtualKey > 0 && virtualKey < 256 && s.keyDown[virtualKey];
      break;
  }
  return down ? static_cast<int16_t>(0x8000) : int16_t{0};
}

int16_t GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

UINT GetDoubleClickTime() { return kDoubleClickTime; }

// ---------------------------------------------------------------------------
// The capture

HWND SetCapture(HWND wnd) {
  InputState& s = Input();
  const HWND previous = s.capture;
  if (!wnd) {
    ReleaseCapture();
    return previous;
  }
  if (!FindNonDesktop(wnd)) return nullptr;
  if (wnd == previous) return previous;
  s.capture = wnd;
  if (Find(previous)) SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(wnd));
  return previous;
}

HWND GetCapture() {
  InputState& s = Input();
  if (s.capture && !Find(s.capture)) s.capture = nullptr;
  return s.capture;
}

BOOL ReleaseCapture() {
  InputState& s = Input();
  const HWND previous = s.capture;
  if (!previous) return TRUE;
  s.capture = nullptr;
  if (Find(previous)) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Host interface

namespace os {

void MouseMove(TPoint screenPoint) {
  Input().cursorPos = OnScreen(screenPoint);
  Deliver(Event::Move, 0);
  ProcessMessages();
}

void MouseDown(MouseButton button) {
  InputState& s = Input();
  s.buttonDown[Index(button)] = true;
  Deliver(Event::Down, Index(button));
  ProcessMessages();
}

void MouseUp(MouseButton button) {
  InputState& s = Input();
  s.buttonDown[Index(button)] = false;
  Deliver(Event::Up, Index(button));
  ProcessMessages();
}

void Click(TPoint screenPoint, MouseButton button) {
  MouseMove(screenPoint);
  MouseDown(button);
  MouseUp(button);
}

TPoint CursorPos() { return Input().cursorPos; }

void SetKeyDown(int virtualKey, bool down) {
  if (virtualKey > 0 && virtualKey < 256) Input().keyDown[virtualKey] = down;
}

}  // namespace os
