#include "codecs/bmp_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace vxp::codecs {

namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int width = 0;

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        width = 32 - std::countl_zero(m) - shift;  // holes in a mask count as bits
    }
    // The channel widened or narrowed to 8 bits; narrow fields are spread
    // over the whole range by repeating their high bits.
    uint8_t get(uint32_t px) const {
        if (!width) return 0;
        uint32_t v = (px & mask) >> shift;
        if (width >= 8) return uint8_t(v >> (width - 8));
        uint32_t out = 0;
        int have = 0;
        while (have < 8) {
            out = (out << width) | v;
            have += width;
        }
        return uint8_t(out >> (have - 8));
    }
};

struct Header {
    DibInfo info;
    uint32_t clr_used = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    bool masks_given = false;
    size_t start = 0;       // offset of the header in the block
    size_t palette_at = 0;  // offset of the colour table
    int entry_size = 4;     // 3 for the core header's RGBTRIPLE
};

bool known_header_size(uint32_t hs) {
    return hs == 12 || (hs >= 16 && hs <= 64) || hs == 108 || hs == 124;
}

ReadStatus read_header(ByteReader &r, Header &h) {
    h.start = r.position();
    uint32_t hs = r.u32();
    if (!r.ok()) return Refusal::Truncated;
    if (!known_header_size(hs)) return Refusal::BadHeader;
    DibInfo &in = h.info;
    in.header_size = hs;
    if (hs == 12) {
        in.width = r.u16();
        in.height = r.u16();
        in.planes = r.u16();
        in.bits = r.u16();
        in.os2 = true;
        h.entry_size = 3;
    } else {
        ByteReader f = r.sub(r.position(), hs - 4);
        // Fields past a short header's end read as zero, as its format says.
        auto field32 = [&](uint32_t at) -> uint32_t {
            if (at + 4 > hs) return 0;
            ByteReader q = f.sub(at - 4, 4);
            uint32_t v = q.u32();
            return q.ok() ? v : 0;
        };
        in.width = int32_t(field32(4));
        in.height = int32_t(field32(8));
        uint32_t pb = field32(12);
        in.planes = int(pb & 0xFFFF);
        in.bits = int(pb >> 16);
        in.compression = field32(16);
        h.clr_used = field32(32);
        in.os2 = !(hs == 40 || hs == 52 || hs == 56 || hs == 108 || hs == 124);
        if (hs >= 52) {
            for (int i = 0; i < 3; ++i) h.masks[i] = field32(40 + 4 * i);
            if (hs >= 56) h.masks[3] = field32(52);
            h.masks_given = true;
        }
        if (f.size() < hs - 4) return Refusal::Truncated;  // the file ends inside its header
    }
    if (!r.seek(h.start + hs)) return Refusal::Truncated;
    if (!in.os2 && in.compression == kBitfields && hs == 40) {
        for (int i = 0; i < 3; ++i) h.masks[i] = r.u32();
        if (!r.ok()) return Refusal::Truncated;
        h.masks_given = true;
    }
    h.palette_at = r.position();
    return {};
}

bool fields_valid(const DibInfo &in) {
    if (in.planes != 1) return false;
    switch (in.bits) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return false;
    }
    if (in.width <= 0 || in.height == 0) return false;
    switch (in.compression) {
        case kRgb: return true;
        case kRle8: return in.bits == 8 && in.height > 0;
        case kRle4: return in.bits == 4 && in.height > 0;
        // OS/2 uses 3 for its Huffman coding, which nothing here reads.
        case kBitfields: return !in.os2 && (in.bits == 16 || in.bits == 32);
        default: return false;
    }
}

ReadStatus header_valid(const DibInfo &in) {
    if (!fields_valid(in)) return Refusal::BadHeader;
    const int64_t h = in.height < 0 ? -in.height : in.height;
    if (!size_allowed(in.width, h)) return Refusal::TooLarge;
    return {};
}

// The colour table, always as long as the depth asks; entries the file does
// not give are black.
void read_palette(ByteReader r, const Header &h, int64_t bits_at, uint32_t out[256]) {
    std::fill(out, out + 256, 0u);
    const int bits = h.info.bits;
    if (bits > 8) return;
    uint64_t n = uint64_t(1) << bits;
    if (h.clr_used && h.clr_used < n) n = h.clr_used;
    // The core header has no count: the room before the pixels tells.
    if (h.info.os2 && bits_at > int64_t(h.palette_at))
        n = std::min<uint64_t>(n, uint64_t(bits_at - int64_t(h.palette_at)) / h.entry_size);
    if (!r.seek(h.palette_at)) return;
    for (uint64_t i = 0; i < n; ++i) {
        uint32_t b = r.u8(), g = r.u8(), red = r.u8();
        if (h.entry_size == 4) r.u8();
        if (!r.ok()) return;
        out[i] = red << 16 | g << 8 | b;
    }
}

