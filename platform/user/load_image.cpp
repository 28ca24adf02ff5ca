// LoadImageA from files: BMP files become DIB sections, icon and cursor files
// icons (user/icons.cpp).
//
// The BMP reader reads more than the platform accepts. The platform refuses
// OS/2 2.x headers and the 52- and 56-byte info headers even where the reader
// could decode them, and that is kept here, at the loader, so the reader
// stays a reader of the format.
#include <utility>
#include <vector>

#include "codecs/bmp_reader.h"
#include "codecs/file_bytes.h"
#include "gdi/dib_section.h"
#include "user/bitmap_files.h"
#include "trace/trace.h"
#include "user/icons.h"
#include "vxp/user.h"

namespace vxp::user {

bool read_bitmap_file(const uint8_t *file, size_t size, codecs::Image &out, bool fourth_byte_alpha) {
    codecs::DibInfo info;
    if (!codecs::read_bmp(file, size, out, &info, fourth_byte_alpha)) return false;
    const uint32_t h = info.header_size;
    return h == 12 || h == 40 || h == 108 || h == 124;
}

}  // namespace vxp::user

namespace {

// A file's bytes live only while it is decoded; the memory stays for the
// next file, up to a size worth keeping.
constexpr size_t kKeptFileBytes = size_t(16) << 20;

HANDLE load_bitmap(const char *name) {
    thread_local vxp::codecs::FileBuffer file;
    vxp::codecs::Image image;
    const bool read = vxp::codecs::read_bmp_into(name, file) &&
                      vxp::user::read_bitmap_file(file.data(), file.size(), image);
    file.trim(kKeptFileBytes);
    return read ? vxp::gdi::make_dib_section(std::move(image)) : 0;
}

}  // namespace

static HANDLE LoadImageA_body(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
    if (!(flags & LR_LOADFROMFILE) || !name) return 0;
    std::vector<uint8_t> file;
    switch (type) {
        case IMAGE_BITMAP:  // always at its own size: no caller asks for another
            return load_bitmap(name);
        case IMAGE_ICON:
        case IMAGE_CURSOR:
            if (!vxp::codecs::read_icon_bytes(name, file)) return 0;
            return vxp::user::load_icon(file, width, height, flags);
        default: return 0;
    }
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) noexcept {
    return vxp::trace::enter("LoadImageA", HANDLE(0),
        [&] { return LoadImageA_body(instance, name, type, width, height, flags); },
        instance, type, width, height, flags);
}
