// The canvas's image list: a strip bitmap cut into equally wide images,
// loaded once and drawn from by index until another list replaces it or the
// canvas is released.
#include "canvas/canvas.h"
#include "canvas/export_boundary.h"
#include "pictures/file_gate.h"
#include "vartelix.h"

using vartelix::g_canvas;

extern "C" VX_API int32_t VX_CALL ImageLoadImageList(const char *file_name, int32_t image_width,
                                                     int32_t use_mask, vx_color mask_color) {
    return vartelix::guarded(0, [&]() -> int32_t {
        if (!g_canvas.active) return 0;
        const COLORREF mask = use_mask != 0 ? mask_color : CLR_NONE;
        if (g_canvas.image_list) ImageList_Destroy(g_canvas.image_list);
        // A failed load leaves no list at all, not the one before it.
        g_canvas.image_list = 0;
        // As a DIB section, so the list keeps the strip's own colours: loaded
        // as a device bitmap, the platform keeps only 16 of them.
        if (vartelix::pictures::readable_picture_file(file_name, vartelix::pictures::PictureKind::Bitmap))
            g_canvas.image_list = ImageList_LoadImageA(0, file_name, image_width, 0, mask, IMAGE_BITMAP,
                                                       LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        return g_canvas.image_list ? -1 : 0;
    });
}

extern "C" VX_API int32_t VX_CALL ImageDrawImageList(int32_t index, int32_t x, int32_t y) {
    return vartelix::guarded(0, [&]() -> int32_t {
        if (!g_canvas.active || !g_canvas.image_list) return 0;
        return ImageList_Draw(g_canvas.image_list, index, g_canvas.dc, x, y, ILD_TRANSPARENT) ? -1 : 0;
    });
}
