// Polygons, poly-figures and arcs, beside the shapes of vxp/gdi.h. Points are
// logical; closed figures are filled with the brush by the fill mode and
// outlined with the pen.
#pragma once

#include "vxp/types.h"

constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

BOOL Polygon(HDC dc, const POINT *points, int count) noexcept;
BOOL PolyPolygon(HDC dc, const POINT *points, const INT *counts, int figures) noexcept;
BOOL PolyPolyline(HDC dc, const POINT *points, const DWORD *counts, DWORD figures) noexcept;
BOOL PolylineTo(HDC dc, const POINT *points, DWORD count) noexcept;
BOOL PolyBezier(HDC dc, const POINT *points, DWORD count) noexcept;
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) noexcept;
BOOL ArcTo(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) noexcept;
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) noexcept;
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) noexcept;
BOOL AngleArc(HDC dc, int x, int y, DWORD radius, float start_degrees, float sweep_degrees) noexcept;
int SetArcDirection(HDC dc, int direction) noexcept;
BOOL StrokeAndFillPath(HDC dc) noexcept;

// Gradients: vertices in logical units with 16-bit colour channels (the
// high byte counts), filling rectangles across or down, or triangles.
using COLOR16 = uint16_t;
struct TRIVERTEX {
    LONG x, y;
    COLOR16 Red, Green, Blue, Alpha;
};
struct GRADIENT_RECT {
    uint32_t UpperLeft, LowerRight;
};
struct GRADIENT_TRIANGLE {
    uint32_t Vertex1, Vertex2, Vertex3;
};
constexpr uint32_t GRADIENT_FILL_RECT_H = 0;
constexpr uint32_t GRADIENT_FILL_RECT_V = 1;
constexpr uint32_t GRADIENT_FILL_TRIANGLE = 2;
// FALSE for a bad mode or a mesh naming a vertex past `vertices`; nothing drawn then.
BOOL GdiGradientFill(HDC dc, const TRIVERTEX *vertex, uint32_t vertices, const void *mesh, uint32_t meshes,
                     uint32_t mode) noexcept;

// Flood fills with the brush from a logical point: FLOODFILLBORDER fills
// up to the border colour, FLOODFILLSURFACE the area of the given colour.
// FALSE when the point lies outside the clip or the surface, or the fill
// cannot start there.
constexpr UINT FLOODFILLBORDER = 0;
constexpr UINT FLOODFILLSURFACE = 1;
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) noexcept;
BOOL FloodFill(HDC dc, int x, int y, COLORREF color) noexcept;
