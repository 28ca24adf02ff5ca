// Reshaping a finished path: flattening its curves, and widening it into
// the outline of its stroke. The widened outline is made of the pixel rows
// the wide pen covers, each row's runs a closed rectangle figure, so it
// fills to those pixels under either fill mode and clips to them.
#include <vector>

#include "gdi/objects.h"
#include "region/region.h"
#include "stroke/stroker.h"
#include "stroke/wide_fill.h"
#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/gdi_path.h"

using namespace vxp;
using namespace vxp::gdi;

static BOOL FlattenPath_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d || !d->path.finished()) return FALSE;
    path::Path flat;
    flat.begin();
    for (const path::FlatFigure &f : path::flatten(d->path)) {
        if (f.points.empty()) continue;
        flat.move_to(f.points[0]);
        for (size_t i = 1; i < f.points.size(); ++i) flat.line_to(f.points[i - 1], f.points[i]);
        if (f.closed) flat.close_figure();
    }
    flat.end();
    d->path = std::move(flat);
    return TRUE;
}

BOOL FlattenPath(HDC dc) noexcept {
    return vxp::trace::enter("FlattenPath", BOOL(FALSE), [&] { return FlattenPath_body(dc); }, dc);
}

static BOOL WidenPath_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d || !d->path.finished()) return FALSE;
    const Pen *pen = selected_pen(*d);
    raster::Surface *s = d->surface();
    if (!pen || pen->cosmetic || (pen->style & PS_STYLE_MASK) == PS_NULL || pen->width < 2 || !s) return FALSE;
    std::vector<stroke::ConvexPiece> pieces;
    for (const path::FlatFigure &f : path::flatten(d->path))
        if (f.points.size() >= 2) stroke::wide_pieces(f.points.data(), f.points.size(), f.closed, pen->width, pieces);
    region::RegionBuilder builder;
    stroke::fill_pieces(pieces, s->width(), s->height(), builder);
    const region::Region area = builder.finish();
    if (area.is_broken()) return FALSE;
    path::Path wide;
    wide.begin();
    for (const RECT &rc : area.rects()) {
        const POINT a{rc.left, rc.top}, b{rc.right, rc.top}, c{rc.right, rc.bottom}, e{rc.left, rc.bottom};
        wide.move_to(a);
        wide.line_to(a, b);
        wide.line_to(b, c);
        wide.line_to(c, e);
        wide.close_figure();
    }
    wide.end();
    d->path = std::move(wide);
    return TRUE;
}

BOOL WidenPath(HDC dc) noexcept {
    return vxp::trace::enter("WidenPath", BOOL(FALSE), [&] { return WidenPath_body(dc); }, dc);
}
