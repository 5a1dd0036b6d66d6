// Messages: posting, the queue with its synthesized WM_PAINT and WM_TIMER,
// timers and message boxes.
#include <vcl/Windows.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

#include "os/paint.h"
#include "os/paint_queue.h"
#include "os/queue.h"

using namespace os;
using namespace os::internal;

namespace {

// Inclusive bounds, except that a range of 0 to 0 matches every message, as PeekMessage's filter
// does.
bool InRange(UINT msg, UINT lo, UINT hi) {
  return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi);
}

// Both sources stay null until SetCursorPosSource or SetKeyStateSource is called. Until then,
// messages carry the point (0, 0) and KeyHeld reports every key as up.
TPoint (*cursorPosSource)() = nullptr;
bool (*keyStateSource)(int virtualKey) = nullptr;

bool KeyHeld(int virtualKey) { return keyStateSource && keyStateSource(virtualKey); }

// The character a key makes on the US layout with the given modifiers, 0 for
// none.
int KeyChar(int vk, LPARAM keyData, bool shift, bool ctrl) {
  // A VK_PACKET message carries its character in bits 16 to 23 of the key data, where KeyData
  // places the scan byte.
  if (vk == VK_PACKET) return static_cast<int>((keyData >> 16) & 0xFF);
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives the control code: Ctrl+C is 'C' - 'A' + 1 = 3.
    if (ctrl) return vk - 'A' + 1;
    // Virtual keys for letters are the upper-case codes, so without Shift they are moved down: 'Q'
    // becomes 'q'.
    return shift ? vk : vk - 'A' + 'a';
  }
  if (ctrl) {
    switch (vk) {
      case VK_RETURN:
        return 10;
      case VK_BACK:
        return 127;
      case VK_ESCAPE:
        return 27;
      case VK_SPACE:
        return ' ';
      default:
        return 0;
    }
  }
  // Shift picks the symbol above the digit on the US layout: Shift+2 indexes position 2 and gives
  // '@'.
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
  struct Punctuation {
    int vk;
    char plain, shifted;
  };
  static constexpr Punctuation kPunctuation[] = {
      {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
      {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
      {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
      {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
  };
  // A linear search; a key that is not in the table falls through to the switch below.
  for (const Punctuation& p : kPunctuation)
    if (p.vk == vk) return shift ? p.shifted : p.plain;
  // A key that makes no character returns 0, which TranslateMessage takes as nothing to post.
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return 13;
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

// The time stamp comes from the simulated clock, not from real time.
MSG MakeMsg(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = h;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = cursorPosSource ? cursorPosSource() : TPoint{};
  return m;
}

Timer* FindTimer(HWND h, uintptr_t id) {
  for (Timer& t : Queue().timers)
    if (t.wnd == h && t.id == id) return &t;
  return nullptr;
}

// Picks the earliest timer that is due at the current clock. Ties go to the timer created first:
// two timers both due at 100, with seq 3 and seq 5, give the one with seq 3.
Timer* DueTimer(HWND filter) {
  QueueState& s = Queue();
  Timer* best = nullptr;
  for (Timer& t : s.timers) {
    if (t.due > s.clock || !MatchesWindowFilter(t.wnd, filter)) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.seq < best->seq)) best = &t;
  }
  return best;
}

// Only the low four bits of the type choose the buttons. MB_YESNO answers IDYES, and every other
// set answers IDOK.
int DefaultMessageBox(HWND, const char* text, const char* caption, UINT type) {
  std::printf("%s: %s\n", caption ? caption : "Error", text ? text : "");
  std::fflush(stdout);
  return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace

// ---------------------------------------------------------------------------
// Posting

BOOL PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null handle is allowed and posts a message with no window. A handle that names no window is
  // refused.
  if (h && !Find(h)) return FALSE;
  Queue().queue.push_back(MakeMsg(h, msg, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  QueueState& s = Queue();
  s.quitPosted = true;
  s.quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  QueueState& s = Queue();
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  // A handle of -1 asks only for windowless messages. It skips the window check and the WM_PAINT
  // synthesis.
  const bool threadOnly = wnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
  if (wnd && !threadOnly && !Find(wnd)) return FALSE;

  // Messages are looked for in a fixed priority: posted messages in FIFO order first, then
  // WM_QUIT, then a synthesized WM_PAINT, then a due WM_TIMER.
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!MatchesWindowFilter(it->hwnd, wnd) || !InRange(it->message, filterMin, filterMax))
      continue;
    *msg = *it;
    // The function returns right after the erase, so the invalidated iterator is never used again.
    if (remove) s.queue.erase(it);
    return TRUE;
  }
  // WM_QUIT is only returned when no window filter is given. Peeking without removal leaves the
  // flag set, so the same quit message is seen again.
  if (s.quitPosted && !wnd && InRange(WM_QUIT, filterMin, filterMax)) {
    *msg = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
    if (remove) s.quitPosted = false;
    return TRUE;
  }
  // The desktop and pending frames are painted before the paint queue is asked. The WM_PAINT is
  // built here each time and is never stored in the queue.
  if (!threadOnly && InRange(WM_PAINT, filterMin, filterMax)) {
    PaintDesktop();
    PaintPendingFrames(GetDesktopWindow());
    if (HWND h = ThePaintQueue().Next(wnd)) {
      *msg = MakeMsg(h, WM_PAINT, 0, 0);
      return TRUE;
    }
  }
  if (InRange(WM_TIMER, filterMin, filterMax)) {
    if (Timer* t = DueTimer(wnd)) {
      *msg = MakeMsg(t->wnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc));
      // Only a removing peek reschedules the timer. With a clock of 1000 and an elapse of 50, it
      // next falls due at 1050. A non-removing peek leaves the timer due, so it is returned again.
      if (remove) t->due = s.clock + t->elapse;
      return TRUE;
    }
  }
  return FALSE;
}

// The character goes to the front of the queue, so that it is the next
// message taken, before anything posted after the key.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const int vk = static_cast<int>(msg->wParam);
  const bool alt = msg->message == WM_SYSKEYDOWN;
  // For a WM_SYSKEYDOWN, Ctrl is ignored, so Alt+letter still gives the letter.
  const bool ctrl = !alt && KeyHeld(VK_CONTROL);
  const int c = KeyChar(vk, msg->lParam, KeyHeld(VK_SHIFT), ctrl);
  if (c == 0 || (msg->hwnd && !Find(msg->hwnd))) return FALSE;
  MSG m = MakeMsg(msg->hwnd, alt ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(c), msg->lParam);
  Queue().queue.push_front(m);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A WM_TIMER with a procedure in lParam goes to that procedure. When no matching timer is
  // registered, it falls through to the window procedure.
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a timer procedure that is registered for this timer is called:
    // a posted WM_TIMER cannot make us jump to an arbitrary address.
    Timer* t = FindTimer(msg->hwnd, msg->wParam);
    if (t && reinterpret_cast<LPARAM>(t->proc) == msg->lParam) {
      t->proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
      return 0;
    }
  }
  // A windowless message that no timer procedure took is dropped and yields 0.
  if (!msg->hwnd) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc || !Find(h)) return 0;
  return proc(h, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Timers and the clock

uintptr_t SetTimer(HWND h, uintptr_t id, UINT elapse, TIMERPROC proc) {
  QueueState& s = Queue();
  if (h && !Find(h)) return 0;
  // As the system does, very short periods are raised to 10 ms.
  elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
  // A thread timer (null window) gets a fresh id from nextTimerId, skipping 0 and ids in use,
  // unless the id given already names a thread timer. A new id the caller picks is therefore not
  // kept.
  if (!h && (id == 0 || !FindTimer(nullptr, id))) {
    do {
      id = s.nextTimerId++;
    } while (id == 0 || FindTimer(nullptr, id));
  }
  // Setting an existing timer restarts its period from now. It keeps its seq, so its place among
  // equally due timers stays the same.
  if (Timer* t = FindTimer(h, id)) {
    t->elapse = elapse;
    t->due = s.clock + elapse;
    t->proc = proc;
  } else {
    s.timers.push_back(Timer{h, id, elapse, s.clock + elapse, proc, s.timerSeq++});
  }
  // A window timer set with id 0 still reports success as 1.
  return id != 0 ? id : 1;
}

BOOL KillTimer(HWND h, uintptr_t id) {
  auto& timers = Queue().timers;
  // Answers FALSE when no timer had that window and id.
  const auto n = std::erase_if(timers, [&](const Timer& t) { return t.wnd == h && t.id == id; });
  return n ? TRUE : FALSE;
}

// The 64-bit clock is cut to 32 bits.
DWORD GetTickCount() { return static_cast<DWORD>(Queue().clock); }

// Never blocks. When nothing is pending it moves the clock to the earliest timer due time, so the
// next peek yields WM_TIMER. It answers FALSE only when no timer exists. With the clock at 200 and
// timers due at 250 and 300, the clock becomes 250.
BOOL WaitMessage() {
  MSG msg;
  if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  QueueState& s = Queue();
  if (s.timers.empty()) return FALSE;
  uint64_t due = s.timers.front().due;
  for (const Timer& t : s.timers) due = std::min(due, t.due);
  // The max keeps the clock from moving back when a timer was already overdue.
  s.clock = std::max(s.clock, due);
  return TRUE;
}

namespace {

// A window that goes away takes its queued messages and its timers with it.
[[maybe_unused]] const bool kListening = AddWindowListener(
    WindowListener{[](HWND h) {
                     std::erase_if(Queue().timers, [&](const Timer& t) { return t.wnd == h; });
                     std::erase_if(Queue().queue, [&](const MSG& m) { return m.hwnd == h; });
                   },
                   nullptr,
                   [] {
                     // Timer ids and their creation order keep counting across resets.
                     QueueState& s = Queue();
                     s.queue.clear();
                     s.quitPosted = false;
                     s.quitCode = 0;
                     s.timers.clear();
                     s.clock = 0;
                     s.messageBoxHook = nullptr;
                   }});

}  // namespace

// ---------------------------------------------------------------------------
// Message boxes

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  // An installed hook replaces the console printout entirely.
  const os::MessageBoxHook hook = Queue().messageBoxHook;
  return hook ? hook(owner, text, caption, type) : DefaultMessageBox(owner, text, caption, type);
}

