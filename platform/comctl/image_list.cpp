// Image lists loaded from a strip bitmap.
//
// The strip is kept whole, in its own colours: image i is the columns
// [i * width, (i + 1) * width) of it, and columns left over past the last
// whole image belong to none.
//
// The mask is kept beside it. Drawing transparently ANDs the mask onto the
// device and ORs the image on, as the platform's image lists do, so what
// the image holds under its mask shows. Making the mask clears the masked
// pixels of the image to index 0 of the strip's colour table (black for
// strips without one): a strip whose table starts with a colour other than
// black lets that colour through its transparent parts. A two-colour strip
// loaded without a mask colour has its first colour masked all the same.
//
// A 32-bit strip's fourth byte is alpha. An image with alpha somewhere (a
// fourth byte that is not 0) is drawn blended by it and its mask colour
// plays no part; an image whose alpha is 0 throughout is drawn as the other
// images are.
//
// A width of 0 makes images as wide as the strip is tall.
#include <vector>

#include <algorithm>

#include "codecs/file_bytes.h"
#include "codecs/image.h"
#include "draw/target.h"
#include "gdi/object_table.h"
#include "raster/span_sink.h"
#include "trace/trace.h"
#include "user/bitmap_files.h"
#include "vxp/comctl.h"
#include "vxp/user.h"

namespace vxp::comctl {
namespace {

struct ImageList : gdi::Object {
    static constexpr gdi::Kind kKind = gdi::Kind::ImageList;
    ImageList() : gdi::Object(kKind) {}
    codecs::Image strip;        // colours as 0x00RRGGBB, or 0xAARRGGBB in blended images
    std::vector<uint8_t> mask;  // 1 = transparent; empty without a mask
    std::vector<uint8_t> blended;  // per image: drawn by its alpha
    int width = 0;
    int count = 0;
};

// Whether any pixel of the strip's columns [x0, x1) has alpha.
bool has_alpha(const codecs::Image &s, int x0, int x1) {
    for (int y = 0; y < s.height; ++y) {
        const uint32_t *row = s.row(y);
        for (int x = x0; x < x1; ++x)
            if (row[x] >> 24) return true;
    }
    return false;
}

// One row's run of an image: copied, or ORed where the mask is set.
class ImageSink final : public raster::SpanSink {
public:
    ImageSink(raster::Surface &dst, const ImageList &list, int x_shift, int y_shift, bool masked, bool blended)
        : dst_(dst), list_(list), dx_(x_shift), dy_(y_shift), masked_(masked), blended_(blended) {}
    void span(int y, int x0, int x1) override {
        const raster::PixelFormat &f = dst_.format();
        uint32_t *row = dst_.row(y);
        const int sy = y + dy_;
        const uint32_t *src = list_.strip.row(sy);
        const uint8_t *m = masked_ ? list_.mask.data() + size_t(sy) * size_t(list_.strip.width) : nullptr;
        for (int x = x0; x < x1; ++x) {
            const int sx = x + dx_;
            uint32_t v = src[sx];
            if (blended_) {
                v = blend(v, raster::rgb_native(f.to_color(row[x])));
            } else if (m && m[sx]) {
                v |= raster::rgb_native(f.to_color(row[x]));
            }
            row[x] = f.from_color(raster::native_rgb(v));
        }
    }

private:
    // The colour premultiplied by its alpha (rounded down) and the
    // destination by the rest (rounded), as the reference pictures show.
    static uint32_t blend(uint32_t s, uint32_t d) {
        const uint32_t a = s >> 24;
        uint32_t out = 0;
        for (int k = 0; k < 24; k += 8) {
            const uint32_t sc = (s >> k) & 0xFF, dc = (d >> k) & 0xFF;
            out |= (sc * a / 255 + (dc * (255 - a) + 127) / 255) << k;
        }
        return out;
    }
    raster::Surface &dst_;
    const ImageList &list_;
    int dx_, dy_;
    bool masked_, blended_;
};

}  // namespace
}  // namespace vxp::comctl

using namespace vxp;
using vxp::comctl::ImageList;

