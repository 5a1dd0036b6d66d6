// Windows: the operating system's window manager and graphics interface as the
// component library sees it. Types, message ids, styles and functions carry the
// system's own names and values. Windows live in a window tree under the
// desktop; messages go through SendMessage, PostMessage and the message loop;
// painting lands in the screen framebuffer; time comes from a virtual clock.
//
// This header gathers the interface by concern: WinTypes.h, Messages.h,
// WinUser.h, WinGdi.h, WinText.h and WinRes.h. What hosts and tests use to
// drive the system is in Host.h.
#pragma once

#include "vcl/Messages.h"
#include "vcl/WinGdi.h"
#include "vcl/WinRes.h"
#include "vcl/WinText.h"
#include "vcl/WinTypes.h"
#include "vcl/WinUser.h"
