// Flood fills: the pixels connected to the start (four ways) that are not
// the border colour, or that are the surface colour, painted with the
// selected brush by the mix mode. Pixels outside the clip region stop the
// fill as a border does.
#include <algorithm>
#include <cstdlib>
#include <cstring>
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

namespace {

// The pixels a fill may take, found a run at a time: each row is scanned
// along its pixels, and the clip region is asked once per run for the run of
// the clip that holds the seed, so a fill costs about the pixels it takes.
class FillSearch {
public:
    FillSearch(const raster::Surface &s, const region::Region *clip, uint32_t key, bool surface)
        : s_(s), clip_(clip), key_(key), surface_(surface), w_(s.width()),
          seen_(static_cast<uint8_t *>(std::calloc(size_t(s.width()) * size_t(s.height()), 1))) {}
    ~FillSearch() { std::free(seen_); }
    bool ready() const { return seen_ != nullptr; }

    bool fillable(int x, int y) const {
        if (!s_.contains(x, y) || (clip_ && !clip_->contains(x, y))) return false;
        return open(x, y);
    }

    // Takes the run through (x, y) and leaves seeds for the rows beside it.
    void take(int x, int y, std::vector<POINT> &seeds, region::RegionBuilder &area) {
        int lo = 0, hi = w_;
        if (clip_ && !clip_run(x, y, lo, hi)) return;
        if (!open(x, y)) return;
        const uint32_t *row = s_.row(y);
        uint8_t *seen = seen_ + size_t(y) * size_t(w_);
        int l = x, r = x + 1;
        while (l > lo && !seen[l - 1] && matches(row[l - 1])) --l;
        while (r < hi && !seen[r] && matches(row[r])) ++r;
        std::memset(seen + l, 1, size_t(r - l));
        area.span(y, l, r);
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= s_.height()) continue;
            const uint32_t *nrow = s_.row(ny);
            const uint8_t *nseen = seen_ + size_t(ny) * size_t(w_);
            // One seed for each run of open pixels inside one run of the clip.
            each_clip_run(ny, l, r, [&](int from, int to) {
                bool in_run = false;
                for (int i = from; i < to; ++i) {
                    const bool ok = !nseen[i] && matches(nrow[i]);
                    if (ok && !in_run) seeds.push_back(POINT{i, ny});
                    in_run = ok;
                }
            });
        }
    }

private:
    bool matches(uint32_t v) const { return (v == key_) == surface_; }
    bool open(int x, int y) const {
        return !seen_[size_t(y) * size_t(w_) + size_t(x)] && matches(s_.row(y)[x]);
    }
    // Calls `f(from, to)` for each part of [l, r) on row y inside one run of
    // the clip.
    template <class F>
    void each_clip_run(int y, int l, int r, F &&f) const {
        if (!clip_) return f(l, r);
        const std::vector<RECT> &rects = clip_->rects();
        for (size_t i = clip_->band_at_or_below(y); i < rects.size(); ++i) {
            const RECT &rc = rects[i];
            if (rc.top > y || rc.left >= r) return;
            const int from = std::max<int>(l, rc.left), to = std::min<int>(r, rc.right);
            if (from < to) f(from, to);
        }
    }
    // The run [lo, hi) of the clip on row y that holds x, if any.
    bool clip_run(int x, int y, int &lo, int &hi) const {
        const std::vector<RECT> &rects = clip_->rects();
        for (size_t i = clip_->band_at_or_below(y); i < rects.size(); ++i) {
            const RECT &rc = rects[i];
            if (rc.top > y || rc.left > x) return false;
            if (x < rc.right) {
                lo = std::max<int>(rc.left, 0), hi = std::min<int>(rc.right, w_);
                return true;
            }
        }
        return false;
    }

    const raster::Surface &s_;
    const region::Region *clip_;
    uint32_t key_;
    bool surface_;
    int w_;
    uint8_t *seen_;  // zero pages until a fill reaches them
};

}  // namespace

static BOOL ExtFloodFill_body(HDC dc, int x, int y, COLORREF color, UINT type) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d || type > FLOODFILLSURFACE) return FALSE;
    draw::Target target(*d);
    if (!target.drawable()) return FALSE;
    raster::Surface &s = target.surface();
    const POINT p = d->to_device(POINT{x, y});
    const uint32_t key = s.format().from_color(color & 0xFFFFFF);
    FillSearch search(s, d->clip.get(), key, type == FLOODFILLSURFACE);
    if (!search.ready() || !search.fillable(p.x, p.y)) return FALSE;
    std::vector<POINT> seeds{p};
    region::RegionBuilder area;
    while (!seeds.empty()) {
        const POINT q = seeds.back();
        seeds.pop_back();
        search.take(q.x, q.y, seeds, area);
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
