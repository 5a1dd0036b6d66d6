// Key and focus messages of windowed controls: the dialog-key step that
// runs before a key is dispatched, the key events, and what a control does
// when its window gets or loses the focus.
#include <vcl/Host.h>

#include "vcl/Controls.h"

namespace {

// The library stands before every dispatch of a key message.
[[maybe_unused]] const os::MessageFilter kPreviousFilter =
    os::SetMessageFilter(&TWinControl::IsKeyMsg);

bool Held(int vk) { return GetKeyState(vk) < 0; }

// The DLGC_ bit a control answers when it handles a dialog key itself; 0
// for a key that is no dialog key.
LRESULT DialogCodeOf(WPARAM key) {
  switch (key) {
    case VK_TAB:
      return DLGC_WANTTAB;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return DLGC_WANTARROWS;
    case VK_RETURN:
    case VK_ESCAPE:
      return DLGC_WANTALLKEYS;
    default:
      return 0;
  }
}

}  // namespace

TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState s;
  if (Held(VK_SHIFT)) s.Include(ssShift);
  if (Held(VK_CONTROL)) s.Include(ssCtrl);
  if (keyData & (LPARAM{1} << 29)) s.Include(ssAlt);
  return s;
}

bool TWinControl::IsKeyMsg(MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  TWinControl* control = FindControl(msg.hwnd);
  if (!control) return false;
  TMessage m{CN_KEYDOWN, msg.wParam, msg.lParam, 0};
  control->MainWndProc(m);
  return m.Result != 0;
}

void TWinControl::CNKeyDown(TMessage& m) {
  m.Result = 0;
  if (FComponentState.Contains(csDesigning)) return;
  const LRESULT mask = DialogCodeOf(m.WParam);
  if (mask == 0 || Perform(CM_WANTSPECIALKEY, m.WParam, 0) != 0 ||
      (Perform(WM_GETDLGCODE, 0, 0) & mask) != 0)
    return;
  if (TopParent()->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0) m.Result = 1;
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) { OnKeyDown(this, key, shift); }

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) { OnKeyUp(this, key, shift); }

void TWinControl::KeyPress(char& key) { OnKeyPress(this, key); }

void TWinControl::WMKeyDown(TMessage& m) {
  if (!FControlStyle.Contains(csNoStdEvents)) {
    auto key = static_cast<uint16_t>(m.WParam);
    KeyDown(key, KeyDataToShiftState(m.LParam));
    m.WParam = key;
    if (key == 0) return;
  }
  DefaultHandler(m);
}

void TWinControl::WMKeyUp(TMessage& m) {
  if (!FControlStyle.Contains(csNoStdEvents)) {
    auto key = static_cast<uint16_t>(m.WParam);
    KeyUp(key, KeyDataToShiftState(m.LParam));
    m.WParam = key;
    if (key == 0) return;
  }
  DefaultHandler(m);
}

void TWinControl::WMChar(TMessage& m) {
  if (!FControlStyle.Contains(csNoStdEvents)) {
    auto key = static_cast<char>(static_cast<unsigned char>(m.WParam));
    KeyPress(key);
    m.WParam = static_cast<unsigned char>(key);
    if (key == 0) return;
  }
  DefaultHandler(m);
}

bool TWinControl::DispatchFocusAndKeys(TMessage& m) {
  switch (m.Msg) {
    case WM_SETFOCUS:
      // The form learns which control has the focus; it may refuse.
      if (!TopParent()->SetFocusedControl(this)) return true;
      DefaultHandler(m);
      return true;
    case WM_KILLFOCUS:
      DefaultHandler(m);
      return true;
    case CN_KEYDOWN:
      CNKeyDown(m);
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      WMKeyDown(m);
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      WMKeyUp(m);
      return true;
    case WM_CHAR:
      WMChar(m);
      return true;
    case CM_ENTER:
      DoEnter();
      return true;
    case CM_EXIT:
      DoExit();
      return true;
    case CM_DIALOGKEY:
    case CM_FOCUSCHANGED:
      // Children hear it too: a button in a pane takes Enter like one on
      // the form.
      Broadcast(m);
      return true;
    default:
      return false;
  }
}
