// The last stage of drawing: scan conversion hands horizontal runs of pixels
// to a span sink, which paints them (or, wrapped by a clip sink, paints the
// part inside the clip region). Runs are half-open: [x0, x1) on row y.
#pragma once

#include <cstddef>

namespace vxp::raster {

struct Span {
    int y, x0, x1;
};

class SpanSink {
public:
    virtual ~SpanSink() = default;
    virtual void span(int y, int x0, int x1) = 0;
    // Many runs at once, meaning exactly what span() of each in turn would:
    // a painter stores a whole batch of a shape's rows in one loop, without
    // a call and a choice of stores per run.
    virtual void spans(const Span *s, size_t n) {
        for (size_t i = 0; i < n; ++i) span(s[i].y, s[i].x0, s[i].x1);
    }
};

// Gathers the runs a scan converter makes and hands them on in batches, in
// the order they came. Whatever is left goes on flush() or at the end.
class SpanBatch {
public:
    explicit SpanBatch(SpanSink &sink) : sink_(sink) {}
    SpanBatch(const SpanBatch &) = delete;
    SpanBatch &operator=(const SpanBatch &) = delete;
    ~SpanBatch() { flush(); }

    void add(int y, int x0, int x1) {
        buf_[n_++] = Span{y, x0, x1};
        if (n_ == kSize) flush();
    }
    void flush() {
        if (n_ > 0) sink_.spans(buf_, n_);
        n_ = 0;
    }

private:
    static constexpr size_t kSize = 256;
    SpanSink &sink_;
    Span buf_[kSize];
    size_t n_ = 0;
};

}  // namespace vxp::raster
