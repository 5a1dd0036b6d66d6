// The mouse state that the controls share and mouse.cpp keeps.
#pragma once

#include "vcl/Controls.h"

// A control that goes away stops being the mouse control and the capture
// control; when it held the capture through its parent's window, that
// window lets the capture go.
void ForgetMouseControl(TControl* control);
