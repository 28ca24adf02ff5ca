// Coordinate spaces of a device context: logical units through the world
// transform (GM_ADVANCED only) to page space, through the mapping mode's
// window and viewport to device pixels. A new context is in MM_TEXT with
// the identity world transform: one logical unit is one pixel.
//
// Every drawing call takes logical coordinates. Wide pens (width 1 and up)
// and font heights are logical sizes and scale with the transform; width 0
// and cosmetic pens stay one pixel wide.
#pragma once

#include "vxp/types.h"

struct XFORM {
    float eM11, eM12, eM21, eM22, eDx, eDy;
};

constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

constexpr int GM_COMPATIBLE = 1;
constexpr int GM_ADVANCED = 2;

constexpr DWORD MWT_IDENTITY = 1;
constexpr DWORD MWT_LEFTMULTIPLY = 2;
constexpr DWORD MWT_RIGHTMULTIPLY = 3;

int SetMapMode(HDC dc, int mode) noexcept;
int GetMapMode(HDC dc) noexcept;
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT *previous) noexcept;
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT *previous) noexcept;
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT *previous) noexcept;
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT *previous) noexcept;
// Extents count only in MM_ISOTROPIC and MM_ANISOTROPIC; a zero extent is refused.
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE *previous) noexcept;
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE *previous) noexcept;
BOOL ScaleViewportExtEx(HDC dc, int xn, int xd, int yn, int yd, SIZE *previous) noexcept;
BOOL ScaleWindowExtEx(HDC dc, int xn, int xd, int yn, int yd, SIZE *previous) noexcept;
BOOL GetWindowOrgEx(HDC dc, POINT *out) noexcept;
BOOL GetViewportOrgEx(HDC dc, POINT *out) noexcept;
BOOL GetWindowExtEx(HDC dc, SIZE *out) noexcept;
BOOL GetViewportExtEx(HDC dc, SIZE *out) noexcept;

int SetGraphicsMode(HDC dc, int mode) noexcept;
int GetGraphicsMode(HDC dc) noexcept;
// Refused outside GM_ADVANCED, and for a transform that is not invertible.
BOOL SetWorldTransform(HDC dc, const XFORM *xf) noexcept;
BOOL ModifyWorldTransform(HDC dc, const XFORM *xf, DWORD mode) noexcept;
BOOL GetWorldTransform(HDC dc, XFORM *xf) noexcept;

BOOL LPtoDP(HDC dc, POINT *points, int count) noexcept;
BOOL DPtoLP(HDC dc, POINT *points, int count) noexcept;

// The state stack: SaveDC returns the new depth (1 for the first save);
// RestoreDC takes a depth, or a negative count back from the top.
int SaveDC(HDC dc) noexcept;
BOOL RestoreDC(HDC dc, int saved) noexcept;
