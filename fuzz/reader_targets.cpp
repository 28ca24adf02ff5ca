#include "reader_targets.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "codecs/bmp_reader.h"
#include "codecs/ico_reader.h"
#include "gdi/dib_section.h"
#include "user/icons.h"
#include "vxp/platform.h"
#if VXP_TEST_CONTROLS
#include "vxp/testing.h"
#endif

namespace vartelix_fuzz {

namespace {

// A leak of a platform object is as much a finding as a crash, in builds
// with the platform's test controls that count them.
struct LiveObjects {
#if VXP_TEST_CONTROLS
    int before = vxp::testing::live_gdi_objects();
    ~LiveObjects() {
        if (vxp::testing::live_gdi_objects() != before) std::abort();
    }
#endif
};

}  // namespace

void run_bmp(const uint8_t *data, size_t size) {
    LiveObjects live;
    vxp::codecs::Image image;
    if (!vxp::codecs::read_bmp(data, size, image)) return;
    const int width = image.width, height = image.height;
    HBITMAP bitmap = vxp::gdi::make_dib_section(std::move(image));
    if (!bitmap) return;
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC from = CreateCompatibleDC(display), to = CreateCompatibleDC(display);
    HBITMAP canvas = CreateCompatibleBitmap(display, 24, 24);
    HGDIOBJ old_from = SelectObject(from, bitmap), old_to = SelectObject(to, canvas);
    BitBlt(to, -3, -5, width, height, from, 0, 0, SRCCOPY);
    // A pattern brush holds a copy of its picture: tried on pictures of up to
    // 2^22 pixels, so that the largest pictures (2^28 pixels, 1 GiB in memory
    // once read) stay within what one fuzzing input may take.
    if (int64_t(width) * height <= (int64_t(1) << 22)) {
        HBRUSH brush = CreatePatternBrush(bitmap);
        HGDIOBJ old_brush = SelectObject(to, brush);
        Rectangle(to, 1, 1, 23, 23);
        SelectObject(to, old_brush);
        DeleteObject(brush);
    }
    SelectObject(from, old_from);
    SelectObject(to, old_to);
    DeleteObject(canvas);
    DeleteDC(from);
    DeleteDC(to);
    DeleteDC(display);
    DeleteObject(bitmap);
}

void run_ico(const uint8_t *data, size_t size) {
    LiveObjects live;
    vxp::codecs::IconDirectory dir;
    if (!vxp::codecs::read_icon_directory(data, size, dir)) return;
    for (const auto &e : dir.entries) {
        vxp::codecs::IconPicture p;
        vxp::codecs::read_icon_entry(data, size, e, p);
    }
    const std::vector<uint8_t> file(data, data + size);
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP canvas = CreateCompatibleBitmap(display, 40, 40);
    HGDIOBJ old = SelectObject(dc, canvas);
    for (int side : {0, 13, 48}) {
        HICON icon = vxp::user::load_icon(file, side, side ? side + 3 : 0, 0);
        if (!icon) continue;
        DrawIconEx(dc, -2, 1, icon, 0, 0, 0, 0, DI_NORMAL);
        DestroyIcon(icon);
    }
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    DeleteDC(display);
}

}  // namespace vartelix_fuzz
