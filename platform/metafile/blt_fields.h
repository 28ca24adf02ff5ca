// The fields that BITBLT, STRETCHBLT, ALPHABLEND and TRANSPARENTBLT records
// share: the destination box, the operation word, the source corner and
// transform, the DIB's place in the record, and (stretching) the source size.
#pragma once

#include <cstdint>

#include "metafile/bytes.h"

namespace vxp::metafile {

struct BltFields {
    int32_t x, y, cx, cy;
    uint32_t op;  // the raster operation, or the blend function or colour key
    int32_t xs, ys;
    float m11, m22, dx, dy;  // the source context's world transform, scale and offset
    uint32_t usage, off_bmi, cb_bmi, off_bits, cb_bits;
    int32_t cxs, cys;  // the destination size where the record does not stretch
};

// The record's reader goes bad where the record is too short.
inline BltFields read_blt_fields(Bytes &r, bool stretches) {
    BltFields f{};
    f.x = r.i32(24), f.y = r.i32(28), f.cx = r.i32(32), f.cy = r.i32(36);
    f.op = r.u32(40);
    f.xs = r.i32(44), f.ys = r.i32(48);
    f.m11 = r.f32(52), f.m22 = r.f32(64), f.dx = r.f32(68), f.dy = r.f32(72);
    f.usage = r.u32(80), f.off_bmi = r.u32(84), f.cb_bmi = r.u32(88), f.off_bits = r.u32(92), f.cb_bits = r.u32(96);
    f.cxs = stretches ? r.i32(100) : f.cx;
    f.cys = stretches ? r.i32(104) : f.cy;
    return f;
}

}  // namespace vxp::metafile
