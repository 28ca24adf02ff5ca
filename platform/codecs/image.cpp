/*
 * Gives a picture its pixel memory once its size has passed the limits, and puts refusal reasons
 * into words.
 */
#include "codecs/image.h"

#include "codecs/read_status.h"

#include <cstdlib>

namespace vxp::codecs {

bool PixelBlock::allocate(size_t count, bool zeroed) {
    // Freed before the new request, so the old and new blocks are not held together.
    clear();
    // malloc(0) may return null, which would read as out of memory, so an empty block still asks
    // for one word.
    const size_t n = count ? count : 1;
    auto *p = static_cast<uint32_t *>(zeroed ? std::calloc(n, sizeof(uint32_t))
                                             : std::malloc(n * sizeof(uint32_t)));
    if (!p) return false;
    p_.reset(p);
    size_ = count;
    return true;
}

bool allocate(Image &image, int64_t width, int64_t height, bool zeroed) {
    // Must precede the casts below: a negative side would wrap to a huge size_t.
    if (!size_allowed(width, height)) return false;
    if (!image.pixels.allocate(size_t(width) * size_t(height), zeroed)) return false;
    image.width = int(width);
    image.height = int(height);
    return true;
}

const char *refusal_name(Refusal why) {
    switch (why) {
        case Refusal::None: return "read";
        case Refusal::NotThisFormat: return "not this format";
        case Refusal::Truncated: return "truncated";
        case Refusal::BadHeader: return "bad header";
        case Refusal::BadData: return "bad data";
        case Refusal::TooLarge: return "too large";
        case Refusal::OutOfMemory: return "out of memory";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace vxp::codecs
