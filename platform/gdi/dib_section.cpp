#include "gdi/dib_section.h"

#include "gdi/objects.h"

namespace vxp::gdi {

HBITMAP make_dib_section(const codecs::Image &image) {
    auto surface = raster::Surface::make(image.width, image.height, raster::format_for_bits(32));
    if (!surface) return 0;
    for (int y = 0; y < image.height; ++y) {
        const uint32_t *s = image.row(y);
        uint32_t *d = surface->row(y);
        for (int x = 0; x < image.width; ++x) d[x] = s[x] & 0xFFFFFFu;
    }
    auto bitmap = std::make_unique<Bitmap>(std::move(surface));
    bitmap->dib_bits = image.bits ? image.bits : 32;
    return add(std::move(bitmap));
}

}  // namespace vxp::gdi
