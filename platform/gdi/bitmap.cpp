// Bitmaps: making them, describing them, exporting their pixels as a DIB and
// single-pixel access.
#include <algorithm>
#include <cstring>

#include "gdi/objects.h"
#include "raster/mix.h"
#include "raster/display.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

using namespace vxp;
using namespace vxp::gdi;
using vxp::raster::PixelFormat;
using vxp::raster::Surface;

namespace {

// Makes the handle behind both creation calls. A depth or size that yields no surface gives 0 and
// adds nothing to the handle table; otherwise the surface moves into the Bitmap, and the Bitmap
// into the table through add().
HBITMAP make_bitmap(int width, int height, int bits) {
    auto surface = Surface::make(width, height, raster::format_for_bits(bits));
    if (!surface) return 0;
    return add(std::make_unique<Bitmap>(std::move(surface)));
}

// Takes device coordinates. A context without a clip region lets every point through, so callers
// still need the surface's own contains() test before they touch a row.
bool inside_clip(const DeviceContext &d, int x, int y) {
    return !d.clip || d.clip->contains(x, y);
}

// Row writers of GetDIBits: native pixels of `src` to one DIB row.
void write_row(const Surface &src, int y, int bits, const RGBQUAD *table, int table_size,
               uint8_t *out) {
    const uint32_t *row = src.row(y);
    const PixelFormat &f = src.format();
    int w = src.width();
    auto color_at = [&](int x) { return f.to_color(row[x]); };
    switch (bits) {
        case 32:
            // Every native pixel sits in a 32-bit word, so depths of 24 and up are copied as whole
            // words; lower depths go through their colour first.
            if (f.bits >= 24) {
                std::memcpy(out, row, size_t(w) * 4);
            } else {
                for (int x = 0; x < w; ++x) {
                    uint32_t n = raster::rgb_native(color_at(x));
                    std::memcpy(out + 4 * x, &n, 4);
                }
            }
            return;
        case 24:
            for (int x = 0; x < w; ++x) {
                COLORREF c = color_at(x);
                // DIB byte order is blue, green, red, the reverse of a COLORREF. The padding after
                // the last pixel is left to GetDIBits.
                out[3 * x] = BYTE(GetBValue(c));
                out[3 * x + 1] = BYTE(GetGValue(c));
                out[3 * x + 2] = BYTE(GetRValue(c));
            }
            return;
        case 16:  // BI_RGB 16 bits is 5-5-5
            for (int x = 0; x < w; ++x) {
                COLORREF c = color_at(x);
                // Each channel keeps its top five bits. Red 200, green 100, blue 50 become 25, 12
                // and 6, so v is 0x6586 and is stored as 0x86, 0x65.
                uint16_t v = uint16_t(((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) |
                                      (GetBValue(c) >> 3));
                out[2 * x] = BYTE(v);
                out[2 * x + 1] = BYTE(v >> 8);
            }
            return;
        default: {  // 1, 4, 8: indices into the table
            // When the depths match, the native pixels are already indices into the table
            // GetDIBits filled from the bitmap's own palette, so no colour search is needed. This
            // test must stay in step with the choice of palette there.
            bool same = f.indexed() && f.bits == bits;
            int per_byte = 8 / bits;
            // The indices are OR-ed in below, so the bytes have to start at zero. The size rounds
            // up: 5 pixels of 4 bits take 3 bytes.
            std::memset(out, 0, size_t((w * bits + 7) / 8));
            for (int x = 0; x < w; ++x) {
                uint32_t index = same ? row[x]
                                      : uint32_t(raster::nearest_palette_index(table, table_size,
                                                                               color_at(x)));
                // The leftmost pixel takes the highest bits. At 1 bit, pixel 10 lands in byte 1
                // with shift 5; at 4 bits, even pixels shift by 4 and odd ones by 0.
                int shift = 8 - bits * (x % per_byte + 1);
                out[x / per_byte] |= BYTE(index << shift);
            }
        }
    }
}

}  // namespace

static HBITMAP CreateCompatibleBitmap_body(HDC dc, int width, int height) {
    DeviceContext *d = dc_of(dc);
    if (!d) return 0;
    int bits = display::bits_per_pixel();
    // A memory context follows the bitmap selected into it, not the display. While a monochrome
    // bitmap is selected there, the result is monochrome too.
    if (d->memory) bits = d->surface() ? d->surface()->format().bits : 1;
    // As documented, a zero size gives a one-pixel monochrome bitmap.
    if (width == 0 || height == 0) return make_bitmap(1, 1, 1);
    return make_bitmap(width, height, bits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) noexcept {
    return vxp::trace::enter("CreateCompatibleBitmap", HBITMAP(0),
        [&] { return CreateCompatibleBitmap_body(dc, width, height); }, dc, width, height);
}

static HBITMAP CreateBitmap_body(int width, int height, UINT planes, UINT bits_per_pixel, const void *bits) {
    if (planes != 1) return 0;
    HBITMAP h = make_bitmap(width, height, int(bits_per_pixel));
    // A failed make_bitmap leaves b null, and the 0 handle is returned below. Without source bits
    // the bitmap is returned as Surface::make left it.
    Bitmap *b = get<Bitmap>(h);
    if (b && bits) {
        // Rows of the given depth, each padded to 16 bits, top row first.
        Surface &s = *b->surface;
        // At 1 bit, a width of 17 gives (17 + 15) / 16 = 2 words, so 4 bytes a row. DIB rows pad
        // to 32 bits instead, so this stride can't be shared with GetDIBits.
        int stride = ((width * int(bits_per_pixel) + 15) / 16) * 2;
        const auto *p = static_cast<const uint8_t *>(bits);
        for (int y = 0; y < height; ++y) {
            const uint8_t *r = p + size_t(y) * size_t(stride);
            for (int x = 0; x < width; ++x) {
                uint32_t v = 0;
                switch (bits_per_pixel) {
                    // Bit 7 of a byte is the leftmost pixel; in the 4-bit case the high half comes
                    // first.
                    case 1: v = (r[x / 8] >> (7 - x % 8)) & 1; break;
                    case 4: v = (r[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
                    case 8: v = r[x]; break;
                    case 16: v = uint32_t(r[2 * x]) | uint32_t(r[2 * x + 1]) << 8; break;
                    case 24: v = uint32_t(r[3 * x]) | uint32_t(r[3 * x + 1]) << 8 | uint32_t(r[3 * x + 2]) << 16; break;
                    // memcpy because the caller's rows need only 16-bit alignment. The mask drops
                    // the fourth byte, which carries no colour.
                    case 32: std::memcpy(&v, r + 4 * x, 4); v &= 0xFFFFFF; break;
                }
                // The value is stored as a native pixel with no colour conversion, so for indexed
                // depths it is a palette index.
                s.row(y)[x] = v;
            }
        }
    }
    return h;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void *bits) noexcept {
    return vxp::trace::enter("CreateBitmap", HBITMAP(0),
        [&] { return CreateBitmap_body(width, height, planes, bits_per_pixel, bits); },
        width, height, planes, bits_per_pixel);
}

// Describes bitmaps only; another kind of object gives 0. A null `out` asks for the size needed,
// and a buffer smaller than a BITMAP is refused rather than partly filled.
static int GetObjectW_body(HGDIOBJ object, int size, void *out) {
    if (Bitmap *b = get<Bitmap>(object)) {
        if (!out) return int(sizeof(BITMAP));
        if (size < int(sizeof(BITMAP))) return 0;
        const Surface &s = *b->surface;
        BITMAP bm{};
        bm.bmWidth = s.width();
        bm.bmHeight = s.height();
        bm.bmWidthBytes = ((s.width() * s.format().bits + 15) / 16) * 2;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = WORD(s.format().bits);
        // A DIB section reports its file's depth, which may differ from the surface's, and its own
        // row padding. Ten pixels at 24 bits are 30 bytes by the 16-bit rule and 32 by this one.
        if (b->dib_bits) {  // rows of a DIB are padded to 32 bits
            bm.bmWidthBytes = ((s.width() * b->dib_bits + 31) / 32) * 4;
            bm.bmBitsPixel = WORD(b->dib_bits);
        }
        std::memcpy(out, &bm, sizeof bm);
        return int(sizeof bm);
    }
    return 0;
}

int GetObjectW(HGDIOBJ object, int size, void *out) noexcept {
    return vxp::trace::enter("GetObjectW", int(0),
        [&] { return GetObjectW_body(object, size, out); }, object, size);
}

static int GetDIBits_body(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void *bits, BITMAPINFO *info,
              UINT usage) {
    Bitmap *b = get<Bitmap>(bitmap);
    if (!dc_of(dc) || !b || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER &h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const Surface &s = *b->surface;
    // In this query neither `bits` nor the colour table is touched. The size uses 32-bit row
    // padding: 10 by 4 pixels at 24 bits is 32 * 4 = 128 bytes.
    if (h.biBitCount == 0) {  // asks only for the description
        h.biWidth = s.width();
        h.biHeight = s.height();
        h.biPlanes = 1;
        h.biBitCount = WORD(s.format().bits);
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(((s.width() * s.format().bits + 31) / 32) * 4 * s.height());
        return s.height();
    }
    int out_bits = h.biBitCount;
    if (h.biCompression != BI_RGB || !raster::format_for_bits(out_bits) || h.biPlanes != 1) return 0;
    // Rows are never scaled or cropped, so the widths must agree. Of biHeight only the sign is
    // used, further down.
    if (h.biWidth != s.width()) return 0;

    // The colour table of the depths up to 8: the bitmap's own palette when
    // it has that depth, otherwise the standard table of that depth.
    RGBQUAD *table = nullptr;
    int table_size = 0;
    if (out_bits <= 8) {
        const PixelFormat &own = s.format();
        const PixelFormat *std_format = raster::format_for_bits(out_bits);
        const PixelFormat &use = own.indexed() && own.bits == out_bits ? own : *std_format;
        table = info->bmiColors;
        table_size = 1 << out_bits;
        // The caller must leave room for the colour table behind the header. It is filled before
        // the null test on `bits`, so a call without a buffer still fetches the colours.
        std::copy(use.palette, use.palette + use.palette_size, table);
    }
    if (!bits) return s.height();

    bool top_down = h.biHeight < 0;
    // Clips the request to the lines that exist, in 64 bits so a large `start` can't wrap. With
    // height 10, start 8 and 5 lines asked, 2 are copied; start 12 copies none and returns 0.
    int rows = std::min<long long>(lines, std::max<long long>(0, (long long)s.height() - start));
    size_t stride = size_t(((s.width() * out_bits + 31) / 32) * 4);
    auto *out = static_cast<uint8_t *>(bits);
    for (int i = 0; i < rows; ++i) {
        // Scan line `start + i` counts from the bottom of a bottom-up DIB.
        int dib_line = int(start) + i;
        int y = top_down ? dib_line : s.height() - 1 - dib_line;
        // Indexed by i, not by dib_line: the buffer begins with line `start`.
        uint8_t *dst = out + size_t(i) * stride;
        write_row(s, y, out_bits, table, table_size, dst);
        size_t used = size_t((s.width() * out_bits + 7) / 8);
        // Clears the row padding so that no stale bytes remain: 10 pixels at 24 bits use 30 of 32
        // bytes.
        std::memset(dst + used, 0, stride - used);
    }
    return rows;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void *bits, BITMAPINFO *info, UINT usage) noexcept {
    return vxp::trace::enter("GetDIBits", int(0),
        [&] { return GetDIBits_body(dc, bitmap, start, lines, bits, info, usage); },
        dc, bitmap, start, lines, usage);
}

static COLORREF SetPixel_body(HDC dc, int x, int y, COLORREF color) {
    DeviceContext *d = dc_of(dc);
    // Conversion comes first, because the bounds and clip tests below work on device pixels. The
    // identity case skips the arithmetic.
    if (d && !d->xf.identity) {
        const POINT p = d->xf.to_device(POINT{x, y});
        x = p.x, y = p.y;
    }
    Surface *s = d ? d->surface() : nullptr;
    if (!s || !s->contains(x, y) || !inside_clip(*d, x, y)) return CLR_INVALID;
    uint32_t &px = s->row(y)[x];
    // The mix mode applies to single pixels too.
    px = raster::mix(d->rop2, s->format().from_color(color), px) & s->format().mask;
    // Read back from the stored pixel, so the result is the colour really shown. It can differ
    // from `color` through the mix mode or a format with fewer colours.
    return s->format().to_color(px);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) noexcept {
    return vxp::trace::enter("SetPixel", COLORREF(CLR_INVALID),
        [&] { return SetPixel_body(dc, x, y, color); }, dc, x, y, color);
}

// Paints as SetPixel does but reports only success, which saves converting the stored pixel back
// to a colour.
static BOOL SetPixelV_body(HDC dc, int x, int y, COLORREF color) {
    DeviceContext *d = dc_of(dc);
    if (d && !d->xf.identity) {
        const POINT p = d->xf.to_device(POINT{x, y});
        x = p.x, y = p.y;
    }
    Surface *s = d ? d->surface() : nullptr;
    if (!s || !s->contains(x, y) || !inside_clip(*d, x, y)) return FALSE;
    uint32_t &px = s->row(y)[x];
    // The mask keeps the mixed value inside the format's bits, since an inverting mode can set
    // bits above them.
    px = raster::mix(d->rop2, s->format().from_color(color), px) & s->format().mask;
    return TRUE;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) noexcept {
    return vxp::trace::enter("SetPixelV", BOOL(FALSE),
        [&] { return SetPixelV_body(dc, x, y, color); }, dc, x, y, color);
}

static COLORREF GetPixel_body(HDC dc, int x, int y) {
    DeviceContext *d = dc_of(dc);
    Surface *s = d ? d->surface() : nullptr;
    if (!s || !s->contains(x, y) || !inside_clip(*d, x, y)) return CLR_INVALID;
    return s->format().to_color(s->row(y)[x]);
}

COLORREF GetPixel(HDC dc, int x, int y) noexcept {
    return vxp::trace::enter("GetPixel", COLORREF(CLR_INVALID),
        [&] { return GetPixel_body(dc, x, y); }, dc, x, y);
}