// Runs paint colours of the table straight into the picture, which starts
// in entry 0 everywhere: pixels the stream leaves unset keep it.
void decode_rle(ByteReader r, const DibInfo &in, const uint32_t palette[256], Image &out) {
    const bool four = in.compression == kRle4;
    const int width = out.width, height = out.height;
    int64_t x = 0, y = 0;  // y counts rows from the bottom
    auto put = [&](uint8_t v) {
        if (x < width && y < height) out.row(int(height - 1 - y))[x] = palette[v];
        ++x;
    };
    while (r.remaining() >= 2 && y < height) {
        uint8_t n = r.u8(), c = r.u8();
        if (n > 0) {
            for (int k = 0; k < n; ++k) put(four ? uint8_t(k & 1 ? c & 15 : c >> 4) : c);
            continue;
        }
        if (c == 0) {
            x = 0;
            ++y;
        } else if (c == 1) {
            return;
        } else if (c == 2) {
            uint8_t dx = r.u8(), dy = r.u8();
            if (!r.ok()) return;
            x += dx;
            y += dy;
        } else {
            size_t bytes = four ? (size_t(c) + 1) / 2 : c;
            const uint8_t *p = r.bytes(bytes);
            if (!p) return;
            for (int k = 0; k < c; ++k)
                put(four ? uint8_t(k & 1 ? p[k / 2] & 15 : p[k / 2] >> 4) : p[k]);
            if (bytes & 1) r.skip(1);
        }
    }
}

// 24-bit rows are most of what large files hold: four pixels per shuffle
// where the processor has one. Returns how many pixels it stored; it reads
// only the row's own bytes.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("ssse3"))) int bgr_row_ssse3(const uint8_t *s, uint32_t *d, int width) {
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int x = 0;
    for (; x + 6 <= width; x += 4) {  // 16 bytes read, 12 used
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + x), _mm_shuffle_epi8(v, order));
    }
    return x;
}
const bool kSsse3 = __builtin_cpu_supports("ssse3");
int bgr_row_fast(const uint8_t *s, uint32_t *d, int width) {
    return kSsse3 ? bgr_row_ssse3(s, d, width) : 0;
}
#else
int bgr_row_fast(const uint8_t *, uint32_t *, int) { return 0; }
#endif

