#include "codecs/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace vxp::codecs {

namespace {

// The kernel's views of processes and devices: their files claim a size of
// 0 or 4096 whatever they give, and some never end.
constexpr long kProcMagic = 0x9fa0;
constexpr long kSysfsMagic = 0x62656572;

bool plain(const struct stat &st) { return S_ISREG(st.st_mode); }

}  // namespace

bool is_plain_file(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !plain(st)) return false;
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0) return false;
    return long(fs.f_type) != kProcMagic && long(fs.f_type) != kSysfsMagic;
}

int open_plain_file(const char *path, int flags, unsigned mode) {
    if (!path || !*path) return -1;
    struct stat st {};
    // What exists must be a plain file before it is opened at all: opening a
    // device can have effects of its own.
    if (stat(path, &st) == 0 && !plain(st)) return -1;
    int fd;
    do {
        fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    // The name may have been given to something else between the two looks.
    if (!is_plain_file(fd)) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

InputFile::~InputFile() {
    if (fd_ >= 0) close(fd_);
}

bool InputFile::open(const char *path) {
    if (fd_ >= 0) close(fd_);
    fd_ = open_plain_file(path, O_RDONLY);
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0) return false;
    size_ = uint64_t(st.st_size);
    return true;
}

bool InputFile::read(uint64_t offset, uint64_t count, std::vector<uint8_t> &out) {
    if (fd_ < 0 || offset > size_ || count > size_ - offset) return false;
    const size_t had = out.size();
    try {
        out.resize(had + size_t(count));
    } catch (const std::bad_alloc &) {
        return false;
    }
    uint64_t done = 0;
    while (done < count) {
        const size_t piece = size_t(std::min<uint64_t>(count - done, uint64_t(1) << 30));
        ssize_t n = pread(fd_, out.data() + had + done, piece, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {  // a failure, or the file was cut since it was measured
            out.resize(had);
            return false;
        }
        done += uint64_t(n);
    }
    return true;
}

bool InputFile::read_up_to(uint64_t offset, uint64_t limit, std::vector<uint8_t> &out) {
    if (offset > size_) return false;
    const uint64_t end = std::min(size_, limit);
    return read(offset, end > offset ? end - offset : 0, out);
}

}  // namespace vxp::codecs
