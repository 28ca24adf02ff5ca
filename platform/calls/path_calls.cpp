// The path calls: the bracket (BeginPath, EndPath, AbortPath, CloseFigure),
// reading the path back, and the three ways of using it up (fill, stroke,
// region; the clip is in clip_calls.cpp).
//
// Results follow the platform: the bracket calls refuse with 0 only in a
// state where they make no sense (ending or closing with no open path);
// AbortPath succeeds in every state. The users of a finished path refuse
// with 0 when there is none and leave the path as it was; once they have
// a path they use it up, even on a context with nothing to paint on.
#include <vector>

#include "calls/path_region.h"
#include "calls/region_object.h"
#include "draw/brush_source.h"
#include "draw/stroke_figures.h"
#include "draw/target.h"
#include "gdi/objects.h"
#include "path/path_fill.h"
#include "raster/painter.h"
#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/gdi_path.h"
#include "vxp/gdi_shapes.h"

using namespace vxp;
using namespace vxp::gdi;

namespace {

void fill_interior(DeviceContext &d) {
    draw::Target target(d);
    if (!target.drawable()) return;
    raster::Surface &s = target.surface();
    raster::PaintSource src;  // solid, hatched or pattern brush
    if (!draw::selected_brush_source(d, s, src)) return;
    raster::Painter painter(s, d.rop2, std::move(src));
    target.paint(painter, [&](raster::SpanSink &sink) {
        path::fill_spans(d.path, d.fill_mode, s.width(), s.height(), sink);
    });
}

void stroke_outline(DeviceContext &d) {
    std::vector<draw::Figure> figures;
    for (path::FlatFigure &f : path::flatten(d.path)) {
        // A move with no segment after it marks a place and draws nothing,
        // unlike a segment of length 0, which a wide pen draws as a dot.
        if (f.points.size() < 2) continue;
        figures.emplace_back();
        figures.back().points = std::move(f.points);
        figures.back().closed = f.closed;
    }
    draw::stroke_figures(d, figures);
}

}  // namespace

static BOOL BeginPath_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    d->path.begin();
    return TRUE;
}

BOOL BeginPath(HDC dc) noexcept {
    return vxp::trace::enter("BeginPath", BOOL(FALSE), [&] { return BeginPath_body(dc); }, dc);
}

static BOOL EndPath_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    return d->path.end() ? TRUE : FALSE;
}

BOOL EndPath(HDC dc) noexcept {
    return vxp::trace::enter("EndPath", BOOL(FALSE), [&] { return EndPath_body(dc); }, dc);
}

static BOOL AbortPath_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    d->path.clear();
    return TRUE;
}

BOOL AbortPath(HDC dc) noexcept {
    return vxp::trace::enter("AbortPath", BOOL(FALSE), [&] { return AbortPath_body(dc); }, dc);
}

static BOOL CloseFigure_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    return d->path.close_figure() ? TRUE : FALSE;
}

BOOL CloseFigure(HDC dc) noexcept {
    return vxp::trace::enter("CloseFigure", BOOL(FALSE), [&] { return CloseFigure_body(dc); }, dc);
}

static int GetPath_body(HDC dc, POINT *points, BYTE *types, int size) {
    DeviceContext *d = dc_of(dc);
    if (!d || !d->path.finished()) return -1;
    const std::vector<POINT> &p = d->path.points();
    const std::vector<BYTE> &t = d->path.types();
    int count = int(p.size());
    if (size == 0) return count;
    if (size < count || !points || !types) return -1;
    for (int i = 0; i < count; ++i) {
        points[i] = p[size_t(i)];
        types[i] = t[size_t(i)];
    }
    return count;
}

int GetPath(HDC dc, POINT *points, BYTE *types, int size) noexcept {
    return vxp::trace::enter("GetPath", int(-1),
        [&] { return GetPath_body(dc, points, types, size); }, dc, size);
}

static BOOL FillPath_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d || !d->path.finished()) return FALSE;
    fill_interior(*d);
    d->path.clear();
    return TRUE;
}

BOOL FillPath(HDC dc) noexcept {
    return vxp::trace::enter("FillPath", BOOL(FALSE), [&] { return FillPath_body(dc); }, dc);
}

static BOOL StrokePath_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d || !d->path.finished()) return FALSE;
    stroke_outline(*d);
    d->path.clear();
    return TRUE;
}

BOOL StrokePath(HDC dc) noexcept {
    return vxp::trace::enter("StrokePath", BOOL(FALSE), [&] { return StrokePath_body(dc); }, dc);
}

static BOOL StrokeAndFillPath_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d || !d->path.finished()) return FALSE;
    fill_interior(*d);
    stroke_outline(*d);
    d->path.clear();
    return TRUE;
}

BOOL StrokeAndFillPath(HDC dc) noexcept {
    return vxp::trace::enter("StrokeAndFillPath", BOOL(FALSE),
        [&] { return StrokeAndFillPath_body(dc); }, dc);
}

static BOOL PolyDraw_body(HDC dc, const POINT *points, const BYTE *types, int count) {
    DeviceContext *d = dc_of(dc);
    if (!d || count < 0 || (count > 0 && (!points || !types))) return FALSE;
    // The whole list is checked first: a bad type draws nothing at all.
    for (int i = 0; i < count; ++i) {
        BYTE t = types[i] & ~PT_CLOSEFIGURE;
        if (t == PT_BEZIERTO) {
            if (i + 2 >= count || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
                (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return FALSE;
            i += 2;
        } else if (t != PT_MOVETO && t != PT_LINETO) {
            return FALSE;
        }
    }
    POINT start = d->position;
    for (int i = 0; i < count; ++i) {
        BYTE t = types[i] & ~PT_CLOSEFIGURE;
        if (t == PT_MOVETO) {
            start = points[i];
            MoveToEx(dc, points[i].x, points[i].y, nullptr);
        } else if (t == PT_LINETO) {
            LineTo(dc, points[i].x, points[i].y);
        } else {
            PolyBezierTo(dc, points + i, 3);
            i += 2;
        }
        if (types[i] & PT_CLOSEFIGURE) {
            if (d->path.open()) {
                CloseFigure(dc);
            } else {
                LineTo(dc, start.x, start.y);
            }
        }
    }
    return TRUE;
}

BOOL PolyDraw(HDC dc, const POINT *points, const BYTE *types, int count) noexcept {
    return vxp::trace::enter("PolyDraw", BOOL(FALSE),
        [&] { return PolyDraw_body(dc, points, types, count); }, dc, count);
}

static HRGN PathToRegion_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d || !d->path.finished()) return 0;
    region::Region r = calls::path_region(*d);
    if (r.is_broken()) return 0;  // the path stays for another try
    d->path.clear();
    return add(std::make_unique<calls::RegionObject>(std::move(r)));
}

HRGN PathToRegion(HDC dc) noexcept {
    return vxp::trace::enter("PathToRegion", HRGN(0), [&] { return PathToRegion_body(dc); }, dc);
}