// `icon`: a 32-bit entry of an icon file, whose fourth byte is alpha even
// without a mask that says so.
ReadStatus decode(ByteReader &file, const Header &h, int64_t bits_offset, Image &out, bool icon = false) {
    const DibInfo &in = h.info;
    const int width = int(in.width);
    const bool top_down = in.height < 0;
    const int height = int(top_down ? -in.height : in.height);

    size_t bits_at = h.palette_at;
    if (in.bits <= 8) {
        uint64_t n = uint64_t(1) << in.bits;
        if (h.clr_used && h.clr_used < n) n = h.clr_used;
        bits_at += size_t(n) * size_t(h.entry_size);
    }
    // A pixel offset that points into the headers cannot be meant.
    if (bits_offset >= int64_t(h.palette_at)) {
        if (uint64_t(bits_offset) > file.size()) return Refusal::Truncated;
        bits_at = size_t(bits_offset);
    }
    if (bits_at > file.size()) return Refusal::Truncated;

    uint32_t palette[256];
    read_palette(file, h, bits_offset >= 0 ? bits_offset : int64_t(bits_at), palette);

    ByteReader px = file.sub(bits_at, file.size() - bits_at);
    if (in.compression == kRle8 || in.compression == kRle4) {
        if (!allocate(out, width, height)) return Refusal::OutOfMemory;
        if (palette[0])
            for (uint32_t &v : out.pixels) v = palette[0];
        decode_rle(px, in, palette, out);
        out.bits = in.bits;
        out.first_entry = palette[0];
        return {};
    }

    const uint64_t stride = ((uint64_t(width) * uint64_t(in.bits) + 31) / 32) * 4;
    const uint64_t last_row = (uint64_t(width) * uint64_t(in.bits) + 7) / 8;
    if (stride * uint64_t(height - 1) + last_row > px.size()) return Refusal::Truncated;
    if (!allocate(out, width, height, false)) return Refusal::OutOfMemory;  // every row is written below
    out.bits = in.bits;
    out.first_entry = in.bits <= 8 ? palette[0] : 0;

    uint32_t m[4] = {0, 0, 0, 0};
    if (in.compression == kBitfields && h.masks_given) {
        std::copy(h.masks, h.masks + 4, m);
    } else if (in.bits == 16) {
        m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F;
    } else {
        m[0] = 0xFF0000, m[1] = 0xFF00, m[2] = 0xFF;
    }
    // The alpha mask counts only in the headers that have one; the 40-byte
    // header's three masks never include it.
    if (in.compression != kBitfields || in.header_size < 56) m[3] = 0;
    if (icon && in.bits == 32 && in.compression == kRgb) m[3] = 0xFF000000u;
    const Channel red(m[0]), green(m[1]), blue(m[2]), alpha(m[3]);
    out.alpha = m[3] != 0;

    const uint8_t *base = px.bytes(0);
    for (int i = 0; i < height; ++i) {
        const uint8_t *s = base + stride * uint64_t(i);
        uint32_t *d = out.row(top_down ? i : height - 1 - i);
        switch (in.bits) {
            case 1:
                for (int x = 0; x < width; ++x) d[x] = palette[(s[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                for (int x = 0; x < width; ++x) d[x] = palette[(s[x >> 1] >> (x & 1 ? 0 : 4)) & 15];
                break;
            case 8:
                for (int x = 0; x < width; ++x) d[x] = palette[s[x]];
                break;
            case 24: {
                // Four pixels from three words, then the rest byte by byte,
                // so no read goes past the row's own pixels.
                int x = bgr_row_fast(s, d, width);
                for (; x + 4 <= width; x += 4) {
                    uint32_t w[3];
                    std::memcpy(w, s + 3 * x, 12);
                    d[x] = w[0] & 0xFFFFFFu;
                    d[x + 1] = w[0] >> 24 | (w[1] & 0xFFFFu) << 8;
                    d[x + 2] = w[1] >> 16 | (w[2] & 0xFFu) << 16;
                    d[x + 3] = w[2] >> 8;
                }
                for (; x < width; ++x)
                    d[x] = uint32_t(s[3 * x + 2]) << 16 | uint32_t(s[3 * x + 1]) << 8 | s[3 * x];
                break;
            }
            default: {
                const int bytes = in.bits / 8;
                for (int x = 0; x < width; ++x) {
                    uint32_t v = s[bytes * x] | uint32_t(s[bytes * x + 1]) << 8;
                    if (bytes == 4) v |= uint32_t(s[4 * x + 2]) << 16 | uint32_t(s[4 * x + 3]) << 24;
                    d[x] = uint32_t(alpha.get(v)) << 24 | uint32_t(red.get(v)) << 16 |
                           uint32_t(green.get(v)) << 8 | blue.get(v);
                }
            }
        }
    }
    return {};
}

}  // namespace

ReadStatus read_dib(ByteReader &file, int64_t bits_offset, Image &out, DibInfo *info) {
    Header h;
    const ReadStatus header = read_header(file, h);
    if (info) *info = h.info;
    if (!header) return header;
    if (ReadStatus valid = header_valid(h.info); !valid) return valid;
    return decode(file, h, bits_offset, out);
}

ReadStatus read_bmp(const uint8_t *data, size_t size, Image &out, DibInfo *info) {
    ByteReader r(data, size);
    const uint8_t b = r.u8(), m = r.u8();
    if (!r.ok() || b != 'B' || m != 'M') return Refusal::NotThisFormat;
    r.u32();  // the file size, which files get wrong
    r.u32();
    uint32_t bits_offset = r.u32();
    if (!r.ok()) return Refusal::Truncated;
    return read_dib(r, bits_offset, out, info);
}

ReadStatus read_icon_dib(ByteReader entry, IconDib &out) {
    Header h;
    if (ReadStatus header = read_header(entry, h); !header) return header;
    out.info = h.info;
    // The stored height covers the colour rows and the mask rows below them.
    DibInfo &in = h.info;
    if (in.height <= 0 || in.compression != kRgb) {
        if (!(in.compression == kBitfields && in.height > 0)) return Refusal::BadHeader;
    }
    const int64_t full = in.height;
    in.height = full / 2;
    if (in.height == 0) return Refusal::BadHeader;
    if (ReadStatus valid = header_valid(in); !valid) return valid;
    if (ReadStatus color = decode(entry, h, -1, out.color, true); !color) return color;

    const int width = out.color.width, height = out.color.height;
    size_t bits_at = h.palette_at;
    if (in.bits <= 8) {
        uint64_t n = uint64_t(1) << in.bits;
        if (h.clr_used && h.clr_used < n) n = h.clr_used;
        bits_at += size_t(n) * size_t(h.entry_size);
    }
    const uint64_t stride = ((uint64_t(width) * uint64_t(in.bits) + 31) / 32) * 4;
    const uint64_t mask_at = bits_at + stride * uint64_t(height);
    const uint64_t mask_stride = ((uint64_t(width) + 31) / 32) * 4;
    try {
        out.mask.assign(size_t(width) * size_t(height), 0);
    } catch (const std::bad_alloc &) {
        return Refusal::OutOfMemory;
    }
    // A mask the file leaves out is all opaque, as for entries with alpha
    // that carry none.
    ByteReader m = entry.sub(mask_at, mask_stride * uint64_t(height));
    if (m.size() < mask_stride * uint64_t(height)) return {};
    const uint8_t *base = m.bytes(0);
    for (int i = 0; i < height; ++i) {
        const uint8_t *s = base + mask_stride * uint64_t(i);
        uint8_t *d = out.mask.data() + size_t(height - 1 - i) * size_t(width);
        for (int x = 0; x < width; ++x) d[x] = (s[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return {};
}

}  // namespace vxp::codecs
