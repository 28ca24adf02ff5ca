// Pattern brushes from packed DIBs. The DIB is decoded by the bitmap reader
// into a DIB section, which the pattern brush copies; the section goes again
// at once, so making a brush leaves exactly one new object behind.
#include "draw/dib_brush.h"

#include <algorithm>
#include <cstring>

#include "codecs/bmp_reader.h"
#include "gdi/dib_section.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

namespace vxp::draw {

HBRUSH dib_pattern_brush(const uint8_t *dib, size_t size, int64_t bits_offset) {
    if (!dib) return 0;
    codecs::ByteReader reader(dib, size);
    codecs::Image image;
    if (!codecs::read_dib(reader, bits_offset, image) || image.width <= 0 || image.height <= 0) return 0;
    HBITMAP bitmap = gdi::make_dib_section(std::move(image));
    if (!bitmap) return 0;
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    return brush;
}

namespace {

uint32_t read_u32(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// How many bytes a packed DIB spans, from its own header; 0 when the header
// is not one the reader knows or the size is beyond any real pattern.
size_t packed_dib_size(const uint8_t *dib) {
    const uint32_t header = read_u32(dib);
    int64_t width, height;
    uint32_t bits, compression = BI_RGB, size_image = 0, used = 0, entry = 4;
    if (header == 12) {
        width = dib[4] | (dib[5] << 8);
        height = int16_t(dib[6] | (dib[7] << 8));
        bits = dib[10] | (dib[11] << 8);
        entry = 3;
    } else if (header >= 16 && header <= 124) {
        width = int32_t(read_u32(dib + 4));
        height = int32_t(read_u32(dib + 8));
        bits = dib[14] | (dib[15] << 8);
        if (header >= 20) compression = read_u32(dib + 16);
        if (header >= 24) size_image = read_u32(dib + 20);
        if (header >= 36) used = read_u32(dib + 32);
    } else {
        return 0;
    }
    constexpr int64_t kMaxBytes = int64_t(64) << 20;
    if (width <= 0 || height == 0 || bits == 0 || bits > 32) return 0;
    height = height < 0 ? -height : height;
    int64_t colors = used ? std::min<int64_t>(used, 256) : (bits <= 8 ? int64_t(1) << bits : 0);
    int64_t total = header + colors * entry;
    if (header == 40 && compression == BI_BITFIELDS) total += 12;
    const int64_t stride = (width * bits + 31) / 32 * 4;
    const bool packed = compression == BI_RLE8 || compression == BI_RLE4;
    if (stride > kMaxBytes || height > kMaxBytes) return 0;
    total += packed ? int64_t(size_image) : stride * height;
    return total > kMaxBytes ? 0 : size_t(total);
}

}  // namespace

}  // namespace vxp::draw

// The caller hands a whole packed DIB, as with the other calls taking one:
// its length is what its header says it is.
static HBRUSH CreateDIBPatternBrushPt_body(const void *packed_dib, UINT usage) {
    if (!packed_dib || usage != DIB_RGB_COLORS) return 0;
    const auto *dib = static_cast<const uint8_t *>(packed_dib);
    const size_t size = vxp::draw::packed_dib_size(dib);
    return size ? vxp::draw::dib_pattern_brush(dib, size, -1) : 0;
}

HBRUSH CreateDIBPatternBrushPt(const void *packed_dib, UINT usage) noexcept {
    return vxp::trace::enter("CreateDIBPatternBrushPt", HBRUSH(0),
        [&] { return CreateDIBPatternBrushPt_body(packed_dib, usage); }, usage);
}
