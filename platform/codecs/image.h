// What the file readers produce: a picture in 8-bit channels, whatever the
// file's own format, and the limits every reader holds its sizes to.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "raster/surface.h"

namespace vxp::codecs {

// The pixels of a picture: one zeroed block from calloc, which a surface can
// take over without a copy, so the largest picture is in memory once.
class PixelBlock {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint32_t *data() { return p_.get(); }
    const uint32_t *data() const { return p_.get(); }
    uint32_t &operator[](size_t i) { return p_[i]; }
    uint32_t operator[](size_t i) const { return p_[i]; }
    uint32_t at(size_t i) const {
        if (i >= size_) throw std::out_of_range("pixel index");
        return p_[i];
    }
    uint32_t *begin() { return p_.get(); }
    uint32_t *end() { return p_.get() + size_; }
    const uint32_t *begin() const { return p_.get(); }
    const uint32_t *end() const { return p_.get() + size_; }
    // False (and empty) when memory runs out; `zeroed` false leaves the
    // values for the caller to write, every one.
    bool allocate(size_t count, bool zeroed = true);
    void clear() {
        p_.reset();
        size_ = 0;
    }
    uint32_t *release() {
        size_ = 0;
        return p_.release();
    }

private:
    std::unique_ptr<uint32_t[], raster::FreeDeleter> p_;
    size_t size_ = 0;
};

// Pixels are 0xAARRGGBB, rows top to bottom. `alpha` says whether the
// fourth byte carries the file's transparency; where it does not, it is 0.
struct Image {
    int width = 0, height = 0;
    int bits = 0;  // bits per pixel as the file stores them
    bool alpha = false;
    uint32_t first_entry = 0;  // colour-table entry 0 of a file of 8 bits or fewer
    PixelBlock pixels;

    uint32_t *row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t *row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
};

// The sizes a reader accepts: those of a bitmap the platform can make.
inline bool size_allowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= raster::kMaxSide && height <= raster::kMaxSide &&
           width * height <= raster::kMaxPixels;
}

// Sizes the pixels for width x height, zeroed unless the caller writes every
// one; false (and nothing allocated) when the size is refused or memory runs
// out.
bool allocate(Image &image, int64_t width, int64_t height, bool zeroed = true);

}  // namespace vxp::codecs
