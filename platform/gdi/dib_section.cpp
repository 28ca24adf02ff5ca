/*
 * Moves a decoded picture's pixels into a 32-bit surface and registers that surface in the object
 * table as a bitmap.
 */
#include "gdi/dib_section.h"

#include "gdi/objects.h"

namespace vxp::gdi {

HBITMAP make_dib_section(codecs::Image &&image) {
    if (image.alpha)  // other pictures have nothing in the fourth byte
        for (uint32_t &v : image.pixels) v &= 0xFFFFFFu;
    // A picture that gives no depth reports 32; the surface is 32-bit either way.
    const int bits = image.bits ? image.bits : 32;
    auto surface = raster::Surface::adopt(image.width, image.height, raster::format_for_bits(32),
                                          image.pixels.release());
    if (!surface) return 0;
    auto bitmap = std::make_unique<Bitmap>(std::move(surface));
    bitmap->dib_bits = bits;
    return add(std::move(bitmap));
}

}  // namespace vxp::gdi
