// The input layer's own state: the capture, the cursor and its position, the
// buttons and keys held down and the last press. Only input.cpp and
// cursor.cpp touch it.
#pragma once

#include <cstdint>

#include "os/state.h"

namespace os::internal {

struct InputState {
  HWND capture = nullptr;
  HWND focus = nullptr;
  HCURSOR cursor = nullptr;
  TPoint cursorPos;
  // Mouse buttons (left, right, middle) and modifier keys held down.
  bool buttonDown[3] = {};
  bool shiftDown = false;
  bool controlDown = false;
  // The last button press, for telling a double click.
  struct Press {
    bool valid = false;
    HWND wnd = nullptr;
    int button = 0;
    uint64_t time = 0;
    TPoint pt;
  } lastPress;
};

// Created on first use and never destroyed, like the window state.
InputState& Input();

}  // namespace os::internal
