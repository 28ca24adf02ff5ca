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
    size_t i = clip_->band_at_or_below(y);
    for (; i < rects.size() && rects[i].top <= y; ++i) {
        const RECT &r = rects[i];
        if (r.left >= x1) break;
        int a = std::max<int>(x0, r.left), b = std::min<int>(x1, r.right);
        if (a < b) inner_.span(y, a, b);
    }
}

}  // namespace vxp::region
