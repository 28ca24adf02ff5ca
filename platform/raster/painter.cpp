#include "raster/painter.h"

#include <algorithm>
#include <cstring>

#include "raster/mix.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VXP_HAVE_AVX2_PATH 1
#endif

namespace vxp::raster {

namespace {

// The hatch cells: the horizontal line is row 3 of each 8x8 cell, the vertical one column 4, the forward diagonal runs through
// (0, 0) and the backward one through (7, 0).
constexpr uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},  // HS_VERTICAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_FDIAGONAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_BDIAGONAL
    {0x10, 0x10, 0x10, 0xFF, 0x10, 0x10, 0x10, 0x10},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// The run loop for one mix mode, so the switch is taken once per run.
template <int Rop>
void run(uint32_t *row, int x0, int x1, uint32_t p, uint32_t mask) {
    for (int x = x0; x < x1; ++x) row[x] = mix(Rop, p, row[x]) & mask;
}

// The solid COPYPEN store, the hot loop of every large fill: aligned 16-byte
// stores a cache line at a time once the row pointer is aligned.
#if VXP_HAVE_AVX2_PATH
__attribute__((target("avx2"))) void fill_value_avx2(uint32_t *p, uint32_t *end, uint32_t v) {
    // Called for runs of 32 or more: an unaligned store covers the head and
    // another the tail, aligned stores the rest.
    const __m256i q = _mm256_set1_epi32(int(v));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), q);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(end - 8), q);
    uint32_t *a = reinterpret_cast<uint32_t *>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t(31));
    uint32_t *last = end - 8;
    for (; a + 16 <= last; a += 16) {
        _mm256_store_si256(reinterpret_cast<__m256i *>(a), q);
        _mm256_store_si256(reinterpret_cast<__m256i *>(a + 8), q);
    }
    for (; a < last; a += 8) _mm256_store_si256(reinterpret_cast<__m256i *>(a), q);
}
const bool kAvx2 = __builtin_cpu_supports("avx2");

// One row of n >= 8 pixels: up to 32 in two or four overlapping unaligned
// stores, as memset does; longer rows unaligned stores at both ends, aligned
// ones between.
__attribute__((target("avx2"), always_inline)) inline void store_row_avx2(uint32_t *row, size_t n, __m256i q) {
    uint32_t *last = row + n - 8;
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(row), q);
    if (n <= 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(last), q);
        if (n > 16) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(row + 8), q);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(last - 8), q);
        }
        return;
    }
    uint32_t *a = reinterpret_cast<uint32_t *>((reinterpret_cast<uintptr_t>(row) + 32) & ~uintptr_t(31));
    for (; a + 16 <= last; a += 16) {
        _mm256_store_si256(reinterpret_cast<__m256i *>(a), q);
        _mm256_store_si256(reinterpret_cast<__m256i *>(a + 8), q);
    }
    for (; a < last; a += 8) _mm256_store_si256(reinterpret_cast<__m256i *>(a), q);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(last), q);
}

// A row of n < 8 pixels: two overlapping stores from four on, so that no row
// ends in a pixel-by-pixel tail.
__attribute__((target("avx2"), always_inline)) inline void store_short_row(uint32_t *row, size_t n, __m128i h,
                                                                          uint32_t v) {
    if (n >= 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row), h);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + n - 4), h);
    } else {
        for (size_t x = 0; x < n; ++x) row[x] = v;
    }
}

// A block of rows of `n` pixels each: the rectangle fill, with the choice of
// stores made once for all its rows.
__attribute__((target("avx2"))) void fill_rows_avx2(uint32_t *row, size_t stride, size_t n,
                                                    size_t rows, uint32_t v) {
    const __m256i q = _mm256_set1_epi32(int(v));
    const __m128i h = _mm_set1_epi32(int(v));
    if (n >= 8) {
        for (; rows > 0; --rows, row += stride) store_row_avx2(row, n, q);
    } else {
        for (; rows > 0; --rows, row += stride) store_short_row(row, n, h, v);
    }
}

// One run of a shape's row. Their lengths vary from run to run, so every
// choice of stores here is a branch the processor guesses wrong about half
// the time: a run takes unaligned stores from its start and one ending
// exactly at its end (overlap costs less than another choice), and a run of
// one to three pixels takes three single stores that cover it whatever its
// length.
__attribute__((target("avx2"), always_inline)) inline void store_span_avx2(uint32_t *row, size_t n, __m256i q,
                                                                          __m128i h, uint32_t v) {
    if (n >= 8) {
        uint32_t *last = row + n - 8;
        for (uint32_t *p = row; p < last; p += 8) _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), q);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(last), q);
    } else if (n >= 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row), h);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + n - 4), h);
    } else {
        row[0] = v;
        row[n / 2] = v;
        row[n - 1] = v;
    }
}

