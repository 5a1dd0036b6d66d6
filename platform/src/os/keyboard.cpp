// The keyboard, the focus and the active window. A key press changes the key
// state and posts the key message to the focus window (or the active window
// when no window has the focus); the message loop translates it into a
// character. The active window is the top-level window the user works in:
// showing, clicking, hiding, disabling and destroying windows move it, and
// with it the focus.
#include <vcl/Windows.h>

#include "os/input.h"
#include "os/queue.h"

using namespace os;
using namespace os::internal;

namespace {

bool KeyIsDown(int vk) { return vk > 0 && vk < 256 && Input().keyDown[vk]; }

[[maybe_unused]] const bool kKeyStateSource = SetKeyStateSource(KeyIsDown);

bool IsTopLevel(const Window* w) {
  const Window* parent = w ? Find(w->parent) : nullptr;
  return parent && IsDesktop(parent) && !(w->style & WS_CHILD);
}

bool CanActivate(HWND h) {
  Window* w = FindNonDesktop(h);
  return w && IsTopLevel(w) && IsShown(w) && !(w->style & WS_DISABLED);
}

// Whether the window is h or lies in it.
bool Within(HWND wnd, HWND h) {
  for (Window* w = Find(wnd); w && !IsDesktop(w); w = Find(w->parent))
    if (w->handle == h) return true;
  return false;
}

// The topmost top-level window other than `leaving` that can be activated.
HWND NextToActivate(HWND leaving) {
  Window* desktop = Find(GetDesktopWindow());
  if (!desktop) return nullptr;
  for (HWND h : desktop->children)
    if (h != leaving && CanActivate(h)) return h;
  return nullptr;
}

// The window `leaving` goes out of use (hidden, disabled or about to be
// destroyed): when it is the active window another one takes over, and when
// it holds the focus the focus moves to its top-level window if that one
// can still take it, or else to no window.
void LeaveUse(HWND leaving) {
  InputState& s = Input();
  if (s.active && s.active == leaving) {
    if (const HWND next = NextToActivate(leaving)) {
      ActivateWindow(next, WA_ACTIVE);
    } else {
      s.active = nullptr;
      SendMessage(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    }
  }
  if (s.focus && Within(s.focus, leaving)) {
    const HWND top = TopLevelOf(leaving);
    Window* tw = Find(top);
    const bool topUsable = top != leaving && tw && IsShown(tw) && AcceptsInput(top);
    SetFocus(topUsable ? top : nullptr);
  }
}

[[maybe_unused]] const bool kListening =
    AddWindowListener(WindowListener{nullptr, nullptr, nullptr,
                                     [](HWND h, bool shown, bool activate) {
                                       if (!shown)
                                         LeaveUse(h);
                                       else if (activate && CanActivate(h))
                                         ActivateWindow(h, WA_ACTIVE);
                                     },
                                     [](HWND h, bool enabled) {
                                       if (!enabled) LeaveUse(h);
                                     },
                                     [](HWND h) { LeaveUse(h); }});

// The key data of a key message.
LPARAM KeyData(BYTE scan, bool alt, bool wasDown, bool up) {
  uint32_t data = 1 | (uint32_t{scan} << 16);
  if (alt) data |= 1u << 29;
  if (wasDown) data |= 1u << 30;
  if (up) data |= 1u << 31;
  return static_cast<LPARAM>(data);
}

// Posts the key message of a press or release to the window that takes keys.
void PostKey(int vk, bool up, bool wasDown, BYTE scan) {
  InputState& s = Input();
  const HWND target = GetFocus() ? s.focus : s.active;
  if (!target || !Find(target) || !AcceptsInput(target)) return;
  // Alt's own release is still a system key.
  const bool alt = KeyIsDown(VK_MENU) || vk == VK_MENU;
  const bool sys = alt && !KeyIsDown(VK_CONTROL);
  const UINT msg = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
  PostMessage(target, msg, static_cast<WPARAM>(vk), KeyData(scan, alt, wasDown, up));
}

void Press(int vk, BYTE scan) {
  InputState& s = Input();
  const bool wasDown = s.keyDown[vk];
  s.keyDown[vk] = true;
  PostKey(vk, false, wasDown, scan);
}

void Release(int vk, BYTE scan) {
  Input().keyDown[vk] = false;
  PostKey(vk, true, true, scan);
}

}  // namespace

bool os::internal::AcceptsInput(HWND h) {
  Window* w = Find(h);
  if (!w || IsDesktop(w)) return false;
  for (; w && !IsDesktop(w); w = Find(w->parent))
    if (w->style & WS_DISABLED) return false;
  return true;
}

bool os::internal::ActivateWindow(HWND top, WORD how) {
  InputState& s = Input();
  if (top && !CanActivate(top)) return false;
  const HWND previous = s.active;
  if (top == previous) return true;
  s.active = top;
  if (previous && Find(previous))
    SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
  if (!top || s.active != top || !Find(top)) return true;
  const Window* desktop = Find(GetDesktopWindow());
  if (desktop && !desktop->children.empty() && desktop->children.front() != top) {
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!Find(top)) return true;
  }
  SendMessage(top, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
  // The focus lies in the active window: a window that handled WM_ACTIVATE
  // without focusing anything gets the focus itself.
  if (s.active == top && Find(top) && !Within(s.focus, top)) SetFocus(top);
  return true;
}

// ---------------------------------------------------------------------------
// The focus and the active window

HWND SetFocus(HWND wnd) {
  InputState& s = Input();
  const HWND previous = s.focus;
  if (wnd && (!FindNonDesktop(wnd) || !AcceptsInput(wnd))) return nullptr;
  if (wnd == previous) return previous;
  const HWND top = TopLevelOf(wnd);
  if (wnd && top != s.active && CanActivate(top)) {
    ActivateWindow(top, WA_ACTIVE);
    if (!Find(wnd) || s.focus == wnd) return previous;
  }
  const HWND losing = s.focus;
  s.focus = wnd;
  if (Find(losing)) SendMessage(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd), 0);
  if (wnd && s.focus == wnd && Find(wnd))
    SendMessage(wnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
  return previous;
}

HWND GetFocus() {
  InputState& s = Input();
  if (s.focus && !Find(s.focus)) s.focus = nullptr;
  return s.focus;
}

HWND SetActiveWindow(HWND wnd) {
  const HWND previous = GetActiveWindow();
  if (!ActivateWindow(wnd, WA_ACTIVE)) return nullptr;
  return previous;
}

HWND GetActiveWindow() {
  InputState& s = Input();
  if (s.active && !Find(s.active)) s.active = nullptr;
  return s.active;
}

// ---------------------------------------------------------------------------
// Host interface

namespace os {

void KeyDown(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 256) return;
  Press(virtualKey, 0);
  ProcessMessages();
}

void KeyUp(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 256) return;
  Release(virtualKey, 0);
  ProcessMessages();
}

void TypeChar(unsigned char c) {
  Press(VK_PACKET, c);
  ProcessMessages();
  Release(VK_PACKET, c);
  ProcessMessages();
}

}  // namespace os
