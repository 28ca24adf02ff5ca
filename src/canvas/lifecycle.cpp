// BeginImage and EndImage: making, refilling and releasing the canvas.
#include "canvas/canvas.h"
#include "canvas/export_boundary.h"
#include "canvas/tool_selection.h"
#include "vartelix.h"

namespace vartelix {

Canvas g_canvas{};

namespace {

void make_canvas(int32_t width, int32_t height) {
    Canvas &c = g_canvas;
    c.width = width;
    c.height = height;
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    AtExit delete_display([&] { DeleteDC(display); });
    HBITMAP bitmap = 0;
    c.dc = CreateCompatibleDC(display);
    UndoOnFailure undo([&] {
        DeleteObject(bitmap);
        DeleteDC(c.dc);
        c.dc = 0;
    });
    SetMapMode(c.dc, MM_TEXT);
    // Compatible with the display, not with the new memory DC's monochrome bitmap.
    bitmap = c.bitmap = CreateCompatibleBitmap(display, width, height);
    c.previous_bitmap = static_cast<HBITMAP>(SelectObject(c.dc, c.bitmap));
    if (c.previous_bitmap != 0) {
        c.active = 1;
    } else {
        DeleteObject(c.bitmap);
        DeleteDC(c.dc);
        c.dc = 0;
    }
}

// The fill ImageFillRect(0, 0, width, height, colour) makes.
void fill_background(int32_t width, int32_t height, COLORREF color) {
    ToolSelection tools(g_canvas.dc);
    tools.select_stock(NULL_PEN);
    tools.select_own(CreateSolidBrush(color));
    Rectangle(g_canvas.dc, 0, 0, plus_one(width), plus_one(height));
}

// The current pen and brush are the canvas's own once a setter made them;
// nothing can reach them after the canvas is gone, so they go with it.
void release_current_tools(HDC dc) {
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

}  // namespace
}  // namespace vartelix

using vartelix::g_canvas;

extern "C" VX_API int32_t VX_CALL BeginImage(int32_t width, int32_t height, vx_color background) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        if (width == 0 || height == 0) return 0;
        if (!g_canvas.active) vartelix::make_canvas(width, height);
        if (!g_canvas.active) return 0;
        // A fill that fails leaves the canvas as it is, like a brush that
        // could not be made.
        vartelix::guarded([&] { vartelix::fill_background(width, height, background); });
        return vartelix::handle_value(g_canvas.dc);
    });
}

extern "C" VX_API void VX_CALL EndImage(const char *file_name) {
    vartelix::guarded([&] {
        vartelix::Canvas &c = g_canvas;
        if (!c.active) return;
        // Whether the file was written or not, the canvas is released.
        vartelix::guarded([&] { vartelix::save_canvas_bitmap(file_name); });
        SelectObject(c.dc, c.previous_bitmap);
        DeleteObject(c.bitmap);
        vartelix::release_current_tools(c.dc);
        DeleteDC(c.dc);
        c.active = 0;
        if (c.saved_points) {
            LocalFree(c.saved_points);
            c.saved_points = nullptr;
        }
        if (c.saved_types) {
            LocalFree(c.saved_types);
            c.saved_types = nullptr;
        }
        if (c.image_list) {
            ImageList_Destroy(c.image_list);
            c.image_list = 0;
        }
    });
}
