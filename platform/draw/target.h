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
    gdi::DeviceContext &dc() { return dc_; }

    // The painter wrapped by the clip region; valid while the wrapper lives.
    region::ClipSink clipped(raster::SpanSink &painter) const {
        return region::ClipSink(dc_.clip.get(), painter);
    }

private:
    gdi::DeviceContext &dc_;
    raster::Surface *surface_;
};

}  // namespace vxp::draw
