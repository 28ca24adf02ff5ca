// The DIBs that bitmap records carry: their pieces made one block (colour
// tables of palette indices looked up), decoded into a source, and the one
// routine that stretches a source onto the target. The stretching and the
// raster-operation blits (emf_blits.cpp) both draw from a DibSource; this
// file calls neither of them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/bmp_reader.h"
#include "draw/dib_brush.h"
#include "draw/target.h"
#include "gdi/dib_section.h"
#include "gdi/palette.h"
#include "metafile/emf_player.h"
#include "raster/pixel_format.h"
#include "raster/stretch.h"
#include "raster/surface.h"
#include "vxp/gdi.h"
#include "vxp/gdi_palette.h"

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

}  // namespace

bool EmfPlayer::dib_block(codecs::ByteReader &r, const DibFields &f, std::vector<uint8_t> &block, uint32_t &cb_header) {
    const uint32_t off_bmi = f.off_bmi, cb_bmi = f.cb_bmi, off_bits = f.off_bits, cb_bits = f.cb_bits, usage = f.usage;
    if (cb_bmi < 12 || !r.need(off_bmi, cb_bmi) || !r.need(off_bits, cb_bits)) return false;
    const uint32_t header = r.u32_at(off_bmi);
    if (usage != DIB_PAL_COLORS || header < 12 || header > cb_bmi) {
        const uint8_t *bmi = r.bytes_at(off_bmi, cb_bmi);
        block.assign(bmi, bmi + cb_bmi);
        cb_header = cb_bmi;
    } else {
        // Each 16-bit index becomes the colour it names.
        const std::vector<PALETTEENTRY> &e = gdi::selected_palette(d_.palette).entries;
        const size_t entry = header == 12 ? 3 : 4, count = (cb_bmi - header) / 2;
        const uint8_t *bmi = r.bytes_at(off_bmi, header);
        block.assign(bmi, bmi + header);
        for (size_t i = 0; i < count; ++i) {
            const uint16_t index = r.u16_at(off_bmi + header + i * 2);
            const PALETTEENTRY p = e[index < e.size() ? index : 0];
            block.push_back(p.peBlue);
            block.push_back(p.peGreen);
            block.push_back(p.peRed);
            if (entry == 4) block.push_back(0);
        }
        cb_header = uint32_t(block.size());
    }
    const uint8_t *bits = r.bytes_at(off_bits, cb_bits);
    block.insert(block.end(), bits, bits + cb_bits);
    return true;
}

bool EmfPlayer::dib_source(codecs::ByteReader &r, const DibFields &f, DibSource &out) {
    std::vector<uint8_t> block;
    uint32_t cb_header = 0;
    if (!dib_block(r, f, block, cb_header)) return false;
    codecs::ByteReader reader(block.data(), block.size());
    codecs::DibInfo info;
    if (!codecs::read_dib(reader, int64_t(cb_header), out.image, &info)) return false;
    out.top_down = info.height < 0;
    return out.image.width > 0 && out.image.height > 0;
}

// A monochrome brush is drawn with the colour table its record carries, as
// a colour one is, not with the context's text and background colours.
HBRUSH EmfPlayer::pattern_brush(codecs::ByteReader &r, const DibFields &f) {
    std::vector<uint8_t> block;
    uint32_t cb_header = 0;
    if (!dib_block(r, f, block, cb_header)) return 0;
    return draw::dib_pattern_brush(block.data(), block.size(), int64_t(cb_header));
}

HBITMAP EmfPlayer::dib_bitmap(codecs::ByteReader &r, const DibFields &f) {
    DibSource src;
    if (!dib_source(r, f, src)) return 0;
    return gdi::make_dib_section(std::move(src.image));
}

void EmfPlayer::stretch_dib(const DibSource &src, const DestBox &to, const SourceBox &from) {
    draw::Target target(d_);
    const int32_t cxs = from.cx, cys = from.cy;
    if (!target.drawable() || cxs <= 0 || cys <= 0 || !d_.xf.axis_aligned()) return;
    // The source box may reach past the bitmap (what lies outside draws
    // nothing); boxes far outside the 32-bit range are left out.
    if (from.y < INT32_MIN / 2 || from.y > INT32_MAX / 2 || from.x < INT32_MIN / 2 || from.x > INT32_MAX / 2) return;
    double ax, ay, bx, by;
    d_.xf.to_device_f(to.x, to.y, ax, ay);
    d_.xf.to_device_f(double(to.x) + to.cx, double(to.y) + to.cy, bx, by);
    const double l = std::floor(std::min(ax, bx) + 0.5), r = std::floor(std::max(ax, bx) + 0.5);
    const double t = std::floor(std::min(ay, by) + 0.5), b = std::floor(std::max(ay, by) + 0.5);
    raster::Surface &s = target.surface();
    const double w = s.width(), h = s.height();
    const int x0 = int(std::clamp(l, 0.0, w)), x1 = int(std::clamp(r, 0.0, w));
    const int y0 = int(std::clamp(t, 0.0, h)), y1 = int(std::clamp(b, 0.0, h));
    if (x0 >= x1 || y0 >= y1) return;
    // A negative extent mirrors: the source runs the other way.
    const bool flip_x = (bx < ax), flip_y = (by < ay);
    // Boxes beyond half of kFar (half a billion pixels) are left out, which
    // keeps the sums of the source picking inside 64 bits.
    if (std::max({std::fabs(l), std::fabs(r), std::fabs(t), std::fabs(b)}) > double(raster::kFar / 2)) return;
    StretchSink::Layout layout{from.x, int(from.y), cxs, cys, int(l), int(t), int(r), int(b), flip_x, !flip_y};
    StretchSink sink(s, src.image, layout);
    target.paint(sink, [&](raster::SpanSink &out) {
        for (int row = y0; row < y1; ++row) out.span(row, x0, x1);
    });
}

}  // namespace vxp::metafile
