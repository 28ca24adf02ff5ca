// The DIB a bitmap record carries: where its pieces lie in the record, read
// once into a value, and the picture they decode to, which the stretching
// and the raster-operation blits both draw from.
#pragma once

#include <cstdint>

#include "codecs/byte_reader.h"
#include "codecs/image.h"

namespace vxp::metafile {

struct DibFields {
    uint32_t usage = 0;  // DIB_RGB_COLORS, or DIB_PAL_COLORS: colours are palette indices
    uint32_t off_bmi = 0, cb_bmi = 0, off_bits = 0, cb_bits = 0;
    // A record without a DIB (a pattern-only blit) gives its header no size.
    bool present() const { return cb_bmi != 0; }
};

// The four fields offBmi, cbBmi, offBits, cbBits from `at`, in a row as
// every record lays them out; the reader fails where the record is short.
inline DibFields read_dib_fields(codecs::ByteReader &r, size_t at, uint32_t usage) {
    DibFields f;
    f.usage = usage;
    f.off_bmi = r.u32_at(at), f.cb_bmi = r.u32_at(at + 4), f.off_bits = r.u32_at(at + 8), f.cb_bits = r.u32_at(at + 12);
    return f;
}

// Which end of the DIB a record's source y counts from. A blit's source is
// a bitmap selected into a context, counted from its top; a DIB drawn
// straight from the record counts from its bottom, top-down or not, as the
// platform's pictures of top-down DIBs show; an unmeasured record counts in
// the order the DIB stores its rows.
enum class SourceRows { FromTop, FromBottom, InStorageOrder };

// The decoded picture, rows top down, and how the file stored them.
struct DibSource {
    codecs::Image image;
    bool top_down = false;
    // The top row, counted from the picture's top, of the source box whose
    // y is `ys` and height `cys`.
    int64_t top(SourceRows rows, int32_t ys, int32_t cys) const {
        const bool from_top = rows == SourceRows::FromTop || (rows == SourceRows::InStorageOrder && top_down);
        return from_top ? int64_t(ys) : int64_t(image.height) - ys - cys;
    }
};

// A box of the source in its pixels, `y` the top row counted from the top.
struct SourceBox {
    int32_t x = 0;
    int64_t y = 0;
    int32_t cx = 0, cy = 0;
};

// A destination box in logical units: corner and extents (negative
// extents mirror).
struct DestBox {
    int32_t x = 0, y = 0, cx = 0, cy = 0;
};

}  // namespace vxp::metafile
