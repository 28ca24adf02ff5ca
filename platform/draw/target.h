// Where one drawing call paints: the pixels of the device context's selected
// bitmap, through its clip region.
#pragma once

#include "gdi/objects.h"
#include "raster/span_sink.h"
#include "region/clip_sink.h"

namespace vxp::draw {

class Target {
public:
    explicit Target(gdi::DeviceContext &dc) : dc_(dc), surface_(dc.surface()) {}
    // False for a context with nothing to draw on (the display).
    bool drawable() const { return surface_ != nullptr; }
    raster::Surface &surface() { return *surface_; }

    // Runs `paint(sink)` with the sink the call's spans go to: the painter
    // wrapped by the clip sink, or, when the context has no clip region, the
    // painter itself, so each span is a direct call on the painter's own
    // type. This is the one place a drawing call leaves the clip sink out.
    template <class Painter, class Paint>
    void paint(Painter &painter, Paint &&paint) const {
        if (!dc_.clip) return paint(painter);
        region::ClipSink sink(dc_.clip.get(), painter);
        paint(sink);
    }

private:
    gdi::DeviceContext &dc_;
    raster::Surface *surface_;
};

}  // namespace vxp::draw
