// A region: a set of pixels kept as y-x banded rectangles.
//
// Bands are sorted top to bottom and do not overlap; inside a band the
// rectangles share top and bottom, are sorted left to right and neither touch
// nor overlap. Every rectangle excludes its right and bottom edge.
#pragma once

#include <vector>

#include "vxp/types.h"

namespace vxp::region {

class Region {
public:
    Region() = default;
    explicit Region(const RECT &r);

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT> &rects() const { return rects_; }
    RECT bounds() const;
    bool contains(int x, int y) const;

private:
    std::vector<RECT> rects_;
};

}  // namespace vxp::region
