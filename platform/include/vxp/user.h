// Window-manager calls: the desktop window and its device context.
#pragma once

#include "vxp/types.h"

// The desktop window: always the same nonzero handle.
HWND GetDesktopWindow() noexcept;
// A device context of the display for the desktop window (or for the screen
// when the window is 0); 0 for any other window.
HDC GetDC(HWND window) noexcept;
// 1 when the device context came from GetDC for that window, else 0.
int ReleaseDC(HWND window, HDC dc) noexcept;

// Pictures loaded from files (LR_LOADFROMFILE; there are no resources here).
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
// A bitmap (IMAGE_BITMAP) or an icon (IMAGE_ICON, IMAGE_CURSOR) read from the
// named file, at its own size when width and height are 0; 0 when the file
// cannot be read or is not a picture of that kind.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) noexcept;

// Icons.
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_DEFAULTSIZE = 0x0008;
// Draws the icon at width x height (0: the icon's own size): the mask ANDed
// onto the device, then the image XORed, or the image blended by its alpha.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flicker_free, UINT flags) noexcept;
BOOL DestroyIcon(HICON icon) noexcept;

constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
int GetSystemMetrics(int index) noexcept;
