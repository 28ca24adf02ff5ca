#include "pictures/file_checks.h"

#include <cstdint>

namespace vartelix::pictures {

namespace {

// Little-endian fields; a field past the end reads as the value no check
// lets through.
struct Bytes {
    const uint8_t *p;
    size_t n;
    bool has(uint64_t at, uint64_t len) const { return at <= n && len <= n - at; }
    uint32_t u16(uint64_t at) const { return has(at, 2) ? uint32_t(p[at] | p[at + 1] << 8) : 0xFFFFFFFFu; }
    uint32_t u32(uint64_t at) const {
        return has(at, 4) ? uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 |
                                uint32_t(p[at + 3]) << 24
                          : 0xFFFFFFFFu;
    }
    int32_t i32(uint64_t at) const { return int32_t(u32(at)); }
};

// The limit of the platform's bitmaps; a 32-bit process, whose address
// space a few copies of a 1 GiB picture fill, stays at a quarter of it.
constexpr uint64_t kMaxPixels = uint64_t(1) << (sizeof(void *) == 4 ? 26 : 28);

// A DIB at `at` (its info header first) whose pixels start at `bits`, or
// right after the colour table when `bits` is 0; `rows` are the stored rows
// (twice the picture's for an icon entry, colour and mask).
// Run-length codes from `start`: each code and the pixels it carries lie
// inside the bytes (runs past a row's end are cut when drawn). The codes may
// end with the bytes.
bool run_length_sound(const Bytes &b, uint64_t start, bool four) {
    uint64_t i = start;
    while (b.has(i, 2)) {
        const uint32_t count = b.p[i], code = b.p[i + 1];
        i += 2;
        if (count || code == 0) continue;
        if (code == 1) return true;
        if (code == 2) {
            if (!b.has(i, 2)) return false;
            i += 2;
        } else {
            const uint64_t bytes = four ? (code + 1) / 2 : code;
            if (!b.has(i, bytes)) return false;
            i += (bytes + 1) & ~uint64_t(1);
        }
    }
    return true;
}

bool dib_sound(const Bytes &b, uint64_t at, uint64_t bits, bool icon) {
    const uint32_t hs = b.u32(at);
    if (!(hs == 12 || hs == 40 || hs == 108 || hs == 124) || !b.has(at, hs)) return false;
    int64_t w, h;
    uint32_t planes, depth, compression = 0, used = 0;
    if (hs == 12) {
        w = b.u16(at + 4), h = int16_t(b.u16(at + 6)), planes = b.u16(at + 8), depth = b.u16(at + 10);
    } else {
        w = b.i32(at + 4), h = b.i32(at + 8), planes = b.u16(at + 12), depth = b.u16(at + 14);
        compression = b.u32(at + 16), used = b.u32(at + 32);
    }
    if (planes != 1 || w <= 0 || h == 0) return false;
    if (!(depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32)) return false;
    const uint64_t rows = uint64_t(h < 0 ? -h : h);
    if (uint64_t(w) > kMaxPixels || rows > kMaxPixels / uint64_t(w)) return false;
    const bool rle = compression == 1 || compression == 2;
    if (compression == 1 && (depth != 8 || h < 0)) return false;
    if (compression == 2 && (depth != 4 || h < 0)) return false;
    if (compression == 3 && !(depth == 16 || depth == 32)) return false;
    if (compression > 3) return false;
    uint64_t table = at + hs + (compression == 3 && hs == 40 ? 12 : 0);
    if (depth <= 8) {
        if (used > (1u << depth)) return false;
        table += uint64_t(used ? used : 1u << depth) * (hs == 12 ? 3 : 4);
    }
    if (!b.has(0, table)) return false;
    const uint64_t start = bits ? bits : table;
    if (start < at + hs || !b.has(start, 0)) return false;
    if (!rle) {
        // An icon entry's stored height counts its mask rows too, which the
        // readers do without.
        const uint64_t stride = ((uint64_t(w) * depth + 31) / 32) * 4;
        return icon ? b.has(start, stride * (rows / 2)) : b.has(start, stride * rows);
    }
    return run_length_sound(b, start, compression == 2);
}

// A bitmap inside a record: its info header and its pixel rows inside the
// record, as many rows as the header gives.
bool record_bitmap_sound(const Bytes &r, uint64_t field) {
    const uint32_t bmi_at = r.u32(field), bmi_size = r.u32(field + 4);
    const uint32_t bits_at = r.u32(field + 8), bits_size = r.u32(field + 12);
    if (bmi_size == 0 && bits_size == 0) return true;
    if (!r.has(bmi_at, bmi_size) || !r.has(bits_at, bits_size) || bmi_size < 12) return false;
    const Bytes bmi{r.p + bmi_at, bmi_size};
    const uint32_t hs = bmi.u32(0);
    if (hs < 12 || hs > bmi_size) return false;
    int64_t w, h;
    uint32_t depth, compression = 0;
    if (hs == 12) {
        w = bmi.u16(4), h = int16_t(bmi.u16(6)), depth = bmi.u16(10);
    } else {
        if (hs < 16) return false;
        w = bmi.i32(4), h = bmi.i32(8), depth = bmi.u16(14);
        compression = hs >= 20 ? bmi.u32(16) : 0;
    }
    if (w < 0 || depth > 32) return false;
    const uint64_t rows = uint64_t(h < 0 ? -h : h);
    if (uint64_t(w) > kMaxPixels || (w && rows > kMaxPixels / uint64_t(w))) return false;
    if (compression == 0 || compression == 3) {
        const uint64_t stride = ((uint64_t(w) * depth + 31) / 32) * 4;
        if (bits_size && bits_size < stride * rows) return false;
    }
    return true;
}

// The counts and offsets inside an enhanced record lie inside it.
bool emf_record_sound(uint32_t type, const Bytes &r, uint32_t handles) {
    const uint64_t n = r.n;
    auto fits = [&](uint64_t at, uint64_t count, uint64_t each) {
        return count <= n && r.has(at, count * each);
    };
    // A made object goes into the table; a selected or deleted one is in it
    // or is one of the stock objects (the high bit and a small number).
    auto made = [&](uint32_t index) { return index > 0 && index < handles; };
    auto object = [&](uint32_t index) {
        return (index & 0x80000000u) ? (index & 0x7FFFFFFFu) <= 0x1F : index < handles;
    };
    switch (type) {
        case 2: case 3: case 4: case 5: case 6:  // poly records of 32-bit points
            return fits(28, r.u32(24), 8);
        case 85: case 86: case 87: case 88: case 89:  // of 16-bit points
            return fits(28, r.u32(24), 4);
        case 56: return fits(28, r.u32(24), 9);
        case 92: return fits(28, r.u32(24), 5);
        case 7: case 8: case 90: case 91: {  // poly-polygons and poly-polylines
            const uint32_t polys = r.u32(24), points = r.u32(28);
            if (!fits(32, polys, 4)) return false;
            uint64_t sum = 0;
            for (uint32_t i = 0; i < polys; ++i) sum += r.u32(32 + 4 * uint64_t(i));
            return sum == points && fits(32 + 4 * uint64_t(polys), points, type >= 90 ? 4 : 8);
        }
        case 83: case 84: {  // EXTTEXTOUTA, EXTTEXTOUTW
            const uint32_t chars = r.u32(44), text_at = r.u32(48), dx_at = r.u32(72);
            if (!chars) return r.has(0, 76);
            return fits(text_at, chars, type == 84 ? 2 : 1) && (!dx_at || fits(dx_at, chars, 4));
        }
        case 76: case 77: case 114: case 116:  // BITBLT, STRETCHBLT, ALPHABLEND, TRANSPARENTBLT
            return r.has(0, 100) && record_bitmap_sound(r, 84);
        case 78:  // MASKBLT
            return r.has(0, 128) && record_bitmap_sound(r, 84) && record_bitmap_sound(r, 112);
        case 79:  // PLGBLT
            return r.has(0, 140) && record_bitmap_sound(r, 96) && record_bitmap_sound(r, 124);
        case 80: case 81:  // SETDIBITSTODEVICE, STRETCHDIBITS
            return r.has(0, 64) && record_bitmap_sound(r, 48);
        case 93: case 94:  // CREATEMONOBRUSH, CREATEDIBPATTERNBRUSHPT
            return r.has(0, 32) && made(r.u32(8)) && record_bitmap_sound(r, 16);
        case 95:  // EXTCREATEPEN
            return r.has(0, 52) && made(r.u32(8)) && record_bitmap_sound(r, 12) && fits(52, r.u32(48), 4);
        case 38: case 39: case 82:  // CREATEPEN, CREATEBRUSHINDIRECT, EXTCREATEFONTINDIRECTW
            return r.has(0, 12) && made(r.u32(8));
        case 37: case 40:  // SELECTOBJECT, DELETEOBJECT
            return r.has(0, 12) && object(r.u32(8));
        case 49: return r.has(0, 16) && made(r.u32(8)) && fits(16, r.u16(14), 4);
        case 50: return r.has(0, 20) && object(r.u32(8)) && fits(20, r.u32(16), 4);
        case 118: {  // GRADIENTFILL
            const uint32_t vertices = r.u32(24), meshes = r.u32(28), mode = r.u32(32);
            return fits(36, vertices, 16) && fits(36 + 16 * uint64_t(vertices), meshes, mode == 2 ? 12 : 8);
        }
        case 75: return fits(16, r.u32(8), 1);  // EXTSELECTCLIPRGN
        case 71: case 73: case 74: return fits(r.u32(0) == 71 ? 32 : 28, r.u32(24), 1);
        case 72: return fits(40, r.u32(24), 1);
        default: return true;
    }
}

}  // namespace

// A BMP file: the system's loader draws much that is odd (depths and
// compressions that do not go together, pixels the file lacks, colour
// counts past the depth), so only what it reads by the file's word is
// checked: the header and run-length codes inside the file, the pixels
// starting in it, and a picture within the size limit.
bool bmp_file_sound(const uint8_t *data, size_t size) {
    const Bytes b{data, size};
    if (!b.has(0, 18) || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t hs = b.u32(14);
    if (hs < 12) return false;
    // Fields past a header cut short read as zero, as the loader takes them.
    auto u16 = [&](uint64_t at) { return b.has(at, 2) ? b.u16(at) : 0u; };
    auto u32 = [&](uint64_t at) { return b.has(at, 4) ? b.u32(at) : 0u; };
    const bool core = hs == 12;
    const int64_t w = core ? int64_t(u16(18)) : int64_t(int32_t(u32(18)));
    const int64_t h = core ? int64_t(u16(20)) : int64_t(int32_t(u32(22)));
    const uint32_t depth = core ? u16(24) : u16(28), compression = hs >= 20 ? u32(30) : 0;
    const uint64_t aw = uint64_t(w < 0 ? -w : w), ah = uint64_t(h < 0 ? -h : h);
    if (aw > kMaxPixels || (aw && ah > kMaxPixels / aw)) return false;
    // The pixels start inside a file whose header is whole (where pixels are
    // missing, the loader takes zeros; a file cut inside its header it draws
    // as a box of them), and a size of the pixels given for rows is no
    // smaller than the rows: the loader sizes its copy by it.
    const uint32_t bits = b.u32(10), pixel_bytes = hs >= 24 ? u32(34) : 0;
    if (b.has(14, hs) && !b.has(bits, 0)) return false;
    if (compression == 0 || compression == 3) {
        const uint64_t stride = ((aw * (depth > 32 ? 32 : depth) + 31) / 32) * 4;
        return pixel_bytes == 0 || pixel_bytes >= stride * ah;
    }
    if (compression != 1 && compression != 2) return true;
    return run_length_sound(b, bits, compression == 2);
}

bool icon_file_sound(const uint8_t *data, size_t size) {
    const Bytes b{data, size};
    const uint32_t type = b.u16(2), count = b.u16(4);
    if (b.u16(0) != 0 || (type != 1 && type != 2) || count == 0 || !b.has(6, 16 * uint64_t(count))) return false;
    for (uint32_t e = 0; e < count; ++e) {
        const uint64_t at = 6 + 16 * uint64_t(e);
        uint64_t length = b.u32(at + 8);
        const uint64_t offset = b.u32(at + 12);
        // As the readers take them: an entry outside the file is none, one
        // whose size lies runs to the file's end.
        if (offset >= size) continue;
        if (length < 40 || length > size - offset) length = size - offset;
        const Bytes entry{data + offset, size_t(length)};
        const bool png = entry.u32(0) == 0x474E5089u;
        if (!png && !dib_sound(entry, 0, 0, true)) return false;
    }
    return true;
}

bool emf_file_sound(const uint8_t *data, size_t size) {
    const Bytes b{data, size};
    const uint32_t header = b.u32(4), total = b.u32(48), records = b.u32(52), handles = b.u16(56);
    if (b.u32(0) != 1 || header < 88 || header % 4 || b.u32(40) != 0x464D4520u) return false;
    // The object table has room for nHandles, a 16-bit count, and the
    // device sizes the picture is scaled by are those of a real device.
    if (total < header || !b.has(0, total) || handles == 0 || handles == 0xFFFF) return false;
    for (uint64_t at = 72; at < 88; at += 4)
        if (b.i32(at) <= 0 || b.i32(at) > 0x7FFF) return false;  // no device is that large
    const Bytes in{data, total};
    // The description and the pixel format lie inside the header record.
    const uint32_t chars = b.u32(60), text_at = b.u32(64);
    if (chars ? text_at < 88 || !Bytes{data, header}.has(text_at, 2 * uint64_t(chars)) : text_at != 0) return false;
    if (header >= 100) {
        const uint32_t format_size = b.u32(88), format_at = b.u32(92);
        if (format_size ? format_at < 88 || !Bytes{data, header}.has(format_at, format_size) : format_at != 0)
            return false;
    }
    uint64_t at = header, seen = 1;
    while (in.has(at, 8)) {
        const uint32_t type = in.u32(at), length = in.u32(at + 4);
        if (length < 8 || length % 4 || !in.has(at, length)) return false;
        ++seen;
        if (type == 14) {  // the end: its palette inside it, the counts as the header gives them
            const uint32_t entries = in.u32(at + 8), entries_at = in.u32(at + 12);
            if (entries && (entries_at < 16 || !Bytes{data + at, length}.has(entries_at, 4 * uint64_t(entries))))
                return false;
            return seen == records && entries == b.u32(68);
        }
        if (type == 1) return false;  // a second header
        if (!emf_record_sound(type, Bytes{data + at, length}, handles)) return false;
        at += length;
    }
    return false;  // no end record
}

bool wmf_file_sound(const uint8_t *data, size_t size) {
    uint64_t start = 0;
    if (Bytes{data, size}.u32(0) == 0x9AC6CDD7u) start = 22;
    if (size < start) return false;
    const Bytes b{data + start, size_t(size - start)};
    const uint32_t type = b.u16(0), header_words = b.u16(2);
    if ((type != 1 && type != 2) || header_words != 9) return false;
    // The system's loader reads as much as the size in words says: more
    // than the file holds only by a cut file's margin (a placeable file's
    // metafile is read here instead, its size wrapping as the platform's).
    if (start == 0 && 2 * uint64_t(b.u32(6)) > size && 2 * uint64_t(b.u32(6)) > (uint64_t(256) << 20))
        return false;
    // Every record up to the end record lies inside the file.
    uint64_t at = 18;
    while (b.has(at, 6)) {
        const uint32_t length = b.u32(at), function = b.u16(at + 4);
        if (function == 0) return true;
        if (length < 3 || !b.has(at, 2 * uint64_t(length))) return false;
        at += 2 * uint64_t(length);
    }
    return true;
}

}  // namespace vartelix::pictures
