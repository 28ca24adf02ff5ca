// Bitmap files drawn onto the canvas at their own size, and bitmap files as
// the canvas's pattern brush.
//
// Each call loads its file, uses the bitmap and deletes it before it
// returns, however it returns; a pattern brush holds its own copy of the
// pattern, so it outlives the bitmap it was made from.
#include "canvas/canvas.h"
#include "canvas/export_boundary.h"
#include "pictures/file_gate.h"
#include "vartelix.h"

using vartelix::AtExit;
using vartelix::g_canvas;

namespace {

constexpr UINT kLoadFlags = LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_CREATEDIBSECTION;  // 0x2050

HBITMAP load_bitmap(const char *file_name) {
    if (!vartelix::pictures::readable_picture_file(file_name, vartelix::pictures::PictureKind::Bitmap)) return 0;
    return HBITMAP(LoadImageA(0, file_name, IMAGE_BITMAP, 0, 0, kLoadFlags));
}

}  // namespace

extern "C" VX_API void VX_CALL ImageDrawBitmap(const char *file_name, int32_t x, int32_t y) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        HBITMAP bitmap = load_bitmap(file_name);
        if (!bitmap) return;
        AtExit delete_bitmap([&] { DeleteObject(bitmap); });
        BITMAP info;
        if (GetObjectW(bitmap, sizeof info, &info) == 0) return;
        HDC memory = CreateCompatibleDC(g_canvas.dc);
        AtExit delete_dc([&] { DeleteDC(memory); });
        HGDIOBJ previous = SelectObject(memory, bitmap);
        AtExit reselect([&] { SelectObject(memory, previous); });
        BitBlt(g_canvas.dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    });
}

extern "C" VX_API void VX_CALL ImageBitmapFill(const char *file_name) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        HBITMAP bitmap = load_bitmap(file_name);
        if (!bitmap) return;
        AtExit delete_bitmap([&] { DeleteObject(bitmap); });
        HBRUSH brush = CreatePatternBrush(bitmap);
        // A brush that could not be made selects nothing and replaces
        // nothing: the current one stays.
        HGDIOBJ replaced = SelectObject(g_canvas.dc, brush);
        DeleteObject(replaced);
    });
}
