#include "region/clip_sink.h"

#include <algorithm>

namespace vxp::region {

void ClipSink::span(int y, int x0, int x1) {
    if (!clip_) {
        inner_.span(y, x0, x1);
        return;
    }
    const std::vector<RECT> &rects = clip_->rects();
    if (rects.empty()) return;
    // Spans come mostly in row order: step forward from the band of the last
    // span, and search afresh only when y lies above it (a new shape).
    size_t i = band_hint_ < rects.size() ? band_hint_ : rects.size();
    if (i == rects.size() || rects[i].top > y) {
        i = clip_->band_at_or_below(y);
    } else {
        while (i < rects.size() && rects[i].bottom <= y) ++i;
    }
    band_hint_ = i;
    for (; i < rects.size() && rects[i].top <= y; ++i) {
        const RECT &r = rects[i];
        if (r.left >= x1) break;
        int a = std::max<int>(x0, r.left), b = std::min<int>(x1, r.right);
        if (a < b) inner_.span(y, a, b);
    }
}

}  // namespace vxp::region
