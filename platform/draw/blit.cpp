// Copying a rectangle of pixels from one device context to another.
//
// Only SRCCOPY is offered: it is the one raster operation asked for, and a
// call with any other is refused rather than drawn wrongly. The copy lands
// through the destination's clip region like every other drawing call, and
// only the part of the rectangle that lies inside both bitmaps is copied;
// destination pixels whose source would lie outside the source bitmap are
// left as they were.
//
// Colours are converted as documented for bitmaps of different formats: a
// monochrome source paints its white (1) pixels in the destination's
// background colour and its black (0) pixels in the destination's text
// colour; a colour source turns into monochrome white where it has the
// source context's background colour and black everywhere else; between
// other formats each pixel becomes the nearest colour the destination holds.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "draw/target.h"
#include "raster/pixel_format.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

using namespace vxp;
using namespace vxp::gdi;
using vxp::raster::PixelFormat;
using vxp::raster::Surface;

namespace {

class Converter {
public:
    Converter(const DeviceContext &src_dc, const PixelFormat &src, const DeviceContext &dst_dc,
              const PixelFormat &dst)
        : src_(src), dst_(dst) {
        if (src.bits == dst.bits) {
            mode_ = Mode::Same;
        } else if (src.bits == 1) {
            mode_ = Mode::FromMono;
            on_ = dst.from_color(dst_dc.bk_color);
            off_ = dst.from_color(dst_dc.text_color);
        } else if (dst.bits == 1) {
            mode_ = Mode::ToMono;
            key_ = src.from_color(src_dc.bk_color);
        } else {
            mode_ = Mode::Nearest;
        }
    }
    bool same() const { return mode_ == Mode::Same; }
    uint32_t operator()(uint32_t v) const {
        switch (mode_) {
            case Mode::Same: return v;
            case Mode::FromMono: return v ? on_ : off_;
            case Mode::ToMono: return v == key_ ? 1 : 0;
            case Mode::Nearest: break;
        }
        return dst_.from_color(src_.to_color(v));
    }

private:
    enum class Mode { Same, FromMono, ToMono, Nearest };
    const PixelFormat &src_, &dst_;
    Mode mode_ = Mode::Same;
    uint32_t on_ = 0, off_ = 0, key_ = 0;
};

// Stores runs of the current row from a buffer that holds that row's source
// pixels, already converted; buffer[0] belongs to destination column `x0`.
class RowCopy final : public raster::SpanSink {
public:
    RowCopy(Surface &dst, int x0) : dst_(dst), x0_(x0) {}
    void set_row(const uint32_t *buffer) { buffer_ = buffer; }
    void span(int y, int x0, int x1) override {
        std::copy(buffer_ + (x0 - x0_), buffer_ + (x1 - x0_), dst_.row(y) + x0);
    }

private:
    Surface &dst_;
    int x0_;
    const uint32_t *buffer_ = nullptr;
};

// [lo, hi) of the destination axis: the rectangle, cut to the destination
// bitmap and to where the source bitmap has pixels.
bool cut(int64_t at, int64_t extent, int64_t src_at, int64_t dst_size, int64_t src_size,
         int &lo, int &hi) {
    const int64_t shift = src_at - at;  // source coordinate = destination + shift
    const int64_t l = std::max({at, int64_t(0), -shift});
    const int64_t h = std::min({at + extent, dst_size, src_size - shift});
    if (l >= h) return false;
    lo = int(l);
    hi = int(h);
    return true;
}

}  // namespace

static BOOL BitBlt_body(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
    DeviceContext *d = dc_of(dst);
    DeviceContext *s = dc_of(src);
    if (!d || !s || rop != SRCCOPY) return FALSE;
    draw::Target target(*d);
    Surface *from = s->surface();
    if (!target.drawable() || !from) return FALSE;
    Surface &to = target.surface();
    int x0, xe, y0, ye;
    if (cx <= 0 || cy <= 0 || !cut(x, cx, x1, to.width(), from->width(), x0, xe) ||
        !cut(y, cy, y1, to.height(), from->height(), y0, ye))
        return TRUE;
    const int dx = int(int64_t(x1) - x), dy = int(int64_t(y1) - y);

    const Converter convert(*s, from->format(), *d, to.format());
    std::vector<uint32_t> buffer(convert.same() && from != &to ? 0 : size_t(xe - x0));
    RowCopy copy(to, x0);
    copy.set_row(buffer.data());
    // Each source row goes through the buffer before any of its destination
    // row is written, and rows are taken in the order that reads every
    // source row before it is overwritten when both are the same bitmap.
    // Between two bitmaps of one format the rows go straight from the
    // source: no buffer, no per-pixel pass (a whole-canvas copy is then a
    // copy of rows).
    const bool direct = convert.same() && from != &to;
    target.paint(copy, [&](auto &sink) {
        auto one_row = [&](int row) {
            const uint32_t *in = from->row(row + dy) + (x0 + dx);
            if (direct) {
                copy.set_row(in);
            } else {
                std::transform(in, in + (xe - x0), buffer.begin(), convert);
            }
            sink.span(row, x0, xe);
        };
        if (dy < 0) {
            for (int row = ye - 1; row >= y0; --row) one_row(row);
        } else {
            for (int row = y0; row < ye; ++row) one_row(row);
        }
    });
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) noexcept {
    return vxp::trace::enter("BitBlt", BOOL(FALSE),
        [&] { return BitBlt_body(dst, x, y, cx, cy, src, x1, y1, rop); },
        dst, x, y, cx, cy, src, x1, y1, rop);
}
