// The fields that BITBLT, STRETCHBLT, ALPHABLEND and TRANSPARENTBLT records
// share: the destination box, the operation word, the source corner and
// transform, the DIB's place in the record, and (stretching) the source size.
#pragma once

#include <cstdint>

#include "codecs/byte_reader.h"
#include "metafile/dib_source.h"

namespace vxp::metafile {

struct BltFields {
    int32_t x, y, cx, cy;
    uint32_t op;  // the raster operation, or the blend function or colour key
    int32_t xs, ys;
    float m11, m22, dx, dy;  // the source context's world transform, scale and offset
    DibFields dib;
    int32_t cxs, cys;  // the destination size where the record does not stretch
};

// The record's reader goes bad where the record is too short.
inline BltFields read_blt_fields(codecs::ByteReader &r, bool stretches) {
    BltFields f{};
    f.x = r.i32_at(24), f.y = r.i32_at(28), f.cx = r.i32_at(32), f.cy = r.i32_at(36);
    f.op = r.u32_at(40);
    f.xs = r.i32_at(44), f.ys = r.i32_at(48);
    f.m11 = r.f32_at(52), f.m22 = r.f32_at(64), f.dx = r.f32_at(68), f.dy = r.f32_at(72);
    f.dib = read_dib_fields(r, 84, r.u32_at(80));
    f.cxs = stretches ? r.i32_at(100) : f.cx;
    f.cys = stretches ? r.i32_at(104) : f.cy;
    return f;
}

}  // namespace vxp::metafile
