// The window manager: classes and windows, their styles, placement and
// metrics, sending and posting messages, the default window procedure, mouse
// input and the capture, cursors, update regions and painting, scroll bars,
// timers and message boxes.
#pragma once

#include "vcl/Messages.h"
#include "vcl/WinTypes.h"

VCL_BEGIN_API

// ---------------------------------------------------------------------------
// Window and class styles

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_SAVEBITS = 0x0800;

// Window longs
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;  // read only here
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;

// ---------------------------------------------------------------------------
// Window classes and windows

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
};

// SetWindowPos flags
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
// Set by the system in WM_WINDOWPOSCHANGED when the client area kept its size
// or its place; the default window procedure then sends no WM_SIZE or WM_MOVE.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

inline HWND const HWND_TOP = reinterpret_cast<HWND>(0);
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));

// ShowWindow commands
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;
constexpr int SW_SHOWNOACTIVATE = 4;

// GetWindow relations
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Scroll bar information
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// System metrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;

// Grows a client rectangle to the window rectangle that the styles give it:
// the frame, the caption and the client edge. Scroll bars are not counted,
// as on the platform. The result saturates at the limits of 32 bits.
BOOL AdjustWindowRectEx(TRect* rect, DWORD style, BOOL menu, DWORD exStyle);

// Class names compare without regard to case; registering a name twice fails
// (0). A class cannot be unregistered while windows of it exist.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE inst);
BOOL GetClassInfo(HINSTANCE inst, const char* className, WNDCLASS* out);

// Creates a window. A child (WS_CHILD) is placed in its parent's client
// coordinates, a top-level window in screen coordinates; the new window goes
// on top of its siblings. The window receives WM_NCCREATE, WM_NCCALCSIZE
// (wParam FALSE, lParam TRect*) and WM_CREATE (lParam: CREATESTRUCT*); a 0 or
// -1 answer destroys it again and gives 0. Then WM_SIZE and WM_MOVE, and with
// WS_VISIBLE what ShowWindow sends. A top-level window always gets
// WS_CLIPSIBLINGS, an overlapped one (neither WS_POPUP nor WS_CHILD) also
// WS_CAPTION; a parent given to a top-level window makes its top-level
// ancestor the owner, which destroys its owned windows with itself.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
// WM_DESTROY to the window, then to its descendants; WM_NCDESTROY to the
// descendants, then to the window; the handle is then invalid, its timers and
// queued messages are gone and what it covered is invalidated.
BOOL DestroyWindow(HWND wnd);
BOOL IsWindow(HWND wnd);
BOOL IsWindowVisible(HWND wnd);  // the window and all its ancestors have WS_VISIBLE
BOOL IsWindowEnabled(HWND wnd);
BOOL EnableWindow(HWND wnd, BOOL enable);
BOOL ShowWindow(HWND wnd, int cmd);
// WM_WINDOWPOSCHANGING (lParam WINDOWPOS*, which the receiver may change),
// WM_NCCALCSIZE (wParam TRUE) when the size changed or SWP_FRAMECHANGED,
// then WM_WINDOWPOSCHANGED when place, size, stacking or visibility changed.
BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND wnd, TRect* rect);  // screen coordinates
BOOL GetClientRect(HWND wnd, TRect* rect);  // (0, 0, client width, client height)
BOOL ClientToScreen(HWND wnd, TPoint* p);
BOOL ScreenToClient(HWND wnd, TPoint* p);
int MapWindowPoints(HWND from, HWND to, TPoint* points, UINT count);
HWND GetParent(HWND wnd);
HWND SetParent(HWND wnd, HWND newParent);
HWND GetWindow(HWND wnd, UINT relation);
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND wnd);
LONG GetWindowLong(HWND wnd, int index);
LONG SetWindowLong(HWND wnd, int index, LONG value);
intptr_t GetWindowLongPtr(HWND wnd, int index);
intptr_t SetWindowLongPtr(HWND wnd, int index, intptr_t value);
// Through WM_GETTEXT, WM_GETTEXTLENGTH and WM_SETTEXT.
int GetWindowText(HWND wnd, char* buffer, int maxCount);
int GetWindowTextLength(HWND wnd);
BOOL SetWindowText(HWND wnd, const char* text);
// The topmost visible, enabled window at a screen point, descending into
// children; 0 outside every top-level window. Each candidate is asked with
// WM_NCHITTEST and passed over when it answers HTTRANSPARENT; a disabled
// child leaves the point to its parent.
HWND WindowFromPoint(TPoint screenPoint);
// The immediate child (hidden and disabled ones included) whose window
// rectangle holds the point, else the parent itself if the point is inside
// it, else 0.
HWND ChildWindowFromPoint(HWND parent, TPoint clientPoint);

