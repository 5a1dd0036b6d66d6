// The window of an open pop-up menu: its layout, its painting, the mouse
// (through the capture the window holds) and the keyboard (through the
// application's message filter, which hands every key message to the menu
// while it is open), and the loop that tracks it until it closes.
#include "menus/popupwindow.h"

#include <algorithm>
#include <cctype>

#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Host.h"

namespace menus {

namespace {

// The system's class name for menu windows.
constexpr const char* kMenuClass = "#32768";

// Layout: a raised two-pixel frame and a pixel of menu colour around the
// items; room left of the text for a check mark and right of it for balance.
constexpr int kBorder = 3;
constexpr int kTextLeft = 18;
constexpr int kTextRight = 18;
constexpr int kSeparatorHeight = 9;

struct Entry {
  TMenuItem* item;
  std::string caption;
  bool separator;
  bool enabled;
  bool isDefault;
  bool checked;
  TRect rect;  // client coordinates
  bool Selectable() const { return item && !separator && enabled; }
};

struct Tracker {
  TPopupMenu* menu = nullptr;
  HWND wnd = nullptr;
  std::vector<Entry> entries;
  int selected = -1;
  bool closed = false;
  TMenuItem* chosen = nullptr;
  os::MessageFilter previousFilter = nullptr;
  TFont font;
  TFont boldFont;
};

// The menu being tracked; it lives from TrackPopup's start to its return.
Tracker* active = nullptr;

void Close(Tracker& t, TMenuItem* chosen);

HFONT FontOf(Tracker& t, const Entry& e) {
  return e.isDefault ? t.boldFont.Handle() : t.font.Handle();
}

// Measures the items and lays them out one below the other; answers the
// window's size.
TSize Layout(Tracker& t) {
  HDC dc = GetDC(nullptr);
  int textWidth = 0;
  int textHeight = 0;
  for (Entry& e : t.entries) {
    if (e.separator) continue;
    SelectObject(dc, FontOf(t, e));
    const std::string shown = StripHotkey(e.caption);
    SIZE size;
    GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    textWidth = std::max(textWidth, size.cx);
    textHeight = std::max(textHeight, size.cy);
  }
  if (textHeight == 0) {
    TEXTMETRIC tm;
    SelectObject(dc, t.font.Handle());
    GetTextMetrics(dc, &tm);
    textHeight = tm.tmHeight;
  }
  ReleaseDC(nullptr, dc);
  const int itemHeight = textHeight + 5;
  const int width = 2 * kBorder + kTextLeft + textWidth + kTextRight;
  int y = kBorder;
  for (Entry& e : t.entries) {
    const int h = e.separator ? kSeparatorHeight : itemHeight;
    e.rect = TRect{kBorder, y, width - kBorder, y + h};
    y += h;
  }
  return TSize{width, y + kBorder};
}

int EntryAt(const Tracker& t, TPoint p) {
  for (size_t i = 0; i < t.entries.size(); ++i)
    if (PtInRect(t.entries[i].rect, p)) return static_cast<int>(i);
  return -1;
}

void InvalidateEntry(const Tracker& t, int i) {
  if (i >= 0 && IsWindow(t.wnd))
    InvalidateRect(t.wnd, &t.entries[static_cast<size_t>(i)].rect, TRUE);
}

// Highlights entry i (-1: none); only selectable entries are highlighted.
void Select(Tracker& t, int i) {
  if (i >= 0 && !t.entries[static_cast<size_t>(i)].Selectable()) i = -1;
  if (i == t.selected) return;
  InvalidateEntry(t, t.selected);
  t.selected = i;
  InvalidateEntry(t, t.selected);
}

// The next selectable entry after `from` going by `step`, wrapping; -1 when
// there is none.
int NextSelectable(const Tracker& t, int from, int step) {
  const int n = static_cast<int>(t.entries.size());
  int i = from;
  for (int k = 0; k < n; ++k) {
    i = ((i + step) % n + n) % n;
    if (t.entries[static_cast<size_t>(i)].Selectable()) return i;
  }
  return -1;
}

void Choose(Tracker& t, int i) {
  if (i < 0 || !t.entries[static_cast<size_t>(i)].Selectable()) return;
  Close(t, t.entries[static_cast<size_t>(i)].item);
}

// The accelerator letter: one matching item is chosen; with several, the
// highlight moves to the next of them.
void Accelerator(Tracker& t, char c) {
  const int n = static_cast<int>(t.entries.size());
  std::vector<int> matches;
  for (int k = 1; k <= n; ++k) {
    const int i = ((t.selected < 0 ? -1 : t.selected) + k + n) % n;
    const Entry& e = t.entries[static_cast<size_t>(i)];
    const char hot = GetHotkey(e.caption);
    if (e.Selectable() && hot &&
        std::toupper(static_cast<unsigned char>(hot)) ==
            std::toupper(static_cast<unsigned char>(c)))
      matches.push_back(i);
  }
  if (matches.size() == 1)
    Choose(t, matches[0]);
  else if (!matches.empty())
    Select(t, matches[0]);
}

void KeyDown(Tracker& t, MSG& msg) {
  switch (msg.wParam) {
    case VK_DOWN:
      Select(t, NextSelectable(t, t.selected, 1));
      break;
    case VK_UP:
      Select(t, NextSelectable(t, t.selected < 0 ? 0 : t.selected, -1));
      break;
    case VK_RETURN:
      Choose(t, t.selected);
      break;
    case VK_ESCAPE:
      Close(t, nullptr);
      break;
    default:
      // Letters reach the menu as characters.
      TranslateMessage(&msg);
      break;
  }
}

// The application's message filter while a menu is open: the menu takes
// every key message; anything else goes on to the filter before it.
bool MenuFilter(MSG& msg) {
  Tracker* t = active;
  if (t && !t->closed) {
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        KeyDown(*t, msg);
        return true;
      case WM_CHAR:
      case WM_SYSCHAR:
        Accelerator(*t, static_cast<char>(msg.wParam));
        return true;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        return true;
      default:
        break;
    }
  }
  const os::MessageFilter previous = t ? t->previousFilter : nullptr;
  return previous && previous(msg);
}

// ---------------------------------------------------------------------------
// Painting

void FillBox(HDC dc, int l, int top, int r, int b, int colorIndex) {
  const TRect rect{l, top, r, b};
  FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

// The raised frame: light and dark outer edges, highlight and shadow inner
// ones, then the menu colour up to the items.
void PaintFrame(HDC dc, const TRect& c) {
  FillBox(dc, c.Left, c.Top, c.Right, c.Bottom, COLOR_MENU);
  FillBox(dc, c.Left, c.Top, c.Right - 1, c.Top + 1, COLOR_3DLIGHT);
  FillBox(dc, c.Left, c.Top, c.Left + 1, c.Bottom - 1, COLOR_3DLIGHT);
  FillBox(dc, c.Left, c.Bottom - 1, c.Right, c.Bottom, COLOR_3DDKSHADOW);
  FillBox(dc, c.Right - 1, c.Top, c.Right, c.Bottom, COLOR_3DDKSHADOW);
  FillBox(dc, c.Left + 1, c.Top + 1, c.Right - 2, c.Top + 2, COLOR_3DHIGHLIGHT);
  FillBox(dc, c.Left + 1, c.Top + 1, c.Left + 2, c.Bottom - 2, COLOR_3DHIGHLIGHT);
  FillBox(dc, c.Left + 1, c.Bottom - 2, c.Right - 1, c.Bottom - 1, COLOR_3DSHADOW);
  FillBox(dc, c.Right - 2, c.Top + 1, c.Right - 1, c.Bottom - 1, COLOR_3DSHADOW);
}

// A check mark, three pixels thick, in the column left of the text.
void PaintCheck(HDC dc, const TRect& r, COLORREF color) {
  const int x = r.Left + 5;
  const int y = (r.Top + r.Bottom) / 2 - 3;
  for (int dy = 0; dy < 3; ++dy) {
    for (int k = 0; k < 3; ++k) SetPixel(dc, x + k, y + 2 + k + dy, color);
    for (int k = 1; k < 5; ++k) SetPixel(dc, x + 2 + k, y + 4 - k + dy, color);
  }
}

void PaintEntry(Tracker& t, HDC dc, int i) {
  const Entry& e = t.entries[static_cast<size_t>(i)];
  if (e.separator) {
    // An etched line across the middle.
    const int y = (e.rect.Top + e.rect.Bottom) / 2 - 1;
    FillBox(dc, e.rect.Left + 1, y, e.rect.Right - 1, y + 1, COLOR_3DSHADOW);
    FillBox(dc, e.rect.Left + 1, y + 1, e.rect.Right - 1, y + 2, COLOR_3DHIGHLIGHT);
    return;
  }
  const bool highlighted = i == t.selected;
  FillBox(dc, e.rect.Left, e.rect.Top, e.rect.Right, e.rect.Bottom,
          highlighted ? COLOR_HIGHLIGHT : COLOR_MENU);
  SelectObject(dc, FontOf(t, e));
  SetBkMode(dc, TRANSPARENT);
  TRect text{e.rect.Left + kTextLeft, e.rect.Top, e.rect.Right, e.rect.Bottom};
  const UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER;
  const int len = static_cast<int>(e.caption.size());
  if (!e.enabled) {
    // Embossed: a highlight copy one pixel down and right, the shadow on top.
    TRect shifted{text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_3DHIGHLIGHT));
    DrawText(dc, e.caption.c_str(), len, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    DrawText(dc, e.caption.c_str(), len, &text, format);
  } else {
    SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawText(dc, e.caption.c_str(), len, &text, format);
  }
  if (e.checked)
    PaintCheck(dc, e.rect,
               GetSysColor(!e.enabled    ? COLOR_3DSHADOW
                           : highlighted ? COLOR_HIGHLIGHTTEXT
                                         : COLOR_MENUTEXT));
}

void Paint(Tracker& t) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(t.wnd, &ps);
  TRect client;
  GetClientRect(t.wnd, &client);
  PaintFrame(dc, client);
  for (size_t i = 0; i < t.entries.size(); ++i) PaintEntry(t, dc, static_cast<int>(i));
  EndPaint(t.wnd, &ps);
}

// ---------------------------------------------------------------------------
// The window

TPoint PointOf(LPARAM lParam) { return TPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

bool InClient(HWND wnd, TPoint p) {
  TRect client;
  GetClientRect(wnd, &client);
  return PtInRect(client, p);
}

LRESULT MenuWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Tracker* t = active;
  if (!t || t->wnd != wnd || t->closed) {
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProc(wnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_PAINT:
      Paint(*t);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers the whole window
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
      Select(*t, EntryAt(*t, PointOf(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // A press outside the menu closes it; the press itself goes nowhere.
      if (!InClient(wnd, PointOf(lParam)))
        Close(*t, nullptr);
      else
        Select(*t, EntryAt(*t, PointOf(lParam)));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (InClient(wnd, PointOf(lParam))) Choose(*t, EntryAt(*t, PointOf(lParam)));
      return 0;
    case WM_CANCELMODE:
      Close(*t, nullptr);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != wnd) Close(*t, nullptr);
      return 0;
    case WM_DESTROY:
      t->wnd = nullptr;
      Close(*t, nullptr);
      return 0;
    default:
      return DefWindowProc(wnd, msg, wParam, lParam);
  }
}

void RegisterMenuClass() {
  WNDCLASS wc;
  if (GetClassInfo(nullptr, kMenuClass, &wc)) return;
  wc = WNDCLASS{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = MenuWndProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_MENU + 1));
  wc.lpszClassName = kMenuClass;
  RegisterClass(&wc);
}

// Ends the tracking: the key filter goes, the capture is let go and the
// window destroyed; `chosen` is the item whose Click runs afterwards.
void Close(Tracker& t, TMenuItem* chosen) {
  if (t.closed) return;
  t.closed = true;
  t.chosen = chosen;
  const os::MessageFilter current = os::SetMessageFilter(t.previousFilter);
  if (current != &MenuFilter) os::SetMessageFilter(current);  // someone else's since
  const HWND wnd = t.wnd;
  t.wnd = nullptr;
  if (wnd && IsWindow(wnd)) {
    if (GetCapture() == wnd) ReleaseCapture();
    DestroyWindow(wnd);
  }
}

std::vector<Entry> VisibleEntries(TPopupMenu* menu) {
  std::vector<Entry> entries;
  TMenuItem* items = menu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    if (!item->Visible()) continue;
    entries.push_back(Entry{item, item->Caption(), item->IsSeparator(), item->Enabled(),
                            item->Default(), item->Checked(), TRect{}});
  }
  return entries;
}

// One turn of the loop at a time until the menu closes; see Menus.h.
void Track(Tracker& t) {
  while (!t.closed) {
    MSG msg;
    if (!Application->ProcessMessage(msg) && !t.closed && Application->Idle() && !t.closed &&
        !WaitMessage()) {
      Close(t, nullptr);
      throw EInvalidOperation(
          "A pop-up menu is open, but nothing could close it: no message is queued, no timer is "
          "set and the idle handler has nothing to do");
    }
    if (Application->Terminated() || !IsWindow(t.wnd)) Close(t, nullptr);
  }
}

}  // namespace

TPoint PlaceMenu(TPoint at, TSize size, TSize screen) {
  int64_t x = at.X;
  int64_t y = at.Y;
  if (x + size.cx > screen.cx) x -= size.cx;
  if (y + size.cy > screen.cy) y -= size.cy;
  x = std::max<int64_t>(0, std::min<int64_t>(x, int64_t{screen.cx} - size.cx));
  y = std::max<int64_t>(0, std::min<int64_t>(y, int64_t{screen.cy} - size.cy));
  return TPoint{Saturate32(x), Saturate32(y)};
}

TMenuItem* TrackPopup(TPopupMenu* menu, TPoint at) {
  if (active) throw EInvalidOperation("A menu is already open");
  Tracker t;
  t.menu = menu;
  t.entries = VisibleEntries(menu);
  if (t.entries.empty()) return nullptr;
  t.boldFont.SetStyle(TFontStyles{fsBold});
  const TSize size = Layout(t);
  const TPoint place =
      PlaceMenu(at, size, TSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  RegisterMenuClass();
  // Owned by the active window, so that it goes when that window goes.
  t.wnd = CreateWindowEx(WS_EX_TOPMOST, kMenuClass, "", WS_POPUP, place.X, place.Y, size.cx,
                         size.cy, GetActiveWindow(), nullptr, nullptr, nullptr);
  if (!t.wnd) throw EOutOfResources("The menu window could not be created");
  active = &t;
  Finally done{[&] {
    Close(t, t.chosen);
    active = nullptr;
  }};
  t.previousFilter = os::SetMessageFilter(&MenuFilter);
  ShowWindow(t.wnd, SW_SHOWNA);
  SetCapture(t.wnd);
  Track(t);
  return t.chosen;
}

void ItemGoing(TMenuItem* item) {
  Tracker* t = active;
  if (!t) return;
  if (t->chosen == item) t->chosen = nullptr;
  for (Entry& e : t->entries)
    if (e.item == item) {
      e.item = nullptr;
      Close(*t, nullptr);
    }
}

void MenuGoing(TPopupMenu* menu) {
  Tracker* t = active;
  if (!t || t->menu != menu) return;
  t->menu = nullptr;
  for (Entry& e : t->entries) e.item = nullptr;
  t->chosen = nullptr;
  Close(*t, nullptr);
}

}  // namespace menus

TPopupMenu* ActivePopupMenu() {
  const menus::Tracker* t = menus::active;
  return t && !t->closed ? t->menu : nullptr;
}

HWND ActiveMenuWindow() {
  const menus::Tracker* t = menus::active;
  return t && !t->closed ? t->wnd : nullptr;
}

std::vector<TMenuItemPlace> ActiveMenuItems() {
  std::vector<TMenuItemPlace> out;
  const HWND wnd = ActiveMenuWindow();
  if (!wnd) return out;
  TPoint origin{0, 0};
  ClientToScreen(wnd, &origin);
  for (const menus::Entry& e : menus::active->entries) {
    TRect r = e.rect;
    OffsetRect(r, origin.X, origin.Y);
    out.push_back(TMenuItemPlace{e.item, e.caption, r});
  }
  return out;
}