static HIMAGELIST ImageList_LoadImageA_body(HINSTANCE instance, LPCSTR name, int width, int grow,
                                COLORREF mask, UINT type, UINT flags) {
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || width < 0) return 0;
    std::vector<uint8_t> file;
    if (!codecs::read_bmp_bytes(name, file)) return 0;
    auto list = std::make_unique<ImageList>();
    if (!user::read_bitmap_file(file, list->strip, true)) return 0;
    codecs::Image &s = list->strip;
    list->width = width ? width : s.height;
    list->count = s.width / list->width;
    // Which images draw by their alpha; the others lose it.
    list->blended.assign(size_t(list->count), 0);
    for (int i = 0; i < list->count && s.alpha && s.bits == 32; ++i)
        list->blended[size_t(i)] = comctl::has_alpha(s, i * list->width, (i + 1) * list->width);
    auto blended_at = [&](size_t pixel) {
        const int image = int(pixel % size_t(s.width)) / list->width;
        return image < list->count && list->blended[size_t(image)];
    };
    for (size_t i = 0; i < s.pixels.size(); ++i)
        if (!blended_at(i)) s.pixels[i] &= 0xFFFFFFu;
    const uint32_t cleared = s.bits <= 8 ? s.first_entry : 0u;
    if (mask == CLR_NONE && s.bits == 1) mask = raster::native_rgb(s.first_entry);
    if (mask != CLR_NONE) {
        const uint32_t key = mask == CLR_DEFAULT ? s.pixels[0] & 0xFFFFFFu : raster::rgb_native(mask & 0xFFFFFFu);
        list->mask.assign(s.pixels.size(), 0);
        for (size_t i = 0; i < s.pixels.size(); ++i)
            if (s.pixels[i] == key && !blended_at(i)) {
                list->mask[i] = 1;
                s.pixels[i] = cleared;
            }
    }
    return gdi::add(std::move(list));
}

HIMAGELIST ImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int width, int grow, COLORREF mask, UINT type, UINT flags) noexcept {
    return vxp::trace::enter("ImageList_LoadImageA", HIMAGELIST(0),
        [&] { return ImageList_LoadImageA_body(instance, name, width, grow, mask, type, flags); },
        instance, width, grow, mask, type, flags);
}

static BOOL ImageList_Draw_body(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    auto *l = gdi::get<ImageList>(list);
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!l || !d) return FALSE;
    if (index < 0 || index >= l->count) return FALSE;
    draw::Target target(*d);
    if (!target.drawable()) return FALSE;
    raster::Surface &s = target.surface();
    const int64_t sx0 = int64_t(index) * l->width;
    comctl::ImageSink sink(s, *l, int(sx0 - x), -y, (style & ILD_TRANSPARENT) && !l->mask.empty(),
                           l->blended[size_t(index)] != 0);
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t(x) + l->width, s.width());
    const int64_t y0 = std::max<int64_t>(y, 0),
                  y1 = std::min<int64_t>(int64_t(y) + l->strip.height, s.height());
    if (x0 >= x1) return TRUE;
    target.paint(sink, [&](auto &out) {
        for (int64_t row = y0; row < y1; ++row) out.span(int(row), int(x0), int(x1));
    });
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) noexcept {
    return vxp::trace::enter("ImageList_Draw", BOOL(FALSE),
        [&] { return ImageList_Draw_body(list, index, dc, x, y, style); }, list, index, dc, x, y, style);
}

static int ImageList_GetImageCount_body(HIMAGELIST list) {
    auto *l = gdi::get<ImageList>(list);
    return l ? l->count : 0;
}

int ImageList_GetImageCount(HIMAGELIST list) noexcept {
    return vxp::trace::enter("ImageList_GetImageCount", int(0),
        [&] { return ImageList_GetImageCount_body(list); }, list);
}

static BOOL ImageList_Destroy_body(HIMAGELIST list) {
    if (!gdi::get<ImageList>(list)) return FALSE;
    gdi::remove(list);
    return TRUE;
}

BOOL ImageList_Destroy(HIMAGELIST list) noexcept {
    return vxp::trace::enter("ImageList_Destroy", BOOL(FALSE),
        [&] { return ImageList_Destroy_body(list); }, list);
}