int GetSystemMetrics(int index);

// Messages
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
// Posted messages first (in order); then WM_QUIT if PostQuitMessage was
// called; then WM_PAINT for the first shown window that has an update region
// (parents before children, siblings from the top down), which stays until
// the window validates it; then WM_TIMER for a due timer, re-armed from the
// current clock when removed. wnd null takes every message, (HWND)-1 only
// those posted without a window, a window only its own.
BOOL PeekMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure; a WM_TIMER whose lParam is the timer procedure
// of that live timer calls the timer procedure instead.
LRESULT DispatchMessage(const MSG* msg);
LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The default window procedure: WM_NCCALCSIZE from the styles, WM_NCHITTEST,
// WM_PAINT (validates), WM_SETCURSOR (asks the parent first, then sets the
// class cursor over the client area), WM_WINDOWPOSCHANGED (sends WM_MOVE and
// WM_SIZE), WM_CLOSE (DestroyWindow), WM_CANCELMODE (releases the capture),
// the window text (WM_NCCREATE stores the CREATESTRUCT's name, WM_SETTEXT,
// WM_GETTEXT, WM_GETTEXTLENGTH) and
// WM_ERASEBKGND (fills with the class brush, answers 1 if it has one) and
// WM_NCPAINT (draws frame, caption, client edge and scroll bars in the system
// colours). WM_NCPAINT is sent before WM_PAINT processing when the frame was
// exposed, resized or changed (SWP_FRAMECHANGED, RDW_FRAME).
LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// Mouse input and capture

// Virtual keys whose state GetKeyState and GetAsyncKeyState report.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;

// Keys that key messages carry in wParam (letters and digits are their
// upper-case ASCII codes).
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F12 = 0x7B;
// The punctuation keys of the US layout, unshifted and shifted.
constexpr int VK_OEM_1 = 0xBA;       // ; :
constexpr int VK_OEM_PLUS = 0xBB;    // = +
constexpr int VK_OEM_COMMA = 0xBC;   // , <
constexpr int VK_OEM_MINUS = 0xBD;   // - _
constexpr int VK_OEM_PERIOD = 0xBE;  // . >
constexpr int VK_OEM_2 = 0xBF;       // / ?
constexpr int VK_OEM_3 = 0xC0;       // ` ~
constexpr int VK_OEM_4 = 0xDB;       // [ {
constexpr int VK_OEM_5 = 0xDC;       // \ |
constexpr int VK_OEM_6 = 0xDD;       // ] }
constexpr int VK_OEM_7 = 0xDE;       // ' "
// A key that stands for one character that no key of the layout makes; the
// character travels in the key data's scan code (bits 16..23).
constexpr int VK_PACKET = 0xE7;

// Key messages: WM_KEYDOWN / WM_KEYUP go to the focus window, or to the
// active window when no window has the focus; while Alt is held (without
// Ctrl) they are WM_SYSKEYDOWN / WM_SYSKEYUP. lParam is the key data:
// bits 0..15 the repeat count (1), 16..23 the scan code, bit 29 Alt held,
// bit 30 the key was down before, bit 31 the key is being released.
// TranslateMessage posts WM_CHAR (WM_SYSCHAR under Alt), with the same key
// data, for a key that makes a character: letters, digits, the punctuation
// keys and their shifted characters, Space, Enter (13), Backspace (8), Tab
// (9), Escape (27), Ctrl+letter (1..26). It answers whether it posted one.

