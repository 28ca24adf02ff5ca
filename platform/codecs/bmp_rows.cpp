#include "codecs/bmp_rows.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace vxp::codecs {

FieldRule::FieldRule(uint32_t m) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    width = 32 - std::countl_zero(m) - shift;
}

namespace {

// ---- the rules, a pixel at a time ----

// The field's value with its bits repeated from the top to fill 8 bits, or
// its top 8 bits.
uint32_t widened(uint32_t px, const FieldRule &f) {
    if (!f.width) return 0;
    const uint32_t v = (px & f.mask) >> f.shift;
    if (f.width >= 8) return v >> (f.width - 8);
    uint32_t out = 0;
    int have = 0;
    while (have < 8) {
        out = (out << f.width) | v;
        have += f.width;
    }
    return out >> (have - 8);
}

// The 16-bit rule of bitmap files: one repetition, then through 5 bits.
uint32_t through_five_bits(uint32_t px, const FieldRule &f) {
    if (!f.width) return 0;
    uint32_t v = (px & f.mask) >> f.shift;
    uint32_t c;
    if (f.width >= 8) {
        c = v >> (f.width - 8);
    } else {
        c = v << (8 - f.width);
        c |= c >> f.width;
    }
    c >>= 3;
    return c << 3 | c >> 2;
}

uint32_t load16(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t load32(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// ---- the row converters ----

void pal1_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &l) {
    const uint32_t c0 = l.palette[0], flip = l.palette[0] ^ l.palette[1];
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const uint32_t b = s[x >> 3];
        for (int k = 0; k < 8; ++k) d[x + k] = c0 ^ (flip & (0u - ((b >> (7 - k)) & 1)));
    }
    for (; x < width; ++x) d[x] = l.palette[(s[x >> 3] >> (7 - (x & 7))) & 1];
}

void pal4_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &l) {
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        const uint8_t b = s[x >> 1];
        d[x] = l.palette[b >> 4];
        d[x + 1] = l.palette[b & 15];
    }
    if (x < width) d[x] = l.palette[s[x >> 1] >> 4];
}

void pal8_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &l) {
    const uint32_t *p = l.palette;
    for (int x = 0; x < width; ++x) d[x] = p[s[x]];
}

// 24-bit rows: four pixels per shuffle where the processor has one. Returns
// how many pixels it stored; it reads only the row's own bytes.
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

void bgr24_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &) {
    // Four pixels from three words, then the rest byte by byte, so no read
    // goes past the row's own pixels.
    int x = bgr_row_fast(s, d, width);
    for (; x + 4 <= width; x += 4) {
        uint32_t w[3];
        std::memcpy(w, s + 3 * x, 12);
        d[x] = w[0] & 0xFFFFFFu;
        d[x + 1] = w[0] >> 24 | (w[1] & 0xFFFFu) << 8;
        d[x + 2] = w[1] >> 16 | (w[2] & 0xFFu) << 16;
        d[x + 3] = w[2] >> 8;
    }
    for (; x < width; ++x) d[x] = uint32_t(s[3 * x + 2]) << 16 | uint32_t(s[3 * x + 1]) << 8 | s[3 * x];
}

// 32-bit rows in the default layout: the colour bytes as they are, the
// fourth byte dropped or kept as alpha.
void xrgb32_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &) {
    for (int x = 0; x < width; ++x) d[x] = load32(s + 4 * x) & 0xFFFFFFu;
}
void argb32_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &) {
    std::memcpy(d, s, size_t(width) * 4);
}

// A field's rule as shifts the same for every pixel, so that a row is
// converted with the same few operations per pixel and the compiler can
// vector the loop: t = ((px & mask) >> shift << up >> down), then
// t |= t >> rep[i] for the repetitions; a shift of 8 or more repeats
// nothing, since t is below 256.
struct FieldShifts {
    uint32_t mask, shift, up, down, rep0, rep1, rep2;

    // `once`: a single repetition, the first step of the 16-bit rule.
    FieldShifts(const FieldRule &f, bool once) : mask(f.mask) {
        shift = uint32_t(f.shift);
        const int w = f.width;
        const bool repeats = w > 0 && w < 8;
        up = repeats ? uint32_t(8 - w) : 0;
        down = w >= 8 ? uint32_t(w - 8) : 0;
        rep0 = repeats ? uint32_t(w) : 8;
        rep1 = repeats && !once ? uint32_t(2 * w) : 8;
        rep2 = repeats && !once ? uint32_t(4 * w) : 8;
    }
    uint32_t operator()(uint32_t px) const {
        uint32_t t = (((px & mask) >> shift) << up) >> down;
        t |= t >> rep0;
        t |= t >> rep1;
        return t | t >> rep2;
    }
};

// The 16-bit rule of bitmap files: one repetition, cut to 5 bits, widened.
struct FiveBitField {
    FieldShifts first;
    explicit FiveBitField(const FieldRule &f) : first(f, true) {}
    uint32_t operator()(uint32_t px) const {
        const uint32_t c = first(px) >> 3;
        return c << 3 | c >> 2;
    }
};

