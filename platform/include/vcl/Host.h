// The host interface: what a host program or a test uses to drive the window
// system (the screen, the virtual clock, injected mouse input, the message
// loop, cursor pictures, resource modules, the message box answer). It is
// not part of the window system's programming interface, and Windows.h does
// not include it.
#pragma once

#include <cstddef>
#include <string>

#include "vcl/WinTypes.h"

struct MSG;

VCL_BEGIN_API

namespace os {

enum class MouseButton { Left, Right, Middle };

// Mouse input as a host or a test makes it. Each call moves the mouse or
// changes a button, delivers the event along the system's path and then runs
// the message loop (ProcessMessages):
//   1. the target is the capture holder, or else the window under the point
//      (WindowFromPoint), whose WM_NCHITTEST answer (lParam: the screen point)
//      decides the area;
//   2. without the capture, WM_SETCURSOR goes to the target (wParam: the
//      target, lParam: MAKELPARAM(hit-test code, mouse message)); the
//      default window procedure asks the parent first;
//   3. the mouse message is posted: WM_MOUSEMOVE, WM_xBUTTONDOWN/UP/DBLCLK
//      with client coordinates and the MK_ key state, or over the
//      non-client area WM_NCMOUSEMOVE etc. with the hit-test code and the
//      screen point.
// Over no window nothing is sent and the cursor becomes the arrow.
// MouseMove keeps the point on the screen.
void MouseMove(TPoint screenPoint);
void MouseDown(MouseButton button);
void MouseUp(MouseButton button);
// Convenience: move to the point, then press and release the button.
void Click(TPoint screenPoint, MouseButton button = MouseButton::Left);
TPoint CursorPos();
// Holds or lets go of a key (VK_SHIFT, VK_CONTROL...); this changes only the
// key state that mouse messages and GetKeyState report, and sends nothing.
void SetKeyDown(int virtualKey, bool down);

// Keyboard input as a host or a test makes it. KeyDown and KeyUp change the
// key's state, post the key message (WM_KEYDOWN / WM_KEYUP, or WM_SYSKEYDOWN /
// WM_SYSKEYUP while Alt is held without Ctrl) with its key data to the focus
// window, or to the active window when none has the focus, and then run the
// message loop, which translates keys into characters. A window that is
// disabled or lies in a disabled window gets nothing. TypeChar types a
// character through VK_PACKET: a key press and release whose translation is
// that character, for characters that no key of the layout makes.
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
void TypeChar(unsigned char c);

// A cursor's picture: the hot spot (column, row from the top-left) and each
// pixel's effect on the screen beneath, from the AND and XOR masks:
// AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 0 transparent,
// AND 1 XOR 1 inverted.
enum class CursorPixel { Transparent, Black, White, Inverted };
struct CursorPicture {
  bool valid = false;  // false for 0 or a handle that is no cursor
  TPoint hotSpot;
  CursorPixel pixels[32][32] = {};  // [row][column]
  CursorPixel At(int x, int y) const { return pixels[y][x]; }
  // One row as text: '.' transparent, 'X' black, 'o' white, '~' inverted
  // (the characters of the cursor sources).
  std::string Row(int y) const;
};
CursorPicture CursorImage(HCURSOR cursor);
// A readable name: the name a module's cursor was first loaded by
// ("SplitCursor", or "#1" for a numeric id), the IDC_ name of a system
// cursor ("IDC_ARROW"), "" for 0 or a handle that is no cursor.
std::string CursorName(HCURSOR cursor);

// One resource of a module's table, as the resource compiler writes it: a
// type and a name, each an id (when the string is null) or a string.
struct ResourceEntry {
  WORD typeId;
  const char* typeName;
  WORD nameId;
  const char* name;
  const unsigned char* data;
  DWORD size;
};
// Registers a module's resource table (the table must outlive the program's
// use of it) and answers the module's instance handle. Each program or
// library with resources does this once at start-up through the code the
// resource compiler generates. A second module of a name already registered
// gets its own handle; ModuleHandle finds the first.
HMODULE RegisterModule(const char* name, const ResourceEntry* entries, size_t count);
// The instance handle of a module by name (ignoring case), 0 if none.
HMODULE ModuleHandle(const char* name);
// Forgets a module's resource table, before the library that holds it goes
// away: FindResource with its handle then finds nothing.
void UnregisterModule(HMODULE module);
// Whether a module handle is registered (and not unregistered since).
bool IsModuleRegistered(HMODULE module);

// The virtual clock. Advancing it makes timers due; they fire from the
// message loop.
void AdvanceClock(DWORD ms);

// Answers MessageBox. The default prints "caption: text" on standard output
// and answers the first button: IDOK, or IDYES for MB_YESNO.
using MessageBoxHook = int (*)(HWND owner, const char* text, const char* caption, UINT type);
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The application's message filter: it sees every message the loop takes
// from the queue before it is translated and dispatched, and answers true
// when it has handled the message, which then goes no further. The component
// library installs one at start-up for its dialog keys. Answers the filter
// installed before.
using MessageFilter = bool (*)(MSG& msg);
MessageFilter SetMessageFilter(MessageFilter filter);

// Takes one message from the queue (posted, then WM_PAINT, then WM_TIMER) and
// handles it: the message filter, then TranslateMessage and
// DispatchMessage. Answers false when there was none, or WM_QUIT, which it
// leaves queued. Every message loop runs through this step.
bool ProcessMessage();

// Runs the message loop until nothing is queued, no window needs painting and
// no timer is due. Returns the number of messages dispatched. It stops at
// WM_QUIT and leaves it queued for the host's own loop (so it returns at once
// until someone takes WM_QUIT out). A WM_PAINT after which the window's update
// region is unchanged would repeat forever: it throws std::logic_error.
int ProcessMessages();

// Observation aids for tests: how many WM_PAINT messages a window was sent
// since it was created.
int PaintCount(HWND wnd);

// Frees every window (without messages: their owners may be gone), forgets
// every class, timer, queued message and device context, sets the clock to 0
// and fills the screen with the desktop colour; for test isolation. GDI
// objects and the screen size stay. Handles are never reused, also not after
// a reset.
void ResetWindowSystem();

// The screen: a framebuffer of 1024 x 768 pixels unless set otherwise, first
// filled with the desktop colour (COLOR_BACKGROUND).
// SetScreenSize works only while no top-level window exists (at start or
// after ResetWindowSystem); otherwise, or for a size outside
// 1..kMaxScreenSide, it answers false and changes nothing.
constexpr int kMaxScreenSide = 16384;
bool SetScreenSize(int width, int height);
// The colour of a screen pixel as a COLORREF (0x00BBGGRR, compare with RGB()
// or GetSysColor()); CLR_INVALID off the screen.
COLORREF ScreenPixel(int x, int y);
// Writes the screen as an 8-bit RGB PNG; false if the file cannot be written.
bool SaveScreenPng(const std::string& path);

}  // namespace os

VCL_END_API
