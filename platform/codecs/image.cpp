#include "codecs/image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

namespace vxp::codecs {

namespace {
// The largest picture at 32 bits with its headers and colour table, and the
// icon files that hold several such entries, fit well within this.
constexpr uint64_t kMaxFileBytes = uint64_t(1) << 31;
}  // namespace

bool PixelBlock::allocate(size_t count) {
    clear();
    auto *p = static_cast<uint32_t *>(std::calloc(count ? count : 1, sizeof(uint32_t)));
    if (!p) return false;
    p_.reset(p);
    size_ = count;
    return true;
}

bool allocate(Image &image, int64_t width, int64_t height) {
    if (!size_allowed(width, height)) return false;
    if (!image.pixels.allocate(size_t(width) * size_t(height))) return false;
    image.width = int(width);
    image.height = int(height);
    return true;
}

bool read_file(const char *path, std::vector<uint8_t> &out) {
    out.clear();
    if (!path) return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= kMaxFileBytes;
    if (ok) {
        try {
            out.resize(size_t(st.st_size));
        } catch (const std::bad_alloc &) {
            ok = false;
        }
    }
    size_t got = 0;
    while (ok && got < out.size()) {
        ssize_t n = read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank under us: keep what was there
        got += size_t(n);
    }
    close(fd);
    if (!ok) {
        out.clear();
        return false;
    }
    out.resize(got);
    return true;
}

}  // namespace vxp::codecs
