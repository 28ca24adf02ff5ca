// The one canvas of the process and what the library keeps beside it.
//
// Every field is zero when the library is loaded. While `active` is 1, `dc`
// is a memory device context with `bitmap` selected into it; after EndImage
// the handles keep their released values until the next BeginImage.
#pragma once

#include <cstdint>
#include <type_traits>

#include "vxp/platform.h"

namespace vartelix {

struct Canvas {
    int32_t active;
    HDC dc;
    HBITMAP bitmap;
    HBITMAP previous_bitmap;
    int32_t width;
    int32_t height;
    POINT *saved_points;  // local memory block
    BYTE *saved_types;    // local memory block
    int32_t saved_count;
    HIMAGELIST image_list;
};

extern Canvas g_canvas;

// A handle as the 32-bit integer the host receives. Handles are integers on
// some platforms and pointers on others; either way their value fits in 32
// bits, on 64-bit Windows too.
template <class Handle>
int32_t handle_value(Handle handle) {
    if constexpr (std::is_pointer_v<Handle>)
        return int32_t(uint32_t(reinterpret_cast<uintptr_t>(handle)));
    else
        return int32_t(handle);
}

// Writes the canvas to a BMP file, or gives up silently.
void save_canvas_bitmap(const char *file_name);

// right + 1 and bottom + 1 of a box handed to Rectangle, RoundRect or
// Ellipse, as the 32-bit arithmetic of the platform's callers gives them:
// INT32_MAX wraps to INT32_MIN instead of being undefined.
inline int32_t plus_one(int32_t v) { return int32_t(uint32_t(v) + 1u); }

}  // namespace vartelix
