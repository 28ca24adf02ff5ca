// The bitmap records of enhanced metafile playback: the DIB inside the
// record is decoded by the bitmap reader and stretched onto the mapped
// destination box, nearest pixel, through the context's clip. SRCCOPY is
// drawn here; every other operation goes to the general blit
// (emf_blits.cpp). A record whose DIB does not decode draws nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/bmp_reader.h"
#include "draw/dib_brush.h"
#include "draw/target.h"
#include "gdi/dib_section.h"
#include "metafile/blt_fields.h"
#include "metafile/emf_player.h"
#include "metafile/emf_records.h"
#include "raster/pixel_format.h"
#include "raster/stretch.h"
#include "raster/surface.h"
#include "vxp/gdi.h"

namespace vxp::metafile {
namespace {

// The source pixel for the j-th destination pixel of `dst`, both counted
// from the picture's left or bottom, whatever order the DIB stores its
// rows in. Shrinking keeps the last source pixel of each block, the
// blocks ending at (j + 1) * src / dst rounded half down, as the platform's
// pictures show (ten onto two keep the fifth and the tenth, ten onto three
// the third, seventh and tenth, ten onto four the second, fifth, seventh
// and tenth); enlarging takes the pixel under the destination pixel's centre.
int source_index(int j, int dst, int src) {
    const int64_t k = src >= dst ? ((2 * (int64_t(j) + 1) * src - dst) + 2 * int64_t(dst) - 1) / (2 * int64_t(dst)) - 1
                                 : (2 * int64_t(j) + 1) * src / (2 * int64_t(dst));
    return int(std::clamp<int64_t>(k, 0, src - 1));
}

// Writes the stretched picture's pixels for each span of the destination
// box [x0, x1) x [y0, y1), before clipping to the surface. The source
// column of every destination column on the surface is looked up once.
class StretchSink final : public raster::SpanSink {
public:
    struct Layout {
        int sx0, sy0;         // the source box's corner, in top-down rows
        int src_w, src_h;     // its size
        int x0, y0, x1, y1;   // the destination box
        bool from_right;      // storage column 0 lands at the right
        bool from_bottom;     // the source box's bottom row lands at the bottom
    };
    StretchSink(raster::Surface &dst, const codecs::Image &img, const Layout &l) : dst_(dst), img_(img), l_(l) {
        // The columns the source covers are one run: the source index only
        // grows (or only falls) along the row. Where the source box reaches
        // past the bitmap the destination keeps its pixels.
        const int x0 = std::max(l.x0, 0), x1 = std::min(l.x1, dst.width());
        for (int x = x0; x < x1; ++x) {
            const int i = l.from_right ? l.x1 - 1 - x : x - l.x0;
            const int64_t u = int64_t(l.sx0) + source_index(i, l.x1 - l.x0, l.src_w);
            if (u < 0 || u >= img.width) continue;
            if (columns_.empty()) first_x_ = x;
            columns_.push_back(int32_t(u));
        }
    }
    void span(int y, int x0, int x1) override {
        const int j = l_.from_bottom ? l_.y1 - 1 - y : y - l_.y0;
        const int s = source_index(j, l_.y1 - l_.y0, l_.src_h);
        const int64_t v = int64_t(l_.sy0) + l_.src_h - 1 - s;
        if (v < 0 || v >= img_.height) return;
        x0 = std::max(x0, first_x_);
        x1 = std::min(x1, first_x_ + int(columns_.size()));
        if (x0 >= x1) return;
        // A row that repeats the source row of the one last written takes
        // that row's pixels: every pixel of the run was written from it.
        uint32_t *out = dst_.row(y) + x0;
        if (v == last_v_ && x0 == last_x0_ && x1 == last_x1_) {
            std::memcpy(out, dst_.row(last_y_) + x0, size_t(x1 - x0) * sizeof *out);
        } else {
            raster::stretch_row(img_.row(int(v)), columns_.data() + (x0 - first_x_), x1 - x0, out, dst_.format());
            last_v_ = v, last_x0_ = x0, last_x1_ = x1;
        }
        last_y_ = y;
    }

private:
    raster::Surface &dst_;
    const codecs::Image &img_;
    Layout l_;
    std::vector<int32_t> columns_;  // the source column of each of [first_x_, first_x_ + size)
    int first_x_ = 0;
    // The run last written: its source row, its columns and its row.
    int64_t last_v_ = -1;
    int last_x0_ = 0, last_x1_ = 0, last_y_ = 0;
};

bool copies_source(uint32_t rop) {
    return rop == SRCCOPY;
}

struct SourceBox {
    bool valid = false;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
};

SourceBox source_box(int32_t xs, int32_t ys, int32_t cxs, int32_t cys, double m11, double m22, double dx, double dy) {
    const double x0 = xs * m11 + dx, y0 = ys * m22 + dy;
    const double x1 = (double(xs) + cxs) * m11 + dx, y1 = (double(ys) + cys) * m22 + dy;
    // Within half of kFar, so that the box's width and height fit an int.
    for (double v : {x0, y0, x1, y1})
        if (!(std::fabs(v) <= double(raster::kFar / 2))) return {};
    const auto px = [](double v) { return int32_t(std::floor(v + 0.5)); };
    SourceBox b;
    b.x = px(std::min(x0, x1));
    b.y = px(std::min(y0, y1));
    b.cx = px(std::max(x0, x1)) - b.x;
    b.cy = px(std::max(y0, y1)) - b.y;
    b.valid = true;
    return b;
}

}  // namespace

int64_t source_top(const codecs::Image &img, bool top_down, SourceRows rows, int32_t ys, int32_t cys) {
    const bool from_top = rows == SourceRows::FromTop || (rows == SourceRows::InStorageOrder && top_down);
    return from_top ? int64_t(ys) : int64_t(img.height) - ys - cys;
}

bool EmfPlayer::decode_dib(Bytes &r, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits, uint32_t cb_bits,
                           codecs::Image &out, bool &top_down, uint32_t usage) {
    std::vector<uint8_t> block;
    uint32_t cb_header = 0;
    if (!dib_block(r, off_bmi, cb_bmi, off_bits, cb_bits, usage, block, cb_header)) return false;
    codecs::ByteReader reader(block.data(), block.size());
    codecs::DibInfo info;
    if (!codecs::read_dib(reader, int64_t(cb_header), out, &info)) return false;
    top_down = info.height < 0;
    return out.width > 0 && out.height > 0;
}

// A monochrome brush is drawn with the colour table its record carries, as
// a colour one is, not with the context's text and background colours.
HBRUSH EmfPlayer::pattern_brush(Bytes &r, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits, uint32_t cb_bits,
                                uint32_t usage) {
    std::vector<uint8_t> block;
    uint32_t cb_header = 0;
    if (!dib_block(r, off_bmi, cb_bmi, off_bits, cb_bits, usage, block, cb_header)) return 0;
    return draw::dib_pattern_brush(block.data(), block.size(), int64_t(cb_header));
}

HBITMAP EmfPlayer::dib_bitmap(Bytes &r, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits, uint32_t cb_bits,
                              uint32_t usage) {
    std::vector<uint8_t> block;
    uint32_t cb_header = 0;
    if (!dib_block(r, off_bmi, cb_bmi, off_bits, cb_bits, usage, block, cb_header)) return 0;
    codecs::ByteReader reader(block.data(), block.size());
    codecs::Image image;
    if (!codecs::read_dib(reader, int64_t(cb_header), image) || image.width <= 0 || image.height <= 0) return 0;
    return gdi::make_dib_section(std::move(image));
}

void EmfPlayer::stretch_dib(const codecs::Image &img, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xs,
                            int64_t sy0, int32_t cxs, int32_t cys) {
    draw::Target target(d_);
    if (!target.drawable() || cxs <= 0 || cys <= 0 || !d_.xf.axis_aligned()) return;
    // The source box may reach past the bitmap (what lies outside draws
    // nothing); boxes far outside the 32-bit range are left out.
    if (sy0 < INT32_MIN / 2 || sy0 > INT32_MAX / 2 || xs < INT32_MIN / 2 || xs > INT32_MAX / 2) return;
    double ax, ay, bx, by;
    d_.xf.to_device_f(x, y, ax, ay);
    d_.xf.to_device_f(double(x) + cx, double(y) + cy, bx, by);
    const double l = std::floor(std::min(ax, bx) + 0.5), r = std::floor(std::max(ax, bx) + 0.5);
    const double t = std::floor(std::min(ay, by) + 0.5), b = std::floor(std::max(ay, by) + 0.5);
    raster::Surface &s = target.surface();
    const double w = s.width(), h = s.height();
    const int x0 = int(std::clamp(l, 0.0, w)), x1 = int(std::clamp(r, 0.0, w));
    const int y0 = int(std::clamp(t, 0.0, h)), y1 = int(std::clamp(b, 0.0, h));
    if (x0 >= x1 || y0 >= y1) return;
    // A negative extent mirrors: the source runs the other way.
    const bool flip_x = (bx < ax), flip_y = (by < ay);
    // Boxes beyond half of kFar (half a billion pixels) are left out, which keeps the sums of
    // the source picking inside 64 bits.
    if (std::max({std::fabs(l), std::fabs(r), std::fabs(t), std::fabs(b)}) > double(raster::kFar / 2)) return;
    StretchSink::Layout layout{int(xs), int(sy0), cxs, cys, int(l), int(t), int(r), int(b),
                               flip_x, !flip_y};
    StretchSink sink(s, img, layout);
    target.paint(sink, [&](raster::SpanSink &out) {
        for (int row = y0; row < y1; ++row) out.span(row, x0, x1);
    });
}

bool EmfPlayer::bitmap_record(uint32_t type, Bytes &r) {
    codecs::Image img;
    bool top_down = false;
    switch (type) {
        case emr::STRETCHDIBITS: {
            const int32_t x = r.i32(24), y = r.i32(28), xs = r.i32(32), ys = r.i32(36), cxs = r.i32(40),
                          cys = r.i32(44);
            const uint32_t off_bmi = r.u32(48), cb_bmi = r.u32(52), off_bits = r.u32(56), cb_bits = r.u32(60),
                           rop = r.u32(68);
            const int32_t cx = r.i32(72), cy = r.i32(76);
            const uint32_t usage = r.u32(64);
            if (r.bad()) return false;
            if (!copies_source(rop)) {
                rop_blit(r, x, y, cx, cy, rop, xs, ys, cxs, cys, usage, off_bmi, cb_bmi, off_bits, cb_bits,
                         SourceRows::FromBottom);
                return true;
            }
            if (decode_dib(r, off_bmi, cb_bmi, off_bits, cb_bits, img, top_down, usage))
                stretch_dib(img, x, y, cx, cy, xs, source_top(img, top_down, SourceRows::FromBottom, ys, cys), cxs, cys);
            return true;
        }
        case emr::SETDIBITSTODEVICE: {
            const int32_t x = r.i32(24), y = r.i32(28), xs = r.i32(32), ys = r.i32(36), cxs = r.i32(40),
                          cys = r.i32(44);
            const uint32_t off_bmi = r.u32(48), cb_bmi = r.u32(52), off_bits = r.u32(56), cb_bits = r.u32(60),
                           usage = r.u32(64);
            if (r.bad()) return false;
            if (decode_dib(r, off_bmi, cb_bmi, off_bits, cb_bits, img, top_down, usage))
                stretch_dib(img, x, y, cxs, cys, xs, source_top(img, top_down, SourceRows::InStorageOrder, ys, cys), cxs,
                            cys);
            return true;
        }
        case emr::BITBLT:
        case emr::STRETCHBLT: {
            const BltFields f = read_blt_fields(r, type == emr::STRETCHBLT);
            if (r.bad()) return false;
            if (f.cb_bmi == 0) {
                if (!pattern_blt(f.x, f.y, f.cx, f.cy, f.op))
                    rop_blit(r, f.x, f.y, f.cx, f.cy, f.op, 0, 0, f.cx, f.cy, 0, 0, 0, 0, 0, SourceRows::FromTop);
                return true;
            }
            // The source box is in the source context's logical units: its
            // world transform (scale and offset; a turn is not followed)
            // gives the bitmap's pixels.
            double m11 = f.m11, m22 = f.m22, dx = f.dx, dy = f.dy;
            if (m11 == 0 || m22 == 0) m11 = m22 = 1, dx = dy = 0;  // no transform recorded
            const SourceBox src = source_box(f.xs, f.ys, f.cxs, f.cys, m11, m22, dx, dy);
            if (!src.valid) return true;
            if (!copies_source(f.op)) {
                rop_blit(r, f.x, f.y, f.cx, f.cy, f.op, src.x, src.y, src.cx, src.cy, f.usage, f.off_bmi, f.cb_bmi,
                         f.off_bits, f.cb_bits, SourceRows::FromTop);
                return true;
            }
            if (decode_dib(r, f.off_bmi, f.cb_bmi, f.off_bits, f.cb_bits, img, top_down, f.usage))
                stretch_dib(img, f.x, f.y, f.cx, f.cy, src.x, src.y, src.cx, src.cy);
            return true;
        }
        default: return true;
    }
}

}  // namespace vxp::metafile
