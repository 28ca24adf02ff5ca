/*
 * Makes, takes over and copies the pixel blocks of surfaces. Blocks are C heap memory, so they go
 * back through std::free; delete[] would not match calloc.
 */
#include "raster/surface.h"

#include <cstdlib>
#include <cstring>

namespace vxp::raster {

void FreeDeleter::operator()(uint32_t *p) const { std::free(p); }

std::unique_ptr<Surface> Surface::make(int width, int height, const PixelFormat *format) {
    if (!format || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    // 32767 x 8192 is 268427264 pixels and passes; 32767 x 8193 is 268460031, more than 2^28, and
    // is refused.
    if (int64_t(width) * height > kMaxPixels) return nullptr;
    // calloc: large blocks come as fresh zero pages, so a new bitmap costs no fill.
    std::unique_ptr<uint32_t[], FreeDeleter> pixels(
        static_cast<uint32_t *>(std::calloc(size_t(width) * size_t(height), sizeof(uint32_t))));
    if (!pixels) return nullptr;
    std::unique_ptr<Surface> s(new Surface(width, height, format, pixels.get()));
    // Let go only after the constructor has run: if new throws, the local pointer still frees the
    // block.
    pixels.release();  // the surface holds them now
    return s;
}

std::unique_ptr<Surface> Surface::adopt(int width, int height, const PixelFormat *format,
                                        uint32_t *block) {
    if (!block || !format || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t(width) * height > kMaxPixels) {
        // The block is used up on refusal too, so the caller must not free it again; free ignores
        // null.
        std::free(block);
        return nullptr;
    }
    return std::unique_ptr<Surface>(new Surface(width, height, format, block));
}

std::unique_ptr<Surface> Surface::clone() const {
    auto copy = make(width_, height_, format_);
    if (copy) std::memcpy(copy->pixels_.get(), pixels_.get(), size_t(width_) * height_ * sizeof(uint32_t));
    return copy;
}

}  // namespace vxp::raster
