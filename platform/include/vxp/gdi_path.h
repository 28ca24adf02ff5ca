// Paths, regions and clipping.
//
// A device context holds one path, in one of three states: none, open
// (between BeginPath and EndPath, when the line, curve and shape calls add
// figures to it instead of painting) and finished (after EndPath). Filling,
// stroking and making it the clip region use a finished path up.
//
// The clip region of a device context limits every drawing call and every
// pixel read and write; a context starts with none, which clips to nothing
// but the bitmap's own edges. Regions are in device pixels; their boxes
// exclude the right and bottom edge.
#pragma once

#include "vxp/types.h"

// Point types of GetPath and PolyDraw.
constexpr BYTE PT_CLOSEFIGURE = 0x01;
constexpr BYTE PT_LINETO = 0x02;
constexpr BYTE PT_BEZIERTO = 0x04;
constexpr BYTE PT_MOVETO = 0x06;

// Region combinations.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Region kinds, as results of the region and clip calls.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = ERROR;

// The path.
BOOL BeginPath(HDC dc) noexcept;
BOOL EndPath(HDC dc) noexcept;
BOOL AbortPath(HDC dc) noexcept;
BOOL CloseFigure(HDC dc) noexcept;
// With size 0 the number of points of the finished path; otherwise copies
// them and their types and returns that number. -1 when there is no finished
// path or `size` is too small for it.
int GetPath(HDC dc, POINT *points, BYTE *types, int size) noexcept;
BOOL FillPath(HDC dc) noexcept;
BOOL StrokePath(HDC dc) noexcept;
// Points with point types, as GetPath gives them, drawn (or added to the
// open path) from the current position on.
BOOL PolyDraw(HDC dc, const POINT *points, const BYTE *types, int count) noexcept;
// The finished path's interior as a region (uses the path up), or 0.
HRGN PathToRegion(HDC dc) noexcept;

// Regions.
HRGN CreateRectRgn(int left, int top, int right, int bottom) noexcept;
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) noexcept;
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) noexcept;
BOOL PtInRegion(HRGN region, int x, int y) noexcept;

// Clipping.
int SelectClipPath(HDC dc, int mode) noexcept;
// A null region removes the clip region. The context keeps its own copy.
int SelectClipRgn(HDC dc, HRGN region) noexcept;
int ExtSelectClipRgn(HDC dc, HRGN region, int mode) noexcept;
int GetClipBox(HDC dc, RECT *box) noexcept;
// 1 with a copy of the clip region in `region`, 0 when there is none, -1 on error.
int GetClipRgn(HDC dc, HRGN region) noexcept;
// The clip region cut by, or less, a logical rectangle; moved by a logical offset.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) noexcept;
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) noexcept;
int OffsetClipRgn(HDC dc, int dx, int dy) noexcept;

// The finished path with every curve replaced by the lines that draw it.
BOOL FlattenPath(HDC dc) noexcept;
// The finished path replaced by the outline of the area the selected pen
// would paint stroking it; FALSE (path kept) unless the pen is at least two
// device pixels wide.
BOOL WidenPath(HDC dc) noexcept;

// Painting a region given in logical units: with a brush, with the selected
// brush, as a frame `width` by `height` logical units thick, or inverted.
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) noexcept;
BOOL PaintRgn(HDC dc, HRGN region) noexcept;
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) noexcept;
BOOL InvertRgn(HDC dc, HRGN region) noexcept;
