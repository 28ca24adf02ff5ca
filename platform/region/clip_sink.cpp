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
    // Find the first rectangle of the band holding y, starting from the hint.
    size_t i = band_hint_ < rects.size() ? band_hint_ : 0;
    if (rects[i].top > y) i = 0;
    while (i < rects.size() && rects[i].bottom <= y) ++i;
    band_hint_ = i;
    for (; i < rects.size() && rects[i].top <= y; ++i) {
        const RECT &r = rects[i];
        int a = std::max<int>(x0, r.left), b = std::min<int>(x1, r.right);
        if (a < b) inner_.span(y, a, b);
    }
}

}  // namespace vxp::region
