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

bool InRange(UINT msg, UINT lo, UINT hi) {
  return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi);
}

TPoint (*cursorPosSource)() = nullptr;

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

Timer* DueTimer(HWND filter) {
  QueueState& s = Queue();
  Timer* best = nullptr;
  for (Timer& t : s.timers) {
    if (t.due > s.clock || !MatchesWindowFilter(t.wnd, filter)) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.seq < best->seq)) best = &t;
  }
  return best;
}

int DefaultMessageBox(HWND, const char* text, const char* caption, UINT type) {
  std::printf("%s: %s\n", caption ? caption : "Error", text ? text : "");
  std::fflush(stdout);
  return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace

// ---------------------------------------------------------------------------
// Posting

BOOL PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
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
  const bool threadOnly = wnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
  if (wnd && !threadOnly && !Find(wnd)) return FALSE;

  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!MatchesWindowFilter(it->hwnd, wnd) || !InRange(it->message, filterMin, filterMax))
      continue;
    *msg = *it;
    if (remove) s.queue.erase(it);
    return TRUE;
  }
  if (s.quitPosted && !wnd && InRange(WM_QUIT, filterMin, filterMax)) {
    *msg = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
    if (remove) s.quitPosted = false;
    return TRUE;
  }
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
      if (remove) t->due = s.clock + t->elapse;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a timer procedure that is registered for this timer is called:
    // a posted WM_TIMER cannot make us jump to an arbitrary address.
    Timer* t = FindTimer(msg->hwnd, msg->wParam);
    if (t && reinterpret_cast<LPARAM>(t->proc) == msg->lParam) {
      t->proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
      return 0;
    }
  }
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
  if (!h && (id == 0 || !FindTimer(nullptr, id))) {
    do {
      id = s.nextTimerId++;
    } while (id == 0 || FindTimer(nullptr, id));
  }
  if (Timer* t = FindTimer(h, id)) {
    t->elapse = elapse;
    t->due = s.clock + elapse;
    t->proc = proc;
  } else {
    s.timers.push_back(Timer{h, id, elapse, s.clock + elapse, proc, s.timerSeq++});
  }
  return id != 0 ? id : 1;
}

BOOL KillTimer(HWND h, uintptr_t id) {
  auto& timers = Queue().timers;
  const auto n = std::erase_if(timers, [&](const Timer& t) { return t.wnd == h && t.id == id; });
  return n ? TRUE : FALSE;
}

DWORD GetTickCount() { return static_cast<DWORD>(Queue().clock); }

BOOL WaitMessage() {
  MSG msg;
  if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  QueueState& s = Queue();
  if (s.timers.empty()) return FALSE;
  uint64_t due = s.timers.front().due;
  for (const Timer& t : s.timers) due = std::min(due, t.due);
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
  const os::MessageBoxHook hook = Queue().messageBoxHook;
  return hook ? hook(owner, text, caption, type) : DefaultMessageBox(owner, text, caption, type);
}

// ---------------------------------------------------------------------------
// Host interface

QueueState& os::internal::Queue() {
  static auto* state = new QueueState;
  return *state;
}

uint64_t os::internal::Clock() { return Queue().clock; }

bool os::internal::SetCursorPosSource(TPoint (*source)()) {
  cursorPosSource = source;
  return true;
}

namespace os {

void AdvanceClock(DWORD ms) { Queue().clock += ms; }

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  QueueState& s = Queue();
  const MessageBoxHook previous = s.messageBoxHook;
  s.messageBoxHook = hook;
  return previous;
}

int ProcessMessages() {
  int dispatched = 0;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the host's loop
      break;
    }
    Region before;
    if (msg.message == WM_PAINT)
      if (Window* w = Find(msg.hwnd)) before = w->update;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++dispatched;
    if (msg.message == WM_PAINT) {
      Window* w = Find(msg.hwnd);
      if (w && IsShown(w) && !w->update.Empty() && w->update == before)
        throw std::logic_error("window " + std::to_string(Key(msg.hwnd)) +
                               " did not validate its update region in WM_PAINT");
    }
  }
  return dispatched;
}

int PaintCount(HWND wnd) {
  Window* w = Find(wnd);
  return w ? w->paintCount : 0;
}

}  // namespace os