// The keyboard focus: the window that key messages go to. SetFocus sends
// WM_KILLFOCUS (wParam: the window getting the focus) to the window losing
// it, then WM_SETFOCUS (wParam: the window that lost it) to the new one, and
// answers the previous focus; 0 takes the focus away. A window that is
// destroyed loses the focus.
// A window that is disabled, or lies in a disabled window, cannot take the
// focus (SetFocus answers 0 and changes nothing); focusing a window of a
// shown top-level window that is not active activates that window first.
// When the focus window is hidden or disabled, the focus moves to its
// top-level window (or to no window when that one cannot take it).
HWND SetFocus(HWND wnd);
HWND GetFocus();

// The active window: the top-level window the user works in, which holds
// the focus window. SetActiveWindow sends WM_ACTIVATE (wParam: WA_INACTIVE,
// lParam: the window being activated) to the window that was active, raises
// the new one to the top and sends it WM_ACTIVATE (wParam: WA_ACTIVE, lParam:
// the window deactivated), whose default handling focuses the window; it
// answers the window that was active, or 0 when the window cannot be
// activated (hidden, disabled, a child window). Showing a top-level window
// activates it unless SW_SHOWNA, SW_SHOWNOACTIVATE or SWP_NOACTIVATE says
// otherwise; a press in an inactive top-level window activates it
// (WM_MOUSEACTIVATE, WA_CLICKACTIVE). When the active window is hidden,
// disabled or destroyed, the topmost other top-level window that is shown
// and enabled becomes active.
HWND SetActiveWindow(HWND wnd);
HWND GetActiveWindow();

// The mouse position in screen coordinates. SetCursorPos keeps the point on
// the screen and, as a real mouse move does, sends WM_NCHITTEST and
// WM_SETCURSOR and posts WM_MOUSEMOVE (see os::MouseMove).
BOOL GetCursorPos(TPoint* point);
BOOL SetCursorPos(int x, int y);
// The high bit (0x8000, a negative value) is set while the key or button is
// down. Both answer the present state.
int16_t GetKeyState(int virtualKey);
int16_t GetAsyncKeyState(int virtualKey);
// Two presses of one button on one window within this many milliseconds and
// within the SM_CXDOUBLECLK x SM_CYDOUBLECLK rectangle centred on the first
// make a double click (only for classes with CS_DBLCLKS in the client area).
UINT GetDoubleClickTime();

// The capture: while a window holds it, every mouse message goes to that
// window in its client coordinates, wherever the mouse is, and neither
// WM_NCHITTEST nor WM_SETCURSOR is sent. SetCapture answers the previous
// holder; a change of holder sends WM_CAPTURECHANGED (lParam: the new holder
// or 0) to the window that lost it. Destroying the holder releases the
// capture without a message.
HWND SetCapture(HWND wnd);
HWND GetCapture();
BOOL ReleaseCapture();

// ---------------------------------------------------------------------------
// Cursors

// Standard cursors of the system, for LoadCursor(nullptr, ...).
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(32512);
inline const char* const IDC_IBEAM = reinterpret_cast<const char*>(32513);
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(32514);
inline const char* const IDC_CROSS = reinterpret_cast<const char*>(32515);
inline const char* const IDC_UPARROW = reinterpret_cast<const char*>(32516);
inline const char* const IDC_SIZE = reinterpret_cast<const char*>(32640);  // as IDC_SIZEALL
inline const char* const IDC_ICON = reinterpret_cast<const char*>(32641);  // as IDC_ARROW
inline const char* const IDC_SIZENWSE = reinterpret_cast<const char*>(32642);
inline const char* const IDC_SIZENESW = reinterpret_cast<const char*>(32643);
inline const char* const IDC_SIZEWE = reinterpret_cast<const char*>(32644);
inline const char* const IDC_SIZENS = reinterpret_cast<const char*>(32645);
inline const char* const IDC_SIZEALL = reinterpret_cast<const char*>(32646);
inline const char* const IDC_NO = reinterpret_cast<const char*>(32648);
inline const char* const IDC_HAND = reinterpret_cast<const char*>(32649);
inline const char* const IDC_APPSTARTING = reinterpret_cast<const char*>(32650);
inline const char* const IDC_HELP = reinterpret_cast<const char*>(32651);