template <class Colour>
struct Fields {
    Colour r, g, b;
    FieldShifts a;
    uint32_t operator()(uint32_t px) const { return a(px) << 24 | r(px) << 16 | g(px) << 8 | b(px); }
};

void fields16_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &l) {
    if (l.five_bit) {
        const Fields<FiveBitField> f{FiveBitField(l.red), FiveBitField(l.green), FiveBitField(l.blue),
                                    FieldShifts(l.alpha, false)};
        for (int x = 0; x < width; ++x) d[x] = f(load16(s + 2 * x));
    } else {
        const Fields<FieldShifts> f{FieldShifts(l.red, false), FieldShifts(l.green, false),
                                   FieldShifts(l.blue, false), FieldShifts(l.alpha, false)};
        for (int x = 0; x < width; ++x) d[x] = f(load16(s + 2 * x));
    }
}

void fields32_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &l) {
    const Fields<FieldShifts> f{FieldShifts(l.red, false), FieldShifts(l.green, false), FieldShifts(l.blue, false),
                               FieldShifts(l.alpha, false)};
    for (int x = 0; x < width; ++x) d[x] = f(load32(s + 4 * x));
}

// The common layouts take fewer operations a pixel. 16 bits with colour
// fields of 5 bits or more and no alpha (5-5-5, 5-6-5): the five bits are
// the field's top five. 32 bits with 8-bit fields: the byte at its shift.
bool wide_fields16(const RowLayout &l) {
    auto wide = [](const FieldRule &f) { return f.width == 0 || f.width >= 5; };
    return l.five_bit && l.alpha.mask == 0 && wide(l.red) && wide(l.green) && wide(l.blue);
}

void wide_fields16_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &l) {
    auto top = [](const FieldRule &f) { return uint32_t(f.width ? f.shift + f.width - 5 : 0); };
    const uint32_t rm = l.red.mask, gm = l.green.mask, bm = l.blue.mask;
    const uint32_t rs = top(l.red), gs = top(l.green), bs = top(l.blue);
    for (int x = 0; x < width; ++x) {
        const uint32_t v = load16(s + 2 * x);
        const uint32_t r = (v & rm) >> rs, g = (v & gm) >> gs, b = (v & bm) >> bs;
        d[x] = (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    }
}

bool byte_fields32(const RowLayout &l) {
    auto byte = [](const FieldRule &f) { return f.mask == 0 || (f.width == 8 && f.mask == 0xFFu << f.shift); };
    return byte(l.red) && byte(l.green) && byte(l.blue) && byte(l.alpha);
}

void byte_fields32_row(const uint8_t *s, uint32_t *d, int width, const RowLayout &l) {
    auto keep = [](const FieldRule &f) { return f.mask ? 0xFFu : 0u; };
    const uint32_t rs = uint32_t(l.red.shift), gs = uint32_t(l.green.shift), bs = uint32_t(l.blue.shift),
                   as = uint32_t(l.alpha.shift);
    const uint32_t rk = keep(l.red), gk = keep(l.green), bk = keep(l.blue), ak = keep(l.alpha);
    for (int x = 0; x < width; ++x) {
        const uint32_t v = load32(s + 4 * x);
        d[x] = ((v >> as) & ak) << 24 | ((v >> rs) & rk) << 16 | ((v >> gs) & gk) << 8 | ((v >> bs) & bk);
    }
}

bool is_default32(const RowLayout &l) {
    return l.red.mask == 0xFF0000u && l.green.mask == 0xFF00u && l.blue.mask == 0xFFu;
}

}  // namespace

RowConverter row_converter(const RowLayout &l) {
    switch (l.bits) {
        case 1: return pal1_row;
        case 4: return pal4_row;
        case 8: return pal8_row;
        case 24: return bgr24_row;
        case 16: return wide_fields16(l) ? wide_fields16_row : fields16_row;
        default:
            if (is_default32(l) && l.alpha.mask == 0) return xrgb32_row;
            if (is_default32(l) && l.alpha.mask == 0xFF000000u) return argb32_row;
            return byte_fields32(l) ? byte_fields32_row : fields32_row;
    }
}

void convert_row_per_pixel(const uint8_t *s, uint32_t *d, int width, const RowLayout &l) {
    for (int x = 0; x < width; ++x) {
        switch (l.bits) {
            case 1: d[x] = l.palette[(s[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: d[x] = l.palette[(s[x >> 1] >> (x & 1 ? 0 : 4)) & 15]; break;
            case 8: d[x] = l.palette[s[x]]; break;
            case 24: d[x] = uint32_t(s[3 * x + 2]) << 16 | uint32_t(s[3 * x + 1]) << 8 | s[3 * x]; break;
            default: {
                const uint32_t v = l.bits == 16 ? load16(s + 2 * x) : load32(s + 4 * x);
                auto colour = [&](const FieldRule &f) {
                    return l.bits == 16 && l.five_bit ? through_five_bits(v, f) : widened(v, f);
                };
                d[x] = widened(v, l.alpha) << 24 | colour(l.red) << 16 | colour(l.green) << 8 | colour(l.blue);
            }
        }
    }
}

}  // namespace vxp::codecs
