// The bitmap records of enhanced metafile playback: the DIB inside the
// record is decoded (emf_dib_source.cpp) and stretched onto the mapped
// destination box, nearest pixel, through the context's clip. SRCCOPY is
// drawn here; every other operation goes to the general blit
// (emf_blits.cpp). A record whose DIB does not decode draws nothing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "metafile/blt_fields.h"
#include "metafile/emf_player.h"
#include "metafile/emf_records.h"
#include "raster/surface.h"
#include "vxp/gdi.h"

namespace vxp::metafile {
namespace {

bool copies_source(uint32_t rop) {
    return rop == SRCCOPY;
}

struct ScaledBox {
    bool valid = false;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
};

ScaledBox scaled_box(int32_t xs, int32_t ys, int32_t cxs, int32_t cys, double m11, double m22, double dx, double dy) {
    const double x0 = xs * m11 + dx, y0 = ys * m22 + dy;
    const double x1 = (double(xs) + cxs) * m11 + dx, y1 = (double(ys) + cys) * m22 + dy;
    // Within half of kFar, so that the box's width and height fit an int.
    for (double v : {x0, y0, x1, y1})
        if (!(std::fabs(v) <= double(raster::kFar / 2))) return {};
    const auto px = [](double v) { return int32_t(std::floor(v + 0.5)); };
    ScaledBox b;
    b.x = px(std::min(x0, x1));
    b.y = px(std::min(y0, y1));
    b.cx = px(std::max(x0, x1)) - b.x;
    b.cy = px(std::max(y0, y1)) - b.y;
    b.valid = true;
    return b;
}

}  // namespace

bool EmfPlayer::bitmap_record(uint32_t type, codecs::ByteReader &r) {
    DibSource src;
    switch (type) {
        case emr::STRETCHDIBITS: {
            const int32_t x = r.i32_at(24), y = r.i32_at(28), xs = r.i32_at(32), ys = r.i32_at(36), cxs = r.i32_at(40),
                          cys = r.i32_at(44);
            const DibFields dib = read_dib_fields(r, 48, r.u32_at(64));
            const uint32_t rop = r.u32_at(68);
            const DestBox to{x, y, r.i32_at(72), r.i32_at(76)};
            if (!r.ok()) return false;
            if (!copies_source(rop)) {
                rop_blit(r, RopBlit{to, rop, xs, ys, cxs, cys, dib, SourceRows::FromBottom});
                return true;
            }
            if (dib_source(r, dib, src)) stretch_dib(src, to, {xs, src.top(SourceRows::FromBottom, ys, cys), cxs, cys});
            return true;
        }
        case emr::SETDIBITSTODEVICE: {
            const int32_t x = r.i32_at(24), y = r.i32_at(28), xs = r.i32_at(32), ys = r.i32_at(36), cxs = r.i32_at(40),
                          cys = r.i32_at(44);
            const DibFields dib = read_dib_fields(r, 48, r.u32_at(64));
            if (!r.ok()) return false;
            if (dib_source(r, dib, src))
                stretch_dib(src, {x, y, cxs, cys}, {xs, src.top(SourceRows::InStorageOrder, ys, cys), cxs, cys});
            return true;
        }
        case emr::BITBLT:
        case emr::STRETCHBLT: {
            const BltFields f = read_blt_fields(r, type == emr::STRETCHBLT);
            if (!r.ok()) return false;
            const DestBox to{f.x, f.y, f.cx, f.cy};
            if (!f.dib.present()) {
                if (!pattern_blt(f.x, f.y, f.cx, f.cy, f.op))
                    rop_blit(r, RopBlit{to, f.op, 0, 0, f.cx, f.cy, {}, SourceRows::FromTop});
                return true;
            }
            // The source box is in the source context's logical units: its
            // world transform (scale and offset; a turn is not followed)
            // gives the bitmap's pixels.
            double m11 = f.m11, m22 = f.m22, dx = f.dx, dy = f.dy;
            if (m11 == 0 || m22 == 0) m11 = m22 = 1, dx = dy = 0;  // no transform recorded
            const ScaledBox box = scaled_box(f.xs, f.ys, f.cxs, f.cys, m11, m22, dx, dy);
            if (!box.valid) return true;
            if (!copies_source(f.op)) {
                rop_blit(r, RopBlit{to, f.op, box.x, box.y, box.cx, box.cy, f.dib, SourceRows::FromTop});
                return true;
            }
            if (dib_source(r, f.dib, src)) stretch_dib(src, to, {box.x, box.y, box.cx, box.cy});
            return true;
        }
        default: return true;
    }
}

}  // namespace vxp::metafile
