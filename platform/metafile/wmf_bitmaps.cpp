// Windows metafile bitmap records as enhanced ones. Those that carry a DIB
// become STRETCHDIBITS (or SETDIBITSTODEVICE) with the DIB copied whole;
// those with a device-dependent Bitmap16 have it rewritten as a top-down
// DIB first; those without a bitmap (the record is then its fixed words
// only) become a BITBLT without a source. Pattern brushes from a Bitmap16
// become DIB pattern brushes the same way.
#include <algorithm>
#include <vector>

#include "metafile/emf_records.h"
#include "metafile/wmf_converter.h"
#include "metafile/wmf_records.h"

namespace vxp::metafile::wmf {
namespace {

// The `size` bytes at `at` of the record, copied; nothing when they lie outside.
void append_bytes(std::vector<uint8_t> &out, codecs::ByteReader &r, size_t at, size_t size) {
    if (const uint8_t *p = r.bytes_at(at, size)) out.insert(out.end(), p, p + size);
}

// A Bitmap16 (type, width, height, bytes a row, planes, bits a pixel) whose
// rows start at `bits`, as a packed top-down DIB; empty for depths without
// colours of their own (4 and 8 bits are the device's palette indices).
std::vector<uint8_t> dib_of_bitmap16(codecs::ByteReader &r, size_t header, size_t bits) {
    const int width = r.i16_at(header + 2), height = r.i16_at(header + 4), row_bytes = r.i16_at(header + 6);
    const int planes = r.u8_at(header + 8), depth = r.u8_at(header + 9);
    if (!r.ok() || width <= 0 || height <= 0 || planes != 1 || row_bytes <= 0) return {};
    if (depth != 1 && depth != 24 && depth != 32) return {};
    const size_t used = (size_t(width) * size_t(depth) + 7) / 8;
    if (size_t(row_bytes) < used || !r.has(bits, size_t(row_bytes) * size_t(height))) return {};
    const size_t stride = (size_t(width) * size_t(depth) + 31) / 32 * 4;
    const uint32_t colors = depth == 1 ? 2 : 0;
    std::vector<uint8_t> dib(40 + colors * 4 + stride * size_t(height), 0);
    const int32_t head[10] = {40, width, -height, 1 | (depth << 16), 0, int32_t(stride * size_t(height)), 0, 0,
                              int32_t(colors), 0};
    std::memcpy(dib.data(), head, 40);
    if (depth == 1) std::fill(dib.begin() + 44, dib.begin() + 47, uint8_t(0xFF));  // black, then white
    uint8_t *out = dib.data() + 40 + colors * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(out + stride * size_t(y), r.bytes_at(bits + size_t(row_bytes) * size_t(y), used), used);
    return dib;
}

}  // namespace

void Converter::stretch_dib(codecs::ByteReader &r, size_t dib, size_t size, uint16_t usage, uint32_t rop, int x, int y, int cx,
                            int cy, int xs, int ys, int cxs, int cys) {
    codecs::ByteReader d = r.sub(dib, size);
    const uint32_t cb_bmi = dib_colors_end(d, 0, usage);
    if (cb_bmi == 0 || cb_bmi > size) return;  // not a DIB the player can read: nothing drawn
    cover(x, y, double(x) + cx, double(y) + cy, true);
    w_.begin(emr::STRETCHDIBITS);
    for (int i = 0; i < 4; ++i) w_.i32(0);
    for (int v : {x, y, xs, ys, cxs, cys}) w_.i32(v);
    for (uint32_t v : {80u, cb_bmi, 80u + cb_bmi, uint32_t(size - cb_bmi), uint32_t(usage), rop}) w_.u32(v);
    w_.i32(cx);
    w_.i32(cy);
    append_bytes(w_.out, r, dib, size);
    w_.end();
}

bool Converter::bitmap_record(uint16_t fn, codecs::ByteReader &r, size_t words) {
    const size_t params = words - 3;
    auto need = [&](size_t n) { return params >= n; };
    // The record is its fixed words only: there is no bitmap.
    const bool bare = words == size_t(fn >> 8) + 3;
    auto no_source = [&](int x, int y, int cx, int cy, uint32_t rop) {
        cover(x, y, double(x) + cx, double(y) + cy, true);
        w_.begin(emr::BITBLT);
        for (int i = 0; i < 4; ++i) w_.i32(0);
        for (int v : {x, y, cx, cy}) w_.i32(v);
        w_.u32(rop);
        for (int i = 0; i < 16; ++i) w_.i32(i == 2 || i == 5 ? 0x3F800000 : 0);  // source, xform
        w_.end();
    };
    switch (fn) {
        case wmr::BITBLT:  // rop, y and x source, height, width, y and x destination, Bitmap16
        case wmr::DIBBITBLT: {  // the same with a DIB
            if (!need(9)) return false;
            const uint32_t rop = r.u32_at(6);
            if (bare) {
                no_source(p(r, 8), p(r, 7), p(r, 6), p(r, 5), rop);
                return true;
            }
            const int ys = p(r, 2), xs = p(r, 3), h = p(r, 4), w = p(r, 5), y = p(r, 6), x = p(r, 7);
            if (fn == wmr::DIBBITBLT) {
                stretch_dib(r, 22, r.size() - 22, 0, rop, x, y, w, h, xs, ys, w, h);
            } else {
                std::vector<uint8_t> dib = dib_of_bitmap16(r, 22, 32);
                codecs::ByteReader b(dib.data(), dib.size());
                if (!dib.empty()) stretch_dib(b, 0, dib.size(), 0, rop, x, y, w, h, xs, ys, w, h);
            }
            return true;
        }
        case wmr::STRETCHBLT:  // rop, source height, width, y, x, destination height, width, y, x, Bitmap16
        case wmr::DIBSTRETCHBLT: {  // the same with a DIB
            if (!need(11)) return false;
            const uint32_t rop = r.u32_at(6);
            if (bare) {
                no_source(p(r, 10), p(r, 9), p(r, 8), p(r, 7), rop);
                return true;
            }
            const int sh = p(r, 2), sw = p(r, 3), ys = p(r, 4), xs = p(r, 5), h = p(r, 6), w = p(r, 7), y = p(r, 8),
                      x = p(r, 9);
            if (fn == wmr::DIBSTRETCHBLT) {
                stretch_dib(r, 26, r.size() - 26, 0, rop, x, y, w, h, xs, ys, sw, sh);
            } else {
                std::vector<uint8_t> dib = dib_of_bitmap16(r, 26, 36);
                codecs::ByteReader b(dib.data(), dib.size());
                if (!dib.empty()) stretch_dib(b, 0, dib.size(), 0, rop, x, y, w, h, xs, ys, sw, sh);
            }
            return true;
        }
        case wmr::STRETCHDIB: {  // rop, usage, source height, width, y, x, destination height, width, y, x, DIB
            if (!need(12)) return false;
            const uint32_t rop = r.u32_at(6);
            const uint16_t usage = uint16_t(p(r, 2));
            stretch_dib(r, 28, r.size() - 28, usage, rop, p(r, 10), p(r, 9), p(r, 8), p(r, 7), p(r, 6), p(r, 5),
                        p(r, 4), p(r, 3));
            return true;
        }
        case wmr::SETDIBTODEV: {  // usage, scans, start scan, y and x in the DIB, height, width, y, x, DIB
            if (!need(10)) return false;
            const uint16_t usage = uint16_t(p(r, 0));
            const int scans = uint16_t(p(r, 1)), start = uint16_t(p(r, 2)), ys = p(r, 3), xs = p(r, 4), h = p(r, 5),
                      w = p(r, 6), y = p(r, 7), x = p(r, 8);
            const size_t dib = 24, size = r.size() - dib;
            codecs::ByteReader d = r.sub(dib, size);
            const uint32_t cb_bmi = dib_colors_end(d, 0, usage);
            if (cb_bmi == 0 || cb_bmi > size) return true;
            cover(x, y, double(x) + w, double(y) + h, true);
            w_.begin(emr::SETDIBITSTODEVICE);
            for (int i = 0; i < 4; ++i) w_.i32(0);
            for (int v : {x, y, xs, ys, w, h}) w_.i32(v);
            for (uint32_t v : {76u, cb_bmi, 76u + cb_bmi, uint32_t(size - cb_bmi), uint32_t(usage), uint32_t(start),
                               uint32_t(scans)})
                w_.u32(v);
            append_bytes(w_.out, r, dib, size);
            w_.end();
            return true;
        }
        case wmr::CREATEPATTERNBRUSH: {  // a Bitmap16 header, 18 bytes unused, the pattern's rows
            if (!need(7)) return false;
            const int slot = new_slot();
            if (slot < 0) return true;
            std::vector<uint8_t> dib = dib_of_bitmap16(r, 6, 38);
            codecs::ByteReader b(dib.data(), dib.size());
            const uint32_t cb_bmi = dib.empty() ? 0 : dib_colors_end(b, 0, 0);
            if (cb_bmi == 0) {
                w_.simple(emr::CREATEBRUSHINDIRECT, {slot + 1, BS_NULL, 0, 0});
                return true;
            }
            w_.begin(emr::CREATEDIBPATTERNBRUSHPT);
            for (uint32_t v : {uint32_t(slot + 1), 0u, 32u, cb_bmi, 32u + cb_bmi, uint32_t(dib.size() - cb_bmi)}) w_.u32(v);
            w_.out.insert(w_.out.end(), dib.begin(), dib.end());
            w_.end();
            return true;
        }
        default: return true;
    }
}

}  // namespace vxp::metafile::wmf
