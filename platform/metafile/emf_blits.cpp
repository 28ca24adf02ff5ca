// Blits of any raster operation: the ternary operations of BITBLT,
// STRETCHBLT and STRETCHDIBITS that are not plain copies, MASKBLT's two
// operations chosen by a monochrome mask, PLGBLT's parallelogram,
// ALPHABLEND and TRANSPARENTBLT.
//
// Every one is the same walk: the destination is the parallelogram the
// source box lands on (a rectangle unless the transform turns), each device
// pixel whose centre lies inside takes the source pixel it falls on
// (nearest, no smoothing) and the brush's pixel at its place, and the
// operation combines them with what is there. Pixels whose source lies
// outside the bitmap are left alone.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "draw/brush_source.h"
#include "draw/target.h"
#include "metafile/blt_fields.h"
#include "metafile/emf_player.h"
#include "metafile/emf_records.h"
#include "raster/pixel_format.h"
#include "vxp/gdi.h"

namespace vxp::metafile {

struct Blit {
    // Device positions of the source box's top-left, top-right and
    // bottom-left corners.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The source box, in the bitmap's rows top down; no bitmap for
    // operations that use none.
    const codecs::Image *src = nullptr;
    int64_t sx = 0, sy = 0, sw = 1, sh = 1;
    // A mask chooses per pixel: its set pixels take the foreground
    // operation (bits 16 to 23 of `rop`), its clear ones the background
    // operation (bits 24 to 31). Its pixel (mx, my) lies under the source's
    // (sx, sy).
    const codecs::Image *mask = nullptr;
    int64_t mx = 0, my = 0;
    enum class Op { Rop, Alpha, Transparent } op = Op::Rop;
    uint32_t rop = SRCCOPY;
    uint32_t constant_alpha = 255;
    bool source_alpha = false;  // premultiplied alpha in the source's fourth byte
    uint32_t key = 0;           // the transparent colour, as 0x00RRGGBB
};

namespace {

// The three-input Boolean operation numbered `code`: bit (P * 4 + S * 2 + D)
// of it is the result for those input bits.
inline uint32_t rop3(uint32_t code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (uint32_t i = 0; i < 8; ++i)
        if (code >> i & 1) out |= (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
    return out;
}

inline bool uses_source(uint32_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool uses_pattern(uint32_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

inline uint32_t pattern_at(const raster::PaintSource &p, int x, int y) {
    switch (p.kind) {
        case raster::PaintSource::Kind::Solid: return p.value;
        case raster::PaintSource::Kind::Hatch: return raster::hatch_row(p.hatch, y) >> (x & 7) & 1 ? p.value : p.background;
        default: {
            int ty = y % p.tile_height, tx = x % p.tile_width;
            if (ty < 0) ty += p.tile_height;
            if (tx < 0) tx += p.tile_width;
            return p.tile[size_t(ty) * size_t(p.tile_width) + size_t(tx)];
        }
    }
}

inline COLORREF rgb_of(uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

class BlitSink final : public raster::SpanSink {
public:
    BlitSink(raster::Surface &s, const Blit &b, const raster::PaintSource *pattern, double det)
        : s_(s), f_(s.format()), b_(b), pattern_(pattern), det_(det) {}
    void span(int y, int x0, int x1) override {
        uint32_t *row = s_.row(y);
        const double qy = y + 0.5 - b_.y0;
        const double ax = b_.x1 - b_.x0, ay = b_.y1 - b_.y0, bx = b_.x2 - b_.x0, by = b_.y2 - b_.y0;
        for (int x = x0; x < x1; ++x) {
            const double qx = x + 0.5 - b_.x0;
            const double u = (qx * by - qy * bx) / det_, v = (ax * qy - ay * qx) / det_;
            if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;
            const int64_t du = std::min(int64_t(u * double(b_.sw)), b_.sw - 1);
            const int64_t dv = std::min(int64_t(v * double(b_.sh)), b_.sh - 1);
            uint32_t src = 0;
            if (b_.src) {
                const int64_t su = b_.sx + du, sv = b_.sy + dv;
                if (su < 0 || sv < 0 || su >= b_.src->width || sv >= b_.src->height) continue;
                src = b_.src->row(int(sv))[su];
            }
            row[x] = pixel(row[x], src, x, y, du, dv);
        }
    }

private:
    uint32_t pixel(uint32_t d, uint32_t src, int x, int y, int64_t du, int64_t dv) const {
        switch (b_.op) {
            case Blit::Op::Transparent:
                return (src & 0xFFFFFF) == b_.key ? d : f_.from_color(rgb_of(src));
            case Blit::Op::Alpha: return blend(d, src);
            case Blit::Op::Rop: break;
        }
        uint32_t code = (b_.rop >> 16) & 0xFF;
        if (b_.mask) {
            const int64_t mu = b_.mx + du, mv = b_.my + dv;
            const bool set = mu >= 0 && mv >= 0 && mu < b_.mask->width && mv < b_.mask->height &&
                             (b_.mask->row(int(mv))[mu] & 0xFFFFFF) != 0;
            if (!set) code = (b_.rop >> 24) & 0xFF;
        }
        const uint32_t p = pattern_ ? pattern_at(*pattern_, x, y) : 0;
        return rop3(code, p, f_.from_color(rgb_of(src)), d) & f_.mask;
    }
    uint32_t blend(uint32_t d, uint32_t src) const {
        const COLORREF dc = f_.to_color(d);
        const uint32_t ca = b_.constant_alpha;
        const uint32_t sa = b_.source_alpha ? (src >> 24) * ca / 255 : ca;
        auto channel = [&](uint32_t s, uint32_t dd) {
            // A premultiplied source adds its colour scaled by the constant
            // alpha alone; a plain one is weighed by it against the destination.
            const uint32_t v = b_.source_alpha ? (s * ca + dd * (255 - sa)) / 255 : (s * ca + dd * (255 - ca)) / 255;
            return std::min<uint32_t>(v, 255);
        };
        const uint32_t r = channel((src >> 16) & 0xFF, dc & 0xFF), g = channel((src >> 8) & 0xFF, (dc >> 8) & 0xFF),
                       b = channel(src & 0xFF, (dc >> 16) & 0xFF);
        return f_.from_color(RGB(r, g, b));
    }

    raster::Surface &s_;
    const raster::PixelFormat &f_;
    const Blit &b_;
    const raster::PaintSource *pattern_;
    double det_;
};

// The fourth bytes of a 32-bit DIB without masks, which the bitmap reader
// drops, put back for blending.
void restore_alpha(codecs::ByteReader &r, const DibFields &dib, DibSource &src) {
    codecs::Image &img = src.image;
    const bool top_down = src.top_down;
    const uint32_t off_bmi = dib.off_bmi, off_bits = dib.off_bits, cb_bits = dib.cb_bits;
    if (img.bits != 32 || img.alpha || r.u32_at(off_bmi) < 40 || r.u32_at(off_bmi + 16) != 0 || !r.ok()) return;
    const uint64_t stride = uint64_t(img.width) * 4;
    if (stride * uint64_t(img.height) > cb_bits || !r.has(off_bits, cb_bits)) return;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t *in = r.bytes_at(off_bits, cb_bits) + stride * uint64_t(top_down ? y : img.height - 1 - y);
        uint32_t *out = img.row(y);
        for (int x = 0; x < img.width; ++x) out[x] = (out[x] & 0xFFFFFF) | uint32_t(in[4 * x + 3]) << 24;
    }
}

}  // namespace

void EmfPlayer::blit(const Blit &b) {
    draw::Target target(d_);
    if (!target.drawable()) return;
    raster::Surface &s = target.surface();
    const double ax = b.x1 - b.x0, ay = b.y1 - b.y0, bx = b.x2 - b.x0, by = b.y2 - b.y0;
    const double det = ax * by - ay * bx;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9 || b.sw <= 0 || b.sh <= 0) return;
    raster::PaintSource pattern;
    const raster::PaintSource *pat = nullptr;
    if (b.op == Blit::Op::Rop) {
        const uint32_t fore = (b.rop >> 16) & 0xFF, back = b.mask ? (b.rop >> 24) & 0xFF : fore;
        if (uses_pattern(fore) || uses_pattern(back)) {
            // With the null brush an operation on the pattern has nothing to paint.
            if (!draw::selected_brush_source(d_, s, pattern)) return;
            if (pattern.kind == raster::PaintSource::Kind::Pattern &&
                (pattern.tile_width <= 0 || pattern.tile_height <= 0 ||
                 pattern.tile.size() != size_t(pattern.tile_width) * size_t(pattern.tile_height)))
                return;
            pat = &pattern;
        }
        if ((uses_source(fore) || uses_source(back)) && !b.src) return;
    }
    const double xs[4] = {b.x0, b.x1, b.x2, b.x1 + bx}, ys[4] = {b.y0, b.y1, b.y2, b.y1 + by};
    const double w = s.width(), h = s.height();
    const int l = int(std::clamp(std::floor(*std::min_element(xs, xs + 4)), 0.0, w));
    const int r = int(std::clamp(std::ceil(*std::max_element(xs, xs + 4)), 0.0, w));
    const int t = int(std::clamp(std::floor(*std::min_element(ys, ys + 4)), 0.0, h));
    const int bot = int(std::clamp(std::ceil(*std::max_element(ys, ys + 4)), 0.0, h));
    if (l >= r || t >= bot) return;
    BlitSink sink(s, b, pat, det);
    target.paint(sink, [&](raster::SpanSink &out) {
        for (int row = t; row < bot; ++row) out.span(row, l, r);
    });
}

namespace {

// The destination box's corners in device pixels; on an unturned mapping
// they are rounded to pixel edges, as the copying blits round them.
void place(const gdi::Transform &xf, int32_t x, int32_t y, int32_t cx, int32_t cy, Blit &b) {
    xf.to_device_f(x, y, b.x0, b.y0);
    xf.to_device_f(double(x) + cx, y, b.x1, b.y1);
    xf.to_device_f(x, double(y) + cy, b.x2, b.y2);
    if (xf.axis_aligned())
        for (double *v : {&b.x0, &b.y0, &b.x1, &b.y1, &b.x2, &b.y2}) *v = std::floor(*v + 0.5);
}

// The source box in the bitmap's top-down rows.
void source_box(const DibSource &src, int32_t xs, int32_t ys, int32_t cxs, int32_t cys, Blit &b,
                SourceRows rows = SourceRows::InStorageOrder) {
    b.src = &src.image;
    b.sx = xs;
    b.sw = cxs;
    b.sh = cys;
    b.sy = src.top(rows, ys, cys);
}

// A mask's DIB under the source: its pixel (xm, ym) lies under the
// source box's corner.
void mask_box(const DibSource &mask, int32_t xm, int32_t ym, int64_t height, Blit &b) {
    b.mask = &mask.image;
    b.mx = xm;
    b.my = mask.top_down ? int64_t(ym) : int64_t(mask.image.height) - ym - height;
}

}  // namespace

void EmfPlayer::rop_blit(codecs::ByteReader &r, const RopBlit &job) {
    Blit b;
    b.rop = job.rop;
    place(d_.xf, job.to.x, job.to.y, job.to.cx, job.to.cy, b);
    DibSource src;
    if (job.dib.present()) {
        if (!dib_source(r, job.dib, src)) return;
        source_box(src, job.xs, job.ys, job.cxs, job.cys, b, job.rows);
    } else {
        b.sw = 1, b.sh = 1;
    }
    blit(b);
}

bool EmfPlayer::blit_record(uint32_t type, codecs::ByteReader &r) {
    switch (type) {
        case emr::MASKBLT: {
            // A BITBLT's fields, then the mask's corner and DIB.
            const BltFields f = read_blt_fields(r, false);
            const int32_t xm = r.i32_at(100), ym = r.i32_at(104);
            const DibFields mask_dib = read_dib_fields(r, 112, 0);
            if (!r.ok()) return false;
            Blit b;
            b.rop = f.op;
            place(d_.xf, f.x, f.y, f.cx, f.cy, b);
            DibSource src, mask;
            if (f.dib.present()) {
                if (!dib_source(r, f.dib, src)) return true;
                source_box(src, f.xs, f.ys, std::abs(f.cx), std::abs(f.cy), b);
            } else {
                b.sw = std::abs(int64_t(f.cx)), b.sh = std::abs(int64_t(f.cy));
            }
            if (mask_dib.present() && dib_source(r, mask_dib, mask)) mask_box(mask, xm, ym, b.sh, b);
            blit(b);
            return true;
        }
        case emr::PLGBLT: {
            int32_t pts[6];
            for (int i = 0; i < 6; ++i) pts[i] = r.i32_at(24 + size_t(i) * 4);
            const int32_t xs = r.i32_at(48), ys = r.i32_at(52), cxs = r.i32_at(56), cys = r.i32_at(60);
            const DibFields dib = read_dib_fields(r, 96, r.u32_at(92));
            const int32_t xm = r.i32_at(112), ym = r.i32_at(116);
            const DibFields mask_dib = read_dib_fields(r, 124, 0);
            if (!r.ok()) return false;
            DibSource src, mask;
            if (!dib.present() || !dib_source(r, dib, src)) return true;
            Blit b;
            source_box(src, xs, ys, cxs, cys, b);
            d_.xf.to_device_f(pts[0], pts[1], b.x0, b.y0);
            d_.xf.to_device_f(pts[2], pts[3], b.x1, b.y1);
            d_.xf.to_device_f(pts[4], pts[5], b.x2, b.y2);
            // Where the mask is clear the destination stays.
            b.rop = SRCCOPY | 0xAA000000u;
            if (mask_dib.present() && dib_source(r, mask_dib, mask)) {
                mask_box(mask, xm, ym, cys, b);
            } else {
                b.rop = SRCCOPY | 0xCC000000u;
            }
            blit(b);
            return true;
        }
        case emr::ALPHABLEND:
        case emr::TRANSPARENTBLT: {
            const BltFields f = read_blt_fields(r, true);
            if (!r.ok()) return false;
            const uint32_t how = f.op;
            DibSource src;
            if (!f.dib.present() || !dib_source(r, f.dib, src)) return true;
            Blit b;
            place(d_.xf, f.x, f.y, f.cx, f.cy, b);
            source_box(src, f.xs, f.ys, f.cxs, f.cys, b);
            if (type == emr::ALPHABLEND) {
                // BLENDFUNCTION: operation, flags, constant alpha, alpha format.
                b.op = Blit::Op::Alpha;
                b.constant_alpha = (how >> 16) & 0xFF;
                b.source_alpha = (how >> 24) & 1;
                if (b.source_alpha) restore_alpha(r, f.dib, src);
            } else {
                b.op = Blit::Op::Transparent;
                const COLORREF key = resolve_color(how);
                b.key = (key & 0xFF) << 16 | (key & 0xFF00) | (key >> 16 & 0xFF);
            }
            blit(b);
            return true;
        }
        default: return true;
    }
}

}  // namespace vxp::metafile
