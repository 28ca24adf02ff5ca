// Flood fills: the pixels connected to the start (four ways) that are not
// the border colour, or that are the surface colour, painted with the
// selected brush by the mix mode. Pixels outside the clip region stop the
// fill as a border does.
#include <vector>

#include "draw/brush_source.h"
#include "draw/target.h"
#include "raster/painter.h"
#include "raster/pixel_format.h"
#include "region/region.h"
#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/gdi_shapes.h"

using namespace vxp;

static BOOL ExtFloodFill_body(HDC dc, int x, int y, COLORREF color, UINT type) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d || type > FLOODFILLSURFACE) return FALSE;
    draw::Target target(*d);
    if (!target.drawable()) return FALSE;
    raster::Surface &s = target.surface();
    const POINT p = d->to_device(POINT{x, y});
    const uint32_t key = s.format().from_color(color & 0xFFFFFF);
    const region::Region *clip = d->clip.get();
    const int w = s.width(), h = s.height();
    auto fillable = [&](int px, int py) {
        if (!s.contains(px, py) || (clip && !clip->contains(px, py))) return false;
        const bool same = s.row(py)[px] == key;
        return type == FLOODFILLSURFACE ? same : !same;
    };
    if (!fillable(p.x, p.y)) return FALSE;
    std::vector<bool> seen(size_t(w) * size_t(h), false);
    std::vector<POINT> seeds{p};
    region::RegionBuilder area;
    while (!seeds.empty()) {
        const POINT q = seeds.back();
        seeds.pop_back();
        if (seen[size_t(q.y) * size_t(w) + size_t(q.x)] || !fillable(q.x, q.y)) continue;
        int l = q.x, r = q.x + 1;
        while (l > 0 && !seen[size_t(q.y) * size_t(w) + size_t(l - 1)] && fillable(l - 1, q.y)) --l;
        while (r < w && !seen[size_t(q.y) * size_t(w) + size_t(r)] && fillable(r, q.y)) ++r;
        for (int i = l; i < r; ++i) seen[size_t(q.y) * size_t(w) + size_t(i)] = true;
        area.span(q.y, l, r);
        // One seed for each run of fillable pixels above and below.
        for (int ny : {q.y - 1, q.y + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool in_run = false;
            for (int i = l; i < r; ++i) {
                const bool ok = !seen[size_t(ny) * size_t(w) + size_t(i)] && fillable(i, ny);
                if (ok && !in_run) seeds.push_back(POINT{i, ny});
                in_run = ok;
            }
        }
    }
    const region::Region filled = area.finish();
    raster::PaintSource src;
    if (filled.is_broken() || !draw::selected_brush_source(*d, s, src)) return TRUE;
    raster::Painter painter(s, d->rop2, std::move(src));
    target.paint(painter, [&](raster::SpanSink &sink) {
        for (const RECT &rc : filled.rects())
            for (int row = rc.top; row < rc.bottom; ++row) sink.span(row, rc.left, rc.right);
    });
    return TRUE;
}

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) noexcept {
    return vxp::trace::enter("ExtFloodFill", BOOL(FALSE),
        [&] { return ExtFloodFill_body(dc, x, y, color, type); }, dc, x, y, color, type);
}

BOOL FloodFill(HDC dc, int x, int y, COLORREF color) noexcept {
    return vxp::trace::enter("FloodFill", BOOL(FALSE),
        [&] { return ExtFloodFill(dc, x, y, color, FLOODFILLBORDER); }, dc, x, y, color);
}