// A cursor from a module's resources: the RT_GROUP_CURSOR of that name (or
// MAKEINTRESOURCE id; names match ignoring case) and its 32 x 32 image.
// Loading the same resource again answers the same handle while it lives.
// With a null instance the name must be one of the IDC_ values. 0 when
// there is no such cursor.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
// Destroys a cursor loaded from a module (FALSE for 0 or an unknown handle).
// The system's cursors are shared: destroying one does nothing and answers
// TRUE. A destroyed cursor that was shown leaves no cursor shown.
BOOL DestroyCursor(HCURSOR cursor);
// The cursor shown on the screen. SetCursor answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// ---------------------------------------------------------------------------
// Painting

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  TRect rcPaint;
};

// Update regions live in client coordinates and are clipped to the client
// area within the ancestors' client areas; hidden windows collect none.
// Invalidation reaches the visible children it touches unless the window has
// WS_CLIPCHILDREN (RDW_ALLCHILDREN: always, RDW_NOCHILDREN: never).
// InvalidateRect(0, ...) invalidates every window.
BOOL InvalidateRect(HWND wnd, const TRect* rect, BOOL erase);
BOOL ValidateRect(HWND wnd, const TRect* rect);
BOOL InvalidateRgn(HWND wnd, HRGN rgn, BOOL erase);
BOOL GetUpdateRect(HWND wnd, TRect* rect, BOOL erase);
BOOL UpdateWindow(HWND wnd);  // sends WM_PAINT at once when the update region is not empty
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOCHILDREN = 0x0040;
// RDW_UPDATENOW paints the affected windows at once, parents first.
BOOL RedrawWindow(HWND wnd, const TRect* rect, HRGN rgn, UINT flags);
// rcPaint is the update region's box; WM_ERASEBKGND is sent when an erase was
// asked for (fErase tells whether it was left undone); the update region is
// validated; the DC draws only inside it.
HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND wnd, const PAINTSTRUCT* ps);

// ---------------------------------------------------------------------------
// The standard scroll bars of a window

// Shows or hides a window's scroll bar: sets or clears WS_HSCROLL or
// WS_VSCROLL and recomputes the client area (WM_NCCALCSIZE, and WM_SIZE when
// it changed size).
BOOL ShowScrollBar(HWND wnd, int bar, BOOL show);
// The range, page and position of a scroll bar; the position is kept within
// nMin .. nMax - max(nPage - 1, 0). Returns the new position.
int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND wnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw);  // the previous position
int GetScrollPos(HWND wnd, int bar);
BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos);

// ---------------------------------------------------------------------------
// Timers and the virtual clock

// A timer fires through WM_TIMER from the message loop once the virtual clock
// has passed its due time. The same window and id replace a timer; periods
// under 10 ms become 10 ms; without a window SetTimer picks the id.
using TIMERPROC = void (*)(HWND, UINT, uintptr_t, DWORD);
uintptr_t SetTimer(HWND wnd, uintptr_t id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND wnd, uintptr_t id);
DWORD GetTickCount();  // milliseconds of the virtual clock
// Waits until a message can be taken from the queue. Time is virtual: when
// nothing is queued and no window needs painting, the clock advances to the
// due time of the first timer. FALSE when nothing is queued and no timer
// exists, so that no message could ever arrive.
BOOL WaitMessage();

// ---------------------------------------------------------------------------
// Message boxes

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

VCL_END_API