// Runs cut to the surface of `width` x `height` as they are stored.
__attribute__((target("avx2,prfchw"))) void fill_spans_avx2(uint32_t *base, int width, int height, const Span *s,
                                                     size_t n, uint32_t v) {
    const __m256i q = _mm256_set1_epi32(int(v));
    const __m128i h = _mm_set1_epi32(int(v));
    for (size_t i = 0; i < n; ++i) {
        if (s[i].y < 0 || s[i].y >= height) continue;
        int x0 = std::max(s[i].x0, 0), x1 = std::min(s[i].x1, width);
        if (x0 >= x1) continue;
        uint32_t *row = base + size_t(s[i].y) * size_t(width) + x0;
        // Shapes go down the surface a row at a time, a stride the
        // prefetcher does not follow: ask for the run's place two rows on.
        __builtin_prefetch(row + 2 * size_t(width), 1);
        __builtin_prefetch(row + 2 * size_t(width) + (x1 - x0 - 1), 1);
        store_span_avx2(row, size_t(x1 - x0), q, h, v);
    }
}
#endif

#if VXP_HAVE_AVX2_PATH && !defined(_WIN32)
#define VXP_HAVE_AVX512_PATH 1
// With 64-byte stores a shape's runs go out nearly twice as fast as with
// 32-byte ones (the polygon benchmarks show it): a run that misses the cache
// holds fewer places in the store queue. Runs of up to 16
// pixels take one masked store, longer ones full stores from the start and
// one ending exactly at the end.
__attribute__((target("avx512f"))) void fill_spans_avx512(uint32_t *base, int width, int height, const Span *s,
                                                         size_t n, uint32_t v) {
    const __m512i q = _mm512_set1_epi32(int(v));
    for (size_t i = 0; i < n; ++i) {
        if (s[i].y < 0 || s[i].y >= height) continue;
        int x0 = std::max(s[i].x0, 0), x1 = std::min(s[i].x1, width);
        if (x0 >= x1) continue;
        uint32_t *row = base + size_t(s[i].y) * size_t(width) + x0;
        const size_t len = size_t(x1 - x0);
        // Shapes go down the surface a row at a time, a stride the
        // prefetcher does not follow: ask for the run's place two rows on.
        __builtin_prefetch(row + 2 * size_t(width), 1);
        __builtin_prefetch(row + 2 * size_t(width) + (len - 1), 1);
        if (len <= 16) {
            _mm512_mask_storeu_epi32(row, __mmask16((1u << len) - 1), q);
            continue;
        }
        uint32_t *last = row + len - 16;
        for (uint32_t *p = row; p < last; p += 16) _mm512_storeu_si512(p, q);
        _mm512_storeu_si512(last, q);
    }
}
const bool kAvx512 = __builtin_cpu_supports("avx512f");
#endif

void fill_value(uint32_t *p, uint32_t *end, uint32_t v) {
#if VXP_HAVE_AVX2_PATH
    if (kAvx2 && end - p >= 32) return fill_value_avx2(p, end, v);
#endif
#if defined(__SSE2__)
    while (p < end && (reinterpret_cast<uintptr_t>(p) & 15) != 0) *p++ = v;
    const __m128i q = _mm_set1_epi32(int(v));
    for (; end - p >= 16; p += 16) {
        _mm_store_si128(reinterpret_cast<__m128i *>(p), q);
        _mm_store_si128(reinterpret_cast<__m128i *>(p + 4), q);
        _mm_store_si128(reinterpret_cast<__m128i *>(p + 8), q);
        _mm_store_si128(reinterpret_cast<__m128i *>(p + 12), q);
    }
    for (; end - p >= 4; p += 4) _mm_store_si128(reinterpret_cast<__m128i *>(p), q);
#endif
    while (p < end) *p++ = v;
}

}  // namespace

uint8_t hatch_row(int hatch, int y) {
    if (hatch < 0 || hatch > 5) hatch = 0;
    return kHatches[hatch][y & 7];
}

PaintSource PaintSource::solid(uint32_t native) {
    PaintSource s;
    s.kind = Kind::Solid;
    s.value = native;
    return s;
}

