// Window-manager calls: the desktop window and its device context.
#pragma once

#include "vxp/types.h"

// The desktop window: always the same nonzero handle.
HWND GetDesktopWindow();
// A device context of the display for the desktop window (or for the screen
// when the window is 0); 0 for any other window.
HDC GetDC(HWND window);
// 1 when the device context came from GetDC for that window, else 0.
int ReleaseDC(HWND window, HDC dc);
