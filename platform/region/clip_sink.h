// Clipping as a wrapper around a span sink: each span is cut against the
// bands of the clip region and only the parts inside reach the inner sink.
// Scan conversion never sees the region.
#pragma once

#include "raster/span_sink.h"
#include "region/region.h"

namespace vxp::region {

class ClipSink final : public raster::SpanSink {
public:
    // A null region clips nothing.
    ClipSink(const Region *clip, raster::SpanSink &inner) : clip_(clip), inner_(inner) {}
    void span(int y, int x0, int x1) override;
    void spans(const raster::Span *s, size_t n) override;

private:
    const Region *clip_;
    raster::SpanSink &inner_;
};

}  // namespace vxp::region
