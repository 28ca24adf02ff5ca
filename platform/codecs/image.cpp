#include "codecs/image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace vxp::codecs {

namespace {
// The largest picture at 32 bits with its headers and colour table, and the
// icon files that hold several such entries, fit well within this.
constexpr uint64_t kMaxFileBytes = uint64_t(1) << 31;
}  // namespace

bool PixelBlock::allocate(size_t count, bool zeroed) {
    clear();
    const size_t n = count ? count : 1;
    auto *p = static_cast<uint32_t *>(zeroed ? std::calloc(n, sizeof(uint32_t))
                                             : std::malloc(n * sizeof(uint32_t)));
    if (!p) return false;
    p_.reset(p);
    size_ = count;
    return true;
}

bool allocate(Image &image, int64_t width, int64_t height, bool zeroed) {
    if (!size_allowed(width, height)) return false;
    if (!image.pixels.allocate(size_t(width) * size_t(height), zeroed)) return false;
    image.width = int(width);
    image.height = int(height);
    return true;
}

bool read_file(const char *path, std::vector<uint8_t> &out) {
    out.clear();
    if (!path) return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Small files, the common case, come in one read into a buffer that is
    // not cleared first; a folder fails at its first read.
    uint8_t first[1 << 16];
    bool ok = true;
    ssize_t n;
    do {
        n = read(fd, first, sizeof first);
    } while (n < 0 && errno == EINTR);
    if (n < 0) ok = false;
    try {
        if (ok) out.assign(first, first + n);
        // A short read of a file is its end.
        while (ok && n == ssize_t(sizeof first) && out.size() < kMaxFileBytes) {
            const size_t have = out.size();
            out.resize(have + std::max<size_t>(have, sizeof first));
            n = read(fd, out.data() + have, out.size() - have);
            if (n < 0 && errno == EINTR) {
                n = ssize_t(sizeof first);
                out.resize(have);
            } else if (n < 0) {
                ok = false;
            } else {
                out.resize(have + size_t(n));
                n = n > 0 ? ssize_t(sizeof first) : 0;  // on until a read gives nothing
            }
        }
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    close(fd);
    if (!ok || out.size() >= kMaxFileBytes) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace vxp::codecs
