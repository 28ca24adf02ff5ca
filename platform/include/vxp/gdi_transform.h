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

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT *previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT *previous);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT *previous);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT *previous);
// Extents count only in MM_ISOTROPIC and MM_ANISOTROPIC; a zero extent is refused.
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE *previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE *previous);
BOOL ScaleViewportExtEx(HDC dc, int xn, int xd, int yn, int yd, SIZE *previous);
BOOL ScaleWindowExtEx(HDC dc, int xn, int xd, int yn, int yd, SIZE *previous);
BOOL GetWindowOrgEx(HDC dc, POINT *out);
BOOL GetViewportOrgEx(HDC dc, POINT *out);
BOOL GetWindowExtEx(HDC dc, SIZE *out);
BOOL GetViewportExtEx(HDC dc, SIZE *out);

int SetGraphicsMode(HDC dc, int mode);
int GetGraphicsMode(HDC dc);
// Refused outside GM_ADVANCED, and for a transform that is not invertible.
BOOL SetWorldTransform(HDC dc, const XFORM *xf);
BOOL ModifyWorldTransform(HDC dc, const XFORM *xf, DWORD mode);
BOOL GetWorldTransform(HDC dc, XFORM *xf);

BOOL LPtoDP(HDC dc, POINT *points, int count);
BOOL DPtoLP(HDC dc, POINT *points, int count);

// The state stack: SaveDC returns the new depth (1 for the first save);
// RestoreDC takes a depth, or a negative count back from the top.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
