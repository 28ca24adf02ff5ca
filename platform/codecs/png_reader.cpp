// libpng reports errors by longjmp: nothing with a destructor may be live in
// the frame that calls setjmp between the jump and its landing, so the
// decoded rows go into a block owned by the caller's Image, sized before the
// first row is read.
#include "codecs/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace vxp::codecs {

namespace {

struct Source {
    const uint8_t *data;
    size_t size;
    size_t pos;
};

void read_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto *s = static_cast<Source *>(png_get_io_ptr(png));
    if (count > s->size - s->pos) png_error(png, "read past the end");
    std::memcpy(out, s->data + s->pos, count);
    s->pos += count;
}

void quiet_warning(png_structp, png_const_charp) {}
void error_jump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The decode proper, in a frame that holds only plain values.
Refusal decode(png_structp png, png_infop info, Source *src, Image *out,
               std::vector<png_bytep> *rows) {
    if (setjmp(png_jmpbuf(png))) return Refusal::BadData;
    png_set_read_fn(png, src, read_bytes);
    png_set_user_limits(png, uint32_t(raster::kMaxSide), uint32_t(raster::kMaxSide));
    // Ancillary chunks (text, profiles) are not needed; skip their memory.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    if (!size_allowed(w, h)) return Refusal::TooLarge;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);  // B, G, R, A in memory: 0xAARRGGBB read as a word
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) return Refusal::BadHeader;
    if (!allocate(*out, w, h)) return Refusal::OutOfMemory;
    rows->resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        (*rows)[y] = reinterpret_cast<png_bytep>(out->row(int(y)));
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return Refusal::None;
}

}  // namespace

bool is_png(const uint8_t *data, size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

ReadStatus read_png(const uint8_t *data, size_t size, Image &out) {
    if (!is_png(data, size)) return Refusal::NotThisFormat;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, error_jump,
                                             quiet_warning);
    if (!png) return Refusal::OutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Refusal::OutOfMemory;
    }
    Source src{data, size, 0};
    std::vector<png_bytep> rows;
    const Refusal why = decode(png, info, &src, &out, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (why != Refusal::None) {
        out = Image{};
        return why;
    }
    // Pixels are 0xAARRGGBB words on a little-endian machine.
    out.bits = 32;
    out.alpha = true;
    return {};
}

}  // namespace vxp::codecs
