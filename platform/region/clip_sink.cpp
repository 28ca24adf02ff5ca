/*
 * Cuts runs against the region's rectangles and passes the pieces on in the order they came. A
 * null region forwards everything, an empty one nothing.
 */
#include "region/clip_sink.h"

#include <algorithm>

namespace vxp::region {

namespace {

// The parts of [x0, x1) on row y inside the region, left to right.
template <class Out>
void cut(const Region &clip, int y, int x0, int x1, Out &&out) {
    const std::vector<RECT> &rects = clip.rects();
    if (rects.empty()) return;
    size_t i = clip.band_at_or_below(y);
    // When y falls in a gap between bands, the first rectangle starts below it and the loop ends
    // at once.
    for (; i < rects.size() && rects[i].top <= y; ++i) {
        const RECT &r = rects[i];
        if (r.left >= x1) break;
        // [5, 20) against [0, 8) and [12, 30) gives [5, 8) and [12, 20).
        int a = std::max<int>(x0, r.left), b = std::min<int>(x1, r.right);
        if (a < b) out(y, a, b);
    }
}

}  // namespace

void ClipSink::span(int y, int x0, int x1) {
    if (!clip_) {
        inner_.span(y, x0, x1);
        return;
    }
    cut(*clip_, y, x0, x1, [this](int y, int a, int b) { inner_.span(y, a, b); });
}

void ClipSink::spans(const raster::Span *s, size_t n) {
    if (!clip_) return inner_.spans(s, n);
    // Its destructor hands on the last partial batch before this returns.
    raster::SpanBatch out(inner_);
    for (size_t i = 0; i < n; ++i)
        cut(*clip_, s[i].y, s[i].x0, s[i].x1, [&out](int y, int a, int b) { out.add(y, a, b); });
}

}  // namespace vxp::region