// ---------------------------------------------------------------------------
// Host interface

QueueState& os::internal::Queue() {
  // Created on the first call and never destroyed.
  static auto* state = new QueueState;
  return *state;
}

uint64_t os::internal::Clock() { return Queue().clock; }

bool os::internal::SetCursorPosSource(TPoint (*source)()) {
  cursorPosSource = source;
  return true;
}

bool os::internal::SetKeyStateSource(bool (*source)(int virtualKey)) {
  keyStateSource = source;
  return true;
}

namespace os {

// The clock moves only here and in WaitMessage, so timers fire only as the host advances time.
void AdvanceClock(DWORD ms) { Queue().clock += ms; }

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  QueueState& s = Queue();
  const MessageBoxHook previous = s.messageBoxHook;
  s.messageBoxHook = hook;
  return previous;
}

MessageFilter SetMessageFilter(MessageFilter filter) {
  QueueState& s = Queue();
  const MessageFilter previous = s.messageFilter;
  s.messageFilter = filter;
  return previous;
}

bool ProcessMessage() {
  MSG msg;
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    // WM_QUIT is posted again so the host's own loop still finds it. Returning false ends
    // ProcessMessages.
    PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the host's loop
    return false;
  }
  // A filter that returns true consumes the message without translating or dispatching it.
  if (const MessageFilter filter = Queue().messageFilter; filter && filter(msg)) return true;
  // The update region is saved before a WM_PAINT, so it can be checked afterwards.
  Region before;
  if (msg.message == WM_PAINT)
    if (Window* w = Find(msg.hwnd)) before = w->update;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
  if (msg.message == WM_PAINT) {
    Window* w = Find(msg.hwnd);
    // After dispatch, a shown window whose update region is still non-empty and unchanged makes
    // this throw.
    if (w && IsShown(w) && !w->update.Empty() && w->update == before)
      throw std::logic_error("window " + std::to_string(Key(msg.hwnd)) +
                             " did not validate its update region in WM_PAINT");
  }
  return true;
}

int ProcessMessages() {
  int dispatched = 0;
  while (ProcessMessage()) ++dispatched;
  return dispatched;
}

// An unknown window reports 0 paints.
int PaintCount(HWND wnd) {
  Window* w = Find(wnd);
  return w ? w->paintCount : 0;
}

}  // namespace os
