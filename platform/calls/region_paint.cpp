// FillRgn, PaintRgn, FrameRgn and InvertRgn. Their regions are logical:
// each rectangle goes through the context's transform (a turning transform
// takes the box around the turned rectangle), and the frame's width and
// height are logical lengths of a pixel at least.
#include "calls/region_paint.h"

#include <algorithm>
#include <cmath>

#include "calls/region_object.h"
#include "draw/brush_source.h"
#include "draw/target.h"
#include "raster/painter.h"
#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/gdi_path.h"

namespace vxp::calls {

// Paints an area already in device pixels with the brush, through the context's rop2. A target
// that can't be drawn on, or a brush that yields no source, ends it silently, so the callers still
// return TRUE. The drawable test has to come first, because target.surface() is used right after
// it.
void fill_region(gdi::DeviceContext &dc, const region::Region &area, const gdi::Brush *brush) {
    draw::Target target(dc);
    raster::PaintSource src;
    if (!target.drawable() || !draw::brush_source(brush, dc, target.surface(), src)) return;
    raster::Painter painter(target.surface(), dc.rop2, std::move(src));
    target.paint(painter, [&](raster::SpanSink &sink) {
        for (const RECT &rc : area.rects()) raster::fill_rect(target.surface(), rc.left, rc.top, rc.right, rc.bottom, sink);
    });
}

void invert_region(gdi::DeviceContext &dc, const region::Region &area) {
    draw::Target target(dc);
    if (!target.drawable()) return;
    // R2_NOT flips what is on the surface and takes no account of a pen colour, so the 0 is only a
    // filler and the context's own rop2 is not consulted.
    raster::SolidPainter painter(target.surface(), R2_NOT, 0);
    target.paint(painter, [&](raster::SpanSink &sink) {
        for (const RECT &rc : area.rects()) raster::fill_rect(target.surface(), rc.left, rc.top, rc.right, rc.bottom, sink);
    });
}

// A pixel is interior when the pixels w to its left and right and h above and below are all in the
// area; the frame is everything else. For a 10 by 10 square at the origin with w = 2 and h = 3,
// the four shifted copies leave x 2 to 8 and y 3 to 7 as the interior. With w = 5 the interior is
// empty and the whole square is frame.
region::Region region_frame(const region::Region &area, int w, int h) {
    region::Region inner = area;
    const int shifts[4][2] = {{w, 0}, {-w, 0}, {0, h}, {0, -h}};
    for (const auto &sh : shifts) {
        region::Region moved = area;
        moved.offset(sh[0], sh[1]);
        inner = region::region_op(inner, moved, region::Op::And);
    }
    return region::region_op(area, inner, region::Op::Diff);
}

}  // namespace vxp::calls

using namespace vxp;

namespace {

// The logical region in device pixels; false for a handle that is not a region.
bool device_region(const gdi::DeviceContext &d, HRGN handle, region::Region &out) {
    const calls::RegionObject *r = gdi::get<calls::RegionObject>(handle);
    if (!r || r->region.is_broken()) return false;
    if (d.xf.identity) {
        out = r->region;
        return true;
    }
    region::Region acc;
    for (const RECT &rc : r->region.rects()) {
        // All four corners are mapped because a turn can make any of them the extreme one, and a
        // mirroring transform swaps left and right. Taking the minimum and maximum puts the edges
        // back in order.
        double xs[4], ys[4];
        d.xf.to_device_f(rc.left, rc.top, xs[0], ys[0]);
        d.xf.to_device_f(rc.right, rc.top, xs[1], ys[1]);
        d.xf.to_device_f(rc.left, rc.bottom, xs[2], ys[2]);
        d.xf.to_device_f(rc.right, rc.bottom, xs[3], ys[3]);
        // Rounds halves upward (2.5 to 3, -2.5 to -2), and clamps before the cast so that a huge
        // coordinate still fits a LONG.
        auto px = [](double v) { return LONG(std::clamp(std::floor(v + 0.5), -1e9, 1e9)); };
        const RECT box{px(*std::min_element(xs, xs + 4)), px(*std::min_element(ys, ys + 4)),
                       px(*std::max_element(xs, xs + 4)), px(*std::max_element(ys, ys + 4))};
        // Boxes of turned rectangles can overlap. The union merges them, so InvertRgn does not
        // flip a shared pixel twice and put it back.
        acc = region::region_op(acc, region::Region(box), region::Op::Or);
    }
    out = std::move(acc);
    return !out.is_broken();
}

}  // namespace

static BOOL FillRgn_body(HDC dc, HRGN region, HBRUSH brush) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    const gdi::Brush *b = gdi::get<gdi::Brush>(brush);
    region::Region area;
    if (!d || !b || !device_region(*d, region, area)) return FALSE;
    calls::fill_region(*d, area, b);
    return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) noexcept {
    return vxp::trace::enter("FillRgn", BOOL(FALSE),
        [&] { return FillRgn_body(dc, region, brush); }, dc, region, brush);
}

static BOOL PaintRgn_body(HDC dc, HRGN region) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    region::Region area;
    if (!d || !device_region(*d, region, area)) return FALSE;
    calls::fill_region(*d, area, gdi::selected_brush(*d));
    return TRUE;
}

BOOL PaintRgn(HDC dc, HRGN region) noexcept {
    return vxp::trace::enter("PaintRgn", BOOL(FALSE), [&] { return PaintRgn_body(dc, region); }, dc, region);
}

static BOOL InvertRgn_body(HDC dc, HRGN region) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    region::Region area;
    if (!d || !device_region(*d, region, area)) return FALSE;
    calls::invert_region(*d, area);
    return TRUE;
}

BOOL InvertRgn(HDC dc, HRGN region) noexcept {
    return vxp::trace::enter("InvertRgn", BOOL(FALSE),
        [&] { return InvertRgn_body(dc, region); }, dc, region);
}

static BOOL FrameRgn_body(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    const gdi::Brush *b = gdi::get<gdi::Brush>(brush);
    region::Region area;
    if (!d || !b || !device_region(*d, region, area)) return FALSE;
    // The sign is dropped, since a mirrored axis or a negative argument gives a negative length:
    // -2.5 becomes 3, and 0.2 becomes 1.
    auto pixels = [](double v) { return int(std::clamp(std::floor(std::fabs(v) + 0.5), 1.0, 1e6)); };
    calls::fill_region(*d, calls::region_frame(area, pixels(d->xf.scale_length(width)), pixels(d->xf.scale_height(height))),
                       b);
    return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) noexcept {
    return vxp::trace::enter("FrameRgn", BOOL(FALSE),
        [&] { return FrameRgn_body(dc, region, brush, width, height); }, dc, region, brush, width, height);
}
