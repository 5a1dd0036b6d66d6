// The input layer's own state: the capture, the keyboard focus, the active
// window, the cursor and its position, the buttons and keys held down and the
// last press. Only input.cpp, keyboard.cpp and cursor.cpp touch it.
#pragma once

#include <cstdint>

#include "os/state.h"

namespace os::internal {

struct InputState {
  HWND capture = nullptr;
  HWND focus = nullptr;
  HWND active = nullptr;  // the active top-level window
  HCURSOR cursor = nullptr;
  TPoint cursorPos;
  // Mouse buttons (left, right, middle) and keys (by virtual key) held down.
  bool buttonDown[3] = {};
  bool keyDown[256] = {};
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

// Whether the window and every window above it up to its top-level window
// are enabled: a window in a disabled one takes no input either.
bool AcceptsInput(HWND h);

// Makes a top-level window the active one (0: none): WM_ACTIVATE with
// WA_INACTIVE to the window that was active, then, with the new one raised
// to the top, WM_ACTIVATE with `how` (WA_ACTIVE or WA_CLICKACTIVE) to it.
// A hidden or disabled window cannot be activated: false.
bool ActivateWindow(HWND top, WORD how);

}  // namespace os::internal
