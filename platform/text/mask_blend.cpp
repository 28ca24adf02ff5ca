/*
 * Lays a run of glyph coverage over a row of pixels, in groups of four through SSE2 where built
 * and asked for, then one at a time for whatever is left.
 */
#include "text/mask_blend.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vxp::text {

void blend_span(uint32_t *row, const uint8_t *cov, int n, uint32_t rgb, bool vector) {
    int x = 0;
#if defined(__SSE2__)
    if (vector) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(int(rgb)), zero);
        const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
        auto blend = [&](__m128i dv, __m128i av) {
            // Each sum fits an unsigned 16-bit lane: at most 255 * 255 + 128 = 65153, and adding
            // its high byte gives 65407, so the shifts must be logical ones.
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(dv, _mm_sub_epi16(full, av)), _mm_mullo_epi16(src, av));
            t = _mm_add_epi16(t, half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        // With n = 10 the groups start at 0 and 4, and pixels 8 and 9 fall to the scalar loop.
        for (; x + 4 <= n; x += 4) {
            uint32_t c4;
            std::memcpy(&c4, cov + x, 4);
            if (c4 == 0) continue;
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
            // Each pixel's coverage in the four 16-bit lanes of its channels.
            __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c4)), zero);
            a = _mm_unpacklo_epi16(a, a);
            __m128i a_lo = _mm_unpacklo_epi32(a, a), a_hi = _mm_unpackhi_epi32(a, a);
            __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero), a_lo),
                                           blend(_mm_unpackhi_epi8(d, zero), a_hi));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(row + x), out);
        }
    }
#endif
    for (; x < n; ++x)
        if (unsigned a = cov[x]) row[x] = mix_pixel(row[x], rgb, a);
}

}  // namespace vxp::text