void mix_run(uint32_t *row, int x0, int x1, int rop2, uint32_t p, uint32_t mask) {
    if (rop2 == R2_COPYPEN && x1 - x0 <= 8) {  // outlines: runs of a pixel or two
        p &= mask;
        for (int x = x0; x < x1; ++x) row[x] = p;
        return;
    }
    switch (rop2) {
        case R2_BLACK: fill_value(row + x0, row + x1, 0u); return;
        case R2_NOTMERGEPEN: run<R2_NOTMERGEPEN>(row, x0, x1, p, mask); return;
        case R2_MASKNOTPEN: run<R2_MASKNOTPEN>(row, x0, x1, p, mask); return;
        case R2_NOTCOPYPEN: fill_value(row + x0, row + x1, ~p & mask); return;
        case R2_MASKPENNOT: run<R2_MASKPENNOT>(row, x0, x1, p, mask); return;
        case R2_NOT: run<R2_NOT>(row, x0, x1, p, mask); return;
        case R2_XORPEN: run<R2_XORPEN>(row, x0, x1, p, mask); return;
        case R2_NOTMASKPEN: run<R2_NOTMASKPEN>(row, x0, x1, p, mask); return;
        case R2_MASKPEN: run<R2_MASKPEN>(row, x0, x1, p, mask); return;
        case R2_NOTXORPEN: run<R2_NOTXORPEN>(row, x0, x1, p, mask); return;
        case R2_NOP: return;
        case R2_MERGENOTPEN: run<R2_MERGENOTPEN>(row, x0, x1, p, mask); return;
        case R2_COPYPEN: fill_value(row + x0, row + x1, p & mask); return;
        case R2_MERGEPENNOT: run<R2_MERGEPENNOT>(row, x0, x1, p, mask); return;
        case R2_MERGEPEN: run<R2_MERGEPEN>(row, x0, x1, p, mask); return;
        default: fill_value(row + x0, row + x1, mask); return;  // R2_WHITE
    }
}

Painter::Painter(Surface &dst, int rop2, PaintSource source, bool general_only)
    : dst_(dst), rop2_(rop2), src_(std::move(source)), mask_(dst.format().mask),
      general_only_(general_only) {
    if (src_.kind == PaintSource::Kind::Pattern &&
        (src_.tile_width <= 0 || src_.tile_height <= 0 ||
         src_.tile.size() != size_t(src_.tile_width) * size_t(src_.tile_height)))
        src_ = PaintSource::solid(0);
}

void Painter::general(uint32_t *row, int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        uint32_t p;
        switch (src_.kind) {
            case PaintSource::Kind::Solid: p = src_.value; break;
            case PaintSource::Kind::Hatch:
                if (hatch_row(src_.hatch, y) >> (x & 7) & 1) p = src_.value;
                else if (src_.opaque) p = src_.background;
                else continue;
                break;
            default: {
                int ty = y % src_.tile_height, tx = x % src_.tile_width;
                if (ty < 0) ty += src_.tile_height;
                if (tx < 0) tx += src_.tile_width;
                p = src_.tile[size_t(ty) * src_.tile_width + tx];
            }
        }
        row[x] = mix(rop2_, p, row[x]) & mask_;
    }
}

void Painter::solid_run(uint32_t *row, int x0, int x1, uint32_t value) {
    mix_run(row, x0, x1, rop2_, value, mask_);
}

void Painter::hatch_run(uint32_t *row, int y, int x0, int x1) {
    uint8_t bits = hatch_row(src_.hatch, y);
    if (bits == 0xFF) return solid_run(row, x0, x1, src_.value);
    if (bits == 0 && src_.opaque) return solid_run(row, x0, x1, src_.background);
    for (int x = x0; x < x1; ++x) {
        if (bits >> (x & 7) & 1) row[x] = mix(rop2_, src_.value, row[x]) & mask_;
        else if (src_.opaque) row[x] = mix(rop2_, src_.background, row[x]) & mask_;
    }
}

void make_tile_rows(PaintSource &p, uint32_t mask) {
    const int w = p.tile_width, h = p.tile_height;
    if (w <= 0 || h <= 0 || p.tile.size() != size_t(w) * size_t(h)) return;
    // At least 256 values past any start in the tile, within 4 MiB in all.
    const int64_t stride = int64_t(w) * ((256 + w - 1) / w) + w;
    if (stride * h > (int64_t(1) << 20)) return;
    auto rows = std::make_shared<std::vector<uint32_t>>(size_t(stride * h));
    for (int y = 0; y < h; ++y)
        for (int64_t x = 0; x < stride; ++x)
            (*rows)[size_t(y * stride + x)] = p.tile[size_t(y) * size_t(w) + size_t(x % w)] & mask;
    p.tile_rows = std::move(rows);
    p.tile_rows_stride = int(stride);
    p.tile_rows_mask = mask;
}

void Painter::tile_run(uint32_t *row, int y, int x0, int x1) {
    if (rop2_ == R2_COPYPEN && src_.tile_rows && src_.tile_rows_mask == mask_) {  // copies from the repeated rows
        const int w = src_.tile_width, stride = src_.tile_rows_stride;
        const uint32_t *trow = src_.tile_rows->data() + size_t(y % src_.tile_height) * size_t(stride);
        int tx = x0 % w;
        for (int x = x0; x < x1;) {
            const int n = std::min(x1 - x, stride - tx);
            std::memcpy(row + x, trow + tx, size_t(n) * 4);
            x += n;
            tx = (tx + n) % w;
        }
        return;
    }
    int ty = y % src_.tile_height;
    const uint32_t *trow = src_.tile.data() + size_t(ty) * src_.tile_width;
    int tx = x0 % src_.tile_width;
    for (int x = x0; x < x1; ++x) {
        row[x] = mix(rop2_, trow[tx], row[x]) & mask_;
        if (++tx == src_.tile_width) tx = 0;
    }
}

