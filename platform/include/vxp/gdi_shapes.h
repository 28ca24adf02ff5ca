// Polygons, poly-figures and arcs, beside the shapes of vxp/gdi.h. Points are
// logical; closed figures are filled with the brush by the fill mode and
// outlined with the pen.
#pragma once

#include "vxp/types.h"

constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

BOOL Polygon(HDC dc, const POINT *points, int count);
BOOL PolyPolygon(HDC dc, const POINT *points, const INT *counts, int figures);
BOOL PolyPolyline(HDC dc, const POINT *points, const DWORD *counts, DWORD figures);
BOOL PolylineTo(HDC dc, const POINT *points, DWORD count);
BOOL PolyBezier(HDC dc, const POINT *points, DWORD count);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL ArcTo(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL AngleArc(HDC dc, int x, int y, DWORD radius, float start_degrees, float sweep_degrees);
int SetArcDirection(HDC dc, int direction);
BOOL StrokeAndFillPath(HDC dc);
