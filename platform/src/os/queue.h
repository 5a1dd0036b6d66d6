// The message queue layer's own state: posted messages, the quit flag, timers,
// the virtual clock and the message box hook. Only message.cpp touches it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "os/state.h"

namespace os::internal {

struct Timer {
  HWND wnd = nullptr;
  uintptr_t id = 0;
  UINT elapse = 0;
  uint64_t due = 0;
  TIMERPROC proc = nullptr;
  uint64_t seq = 0;  // creation order, for a stable choice among timers due together
};

struct QueueState {
  std::deque<MSG> queue;
  bool quitPosted = false;
  int quitCode = 0;

  std::vector<Timer> timers;
  uintptr_t nextTimerId = 1;
  uint64_t timerSeq = 0;
  uint64_t clock = 0;  // virtual milliseconds

  MessageBoxHook messageBoxHook = nullptr;
  MessageFilter messageFilter = nullptr;
};

// Created on first use and never destroyed, like the window state.
QueueState& Queue();

// The virtual clock in milliseconds, without the wrap of GetTickCount.
uint64_t Clock();

// Where queued messages take the cursor position from: the input layer
// registers it at start-up (until then the position is 0, 0). Returns true so
// that it can initialise a constant.
bool SetCursorPosSource(TPoint (*source)());

// Where TranslateMessage takes the key state from (whether a virtual key is
// held down): the input layer registers it at start-up (until then no key
// is down). Returns true so that it can initialise a constant.
bool SetKeyStateSource(bool (*source)(int virtualKey));

}  // namespace os::internal
