// Device contexts, GDI objects, bitmaps and pixels.
//
// A device context is either the display's or a memory one. A new memory
// device context holds a one-pixel monochrome bitmap, the stock black pen,
// the stock white brush, R2_COPYPEN, an opaque white background, black text,
// the ALTERNATE fill mode and the current position (0, 0).
#pragma once

#include "vxp/gdi_transform.h"
#include "vxp/types.h"

// Object kinds as GetObjectType names them.
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_MEMDC = 10;
constexpr DWORD OBJ_ENHMETAFILE = 13;
constexpr DWORD OBJ_METAFILE = 9;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;


// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Mix modes.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Device capabilities.
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void *init_data) noexcept;
HDC CreateCompatibleDC(HDC dc) noexcept;
BOOL DeleteDC(HDC dc) noexcept;
int GetDeviceCaps(HDC dc, int index) noexcept;

HGDIOBJ GetStockObject(int index) noexcept;
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) noexcept;
HGDIOBJ GetCurrentObject(HDC dc, UINT kind) noexcept;
BOOL DeleteObject(HGDIOBJ object) noexcept;
DWORD GetObjectType(HGDIOBJ object) noexcept;
int GetObjectW(HGDIOBJ object, int size, void *out) noexcept;

HBRUSH CreateSolidBrush(COLORREF color) noexcept;

// Bitmaps and pixels.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) noexcept;
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void *bits) noexcept;
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void *bits, BITMAPINFO *info,
              UINT usage) noexcept;
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) noexcept;
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) noexcept;
COLORREF GetPixel(HDC dc, int x, int y) noexcept;

// Copies cx x cy pixels from (x1, y1) of `src` to (x, y) of `dst`, through
// the destination's clip region. SRCCOPY is the only operation offered.
constexpr DWORD SRCCOPY = 0x00CC0020;
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) noexcept;

// Drawing state.
int SetROP2(HDC dc, int mode) noexcept;
int GetROP2(HDC dc) noexcept;
int SetBkMode(HDC dc, int mode) noexcept;
int GetBkMode(HDC dc) noexcept;
COLORREF SetBkColor(HDC dc, COLORREF color) noexcept;
COLORREF GetBkColor(HDC dc) noexcept;
COLORREF SetTextColor(HDC dc, COLORREF color) noexcept;
COLORREF GetTextColor(HDC dc) noexcept;
int SetPolyFillMode(HDC dc, int mode) noexcept;
int GetPolyFillMode(HDC dc) noexcept;
BOOL MoveToEx(HDC dc, int x, int y, POINT *previous) noexcept;
BOOL GetCurrentPositionEx(HDC dc, POINT *position) noexcept;

// Shapes. Boxes exclude their right and bottom edge.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) noexcept;
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width,
               int corner_height) noexcept;
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) noexcept;

// Lines and curves from the current position.
BOOL LineTo(HDC dc, int x, int y) noexcept;
BOOL Polyline(HDC dc, const POINT *points, int count) noexcept;
BOOL PolyBezierTo(HDC dc, const POINT *points, DWORD count) noexcept;

// Pens.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_USERSTYLE = 7;
constexpr int PS_ALTERNATE = 8;
constexpr int PS_STYLE_MASK = 0x0000000F;
constexpr int PS_ENDCAP_ROUND = 0x00000000;
constexpr int PS_ENDCAP_SQUARE = 0x00000100;
constexpr int PS_ENDCAP_FLAT = 0x00000200;
constexpr int PS_ENDCAP_MASK = 0x00000F00;
constexpr int PS_JOIN_ROUND = 0x00000000;
constexpr int PS_JOIN_BEVEL = 0x00001000;
constexpr int PS_JOIN_MITER = 0x00002000;
constexpr int PS_JOIN_MASK = 0x0000F000;
constexpr int PS_COSMETIC = 0x00000000;
constexpr int PS_GEOMETRIC = 0x00010000;
constexpr int PS_TYPE_MASK = 0x000F0000;
HPEN CreatePen(int style, int width, COLORREF color) noexcept;

// Brushes.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HATCHED = 2;
constexpr int BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;
HBRUSH CreateHatchBrush(int hatch, COLORREF color) noexcept;
HBRUSH CreatePatternBrush(HBITMAP bitmap) noexcept;
// A pattern brush from a packed DIB (header, colours, pixels); colour tables
// of palette indices are not taken.
HBRUSH CreateDIBPatternBrushPt(const void *packed_dib, UINT usage) noexcept;
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // The hatch style; for BS_DIBPATTERNPT the address of a packed DIB.
    uintptr_t lbHatch;
};
// Solid, null and hatched brushes; 0 for the other styles.
HBRUSH CreateBrushIndirect(const LOGBRUSH *brush) noexcept;
constexpr int BS_DIBPATTERN = 5;
constexpr int BS_DIBPATTERNPT = 6;
// A cosmetic pen (width 1, solid brush, any style including PS_ALTERNATE) or
// a geometric one (any width, end cap and join, a solid, hatched, null or
// pattern brush: BS_PATTERN with lbHatch the bitmap, or BS_DIBPATTERNPT
// with lbHatch the packed DIB and lbColor its usage); PS_USERSTYLE takes `style_count` (1 to 16) lengths,
// other styles none. 0 when the combination is not one of these.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH *brush, DWORD style_count, const DWORD *style_lengths) noexcept;
