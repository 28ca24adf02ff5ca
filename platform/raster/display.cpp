/*
 * Keeps the display's bit depth, 32 at first, and refuses depths without a pixel format.
 */
#include "raster/display.h"

#include "raster/pixel_format.h"

namespace vxp::display {
namespace {
int g_bits = 32;
}

int bits_per_pixel() { return g_bits; }

bool set_bits_per_pixel(int bits) {
    if (!raster::format_for_bits(bits)) return false;
    g_bits = bits;
    return true;
}

}  // namespace vxp::display
