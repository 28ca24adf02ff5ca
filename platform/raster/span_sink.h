// The last stage of drawing: scan conversion hands horizontal runs of pixels
// to a span sink, which paints them (or, wrapped by a clip sink, paints the
// part inside the clip region). Runs are half-open: [x0, x1) on row y.
#pragma once

namespace vxp::raster {

class SpanSink {
public:
    virtual ~SpanSink() = default;
    virtual void span(int y, int x0, int x1) = 0;
};

}  // namespace vxp::raster