void Painter::span(int y, int x0, int x1) {
    if (y < 0 || y >= dst_.height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, dst_.width());
    if (x0 >= x1) return;
    run(dst_.row(y), y, x0, x1);
}

void Painter::run(uint32_t *row, int y, int x0, int x1) {
    if (general_only_) return general(row, y, x0, x1);
    if (rop2_ == R2_NOP) return;
    switch (src_.kind) {
        case PaintSource::Kind::Solid: return solid_run(row, x0, x1, src_.value);
        case PaintSource::Kind::Hatch: return hatch_run(row, y, x0, x1);
        default: return tile_run(row, y, x0, x1);
    }
}

void Painter::rect(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, dst_.width());
    y1 = std::min(y1, dst_.height());
    if (x0 >= x1 || y0 >= y1) return;
    if (!general_only_ && rop2_ == R2_COPYPEN && src_.kind == PaintSource::Kind::Solid) {
        const uint32_t v = src_.value & mask_;
        const size_t stride = size_t(dst_.width());
        uint32_t *row = dst_.row(y0) + x0;
#if VXP_HAVE_AVX2_PATH
        if (kAvx2) return fill_rows_avx2(row, stride, size_t(x1 - x0), size_t(y1 - y0), v);
#endif
        for (int y = y0; y < y1; ++y, row += stride) fill_value(row, row + (x1 - x0), v);
        return;
    }
    for (int y = y0; y < y1; ++y) run(dst_.row(y), y, x0, x1);
}

void Painter::spans(const Span *s, size_t n) {
    if (!general_only_ && rop2_ == R2_COPYPEN && src_.kind == PaintSource::Kind::Solid)
        return store_spans(dst_, s, n, src_.value & mask_);
    for (size_t i = 0; i < n; ++i) span(s[i].y, s[i].x0, s[i].x1);
}

bool store_spans_with(SpanStores way, Surface &dst, const Span *s, size_t n, uint32_t value) {
    const int w = dst.width(), h = dst.height();
    if (w <= 0 || h <= 0) return true;
    switch (way) {
        case SpanStores::Wide:
#if VXP_HAVE_AVX512_PATH
            if (!kAvx512) return false;
            fill_spans_avx512(dst.row(0), w, h, s, n, value);
            return true;
#else
            return false;
#endif
        case SpanStores::Half:
#if VXP_HAVE_AVX2_PATH
            if (!kAvx2) return false;
            fill_spans_avx2(dst.row(0), w, h, s, n, value);
            return true;
#else
            return false;
#endif
        default:
            for (size_t i = 0; i < n; ++i) {
                if (s[i].y < 0 || s[i].y >= h) continue;
                int x0 = std::max(s[i].x0, 0), x1 = std::min(s[i].x1, w);
                if (x0 >= x1) continue;
                uint32_t *row = dst.row(s[i].y);
                fill_value(row + x0, row + x1, value);
            }
            return true;
    }
}

void store_spans(Surface &dst, const Span *s, size_t n, uint32_t value) {
    for (SpanStores way : {SpanStores::Wide, SpanStores::Half, SpanStores::Plain})
        if (store_spans_with(way, dst, s, n, value)) return;
}

SolidPainter::SolidPainter(Surface &dst, int rop2, uint32_t native)
    : dst_(dst), rop2_(rop2), value_(native), mask_(dst.format().mask) {}

void SolidPainter::span(int y, int x0, int x1) {
    if (y < 0 || y >= dst_.height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, dst_.width());
    if (x0 >= x1) return;
    mix_run(dst_.row(y), x0, x1, rop2_, value_, mask_);
}

void SolidPainter::spans(const Span *s, size_t n) {
    if (rop2_ == R2_COPYPEN) return store_spans(dst_, s, n, value_ & mask_);
    for (size_t i = 0; i < n; ++i) span(s[i].y, s[i].x0, s[i].x1);
}

void fill_rect(const Surface &bounds, int x0, int y0, int x1, int y1, SpanSink &sink) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, bounds.width());
    y1 = std::min(y1, bounds.height());
    if (x0 >= x1) return;
    // In batches, so that a clip sink passes its pieces on in batches too.
    SpanBatch batch(sink);
    for (int y = y0; y < y1; ++y) batch.add(y, x0, x1);
}

}  // namespace vxp::raster
