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

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void *init_data);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
int GetObjectW(HGDIOBJ object, int size, void *out);

HBRUSH CreateSolidBrush(COLORREF color);

// Bitmaps and pixels.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void *bits);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void *bits, BITMAPINFO *info,
              UINT usage);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

// Copies cx x cy pixels from (x1, y1) of `src` to (x, y) of `dst`, through
// the destination's clip region. SRCCOPY is the only operation offered.
constexpr DWORD SRCCOPY = 0x00CC0020;
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop);

// Drawing state.
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
BOOL MoveToEx(HDC dc, int x, int y, POINT *previous);
BOOL GetCurrentPositionEx(HDC dc, POINT *position);

// Shapes. Boxes exclude their right and bottom edge.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width,
               int corner_height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);

// Lines and curves from the current position.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT *points, int count);
BOOL PolyBezierTo(HDC dc, const POINT *points, DWORD count);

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
HPEN CreatePen(int style, int width, COLORREF color);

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
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// A pattern brush from a packed DIB (header, colours, pixels); colour tables
// of palette indices are not taken.
HBRUSH CreateDIBPatternBrushPt(const void *packed_dib, UINT usage);
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // The hatch style; for BS_DIBPATTERNPT the address of a packed DIB.
    uintptr_t lbHatch;
};
// Solid, null and hatched brushes; 0 for the other styles.
HBRUSH CreateBrushIndirect(const LOGBRUSH *brush);
constexpr int BS_DIBPATTERN = 5;
constexpr int BS_DIBPATTERNPT = 6;
// A cosmetic pen (width 1, solid brush, any style including PS_ALTERNATE) or
// a geometric one (any width, end cap and join, a solid, hatched, null or
// pattern brush: BS_PATTERN with lbHatch the bitmap, or BS_DIBPATTERNPT
// with lbHatch the packed DIB and lbColor its usage); PS_USERSTYLE takes `style_count` (1 to 16) lengths,
// other styles none. 0 when the combination is not one of these.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH *brush, DWORD style_count, const DWORD *style_lengths);
