// Icon files drawn onto the canvas at a chosen size or at the system's icon
// size, with their masks: what the mask leaves transparent keeps the canvas.
#include "canvas/canvas.h"
#include "canvas/export_boundary.h"
#include "pictures/file_gate.h"
#include "vartelix.h"

using vartelix::g_canvas;

extern "C" VX_API void VX_CALL ImageDrawIcon(const char *file_name, int32_t x, int32_t y,
                                             int32_t width, int32_t height) {
    vartelix::guarded([&] {
        if (!g_canvas.active || !vartelix::pictures::readable_picture_file(file_name, vartelix::pictures::PictureKind::Icon)) return;
        // Only exactly 0 stands for the system size; other sizes go on as given.
        if (width == 0) width = GetSystemMetrics(SM_CXICON);
        if (height == 0) height = GetSystemMetrics(SM_CYICON);
        HICON icon = HICON(LoadImageA(0, file_name, IMAGE_ICON, width, height, LR_LOADFROMFILE));
        if (!icon) return;
        vartelix::AtExit destroy([&] { DestroyIcon(icon); });
        DrawIconEx(g_canvas.dc, x, y, icon, width, height, 0, 0, DI_NORMAL);
    });
}
