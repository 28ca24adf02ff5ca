#include "codecs/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// Whether the open file `fd` is on /proc or /sys. A file system stored on a
// block device never is: only those without one (major number 0) are asked
// their type, so a file on disk costs no fstatfs.
bool on_kernel_view(int fd, const struct stat &st) {
    if (major(st.st_dev) != 0) return false;
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0) return true;
    return long(fs.f_type) == kProcMagic || long(fs.f_type) == kSysfsMagic;
}

// Whether `fd` is a plain file, with its status in `st`.
bool plain_open_file(int fd, struct stat &st) {
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !on_kernel_view(fd, st);
}

int open_no_wait(const char *path, int flags, unsigned mode) {
    int fd;
    do {
        fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

bool is_plain_file(int fd) {
    struct stat st {};
    return plain_open_file(fd, st);
}

int open_plain_file(const char *path, int flags, unsigned mode) {
    if (!path || !*path) return -1;
    struct stat st {};
    // What exists must be a plain file before it is opened for writing at
    // all: opening a device can have effects of its own.
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) return -1;
    const int fd = open_no_wait(path, flags, mode);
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

// One open and one fstat: opened without waiting and without taking a
// terminal, a FIFO, a device or a folder is refused by its status before
// anything is read. O_NONBLOCK stays on, as it changes nothing for reads
// from a regular file.
bool InputFile::open(const char *path) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    size_ = 0;
    if (!path || !*path) return false;
    fd_ = open_no_wait(path, O_RDONLY, 0);
    if (fd_ < 0) return false;
    struct stat st {};
    if (!plain_open_file(fd_, st)) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    size_ = uint64_t(st.st_size);
    return true;
}

bool InputFile::read_into(uint64_t offset, uint64_t count, uint8_t *out) {
    if (fd_ < 0 || offset > size_ || count > size_ - offset) return false;
    uint64_t done = 0;
    while (done < count) {
        const size_t piece = size_t(std::min<uint64_t>(count - done, uint64_t(1) << 30));
        ssize_t n = pread(fd_, out + done, piece, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // a failure, or the file was cut since it was measured
        done += uint64_t(n);
    }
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
    if (!read_into(offset, count, out.data() + had)) {
        out.resize(had);
        return false;
    }
    return true;
}

bool InputFile::read_up_to(uint64_t offset, uint64_t limit, std::vector<uint8_t> &out) {
    if (offset > size_) return false;
    const uint64_t end = std::min(size_, limit);
    return read(offset, end > offset ? end - offset : 0, out);
}

}  // namespace vxp::codecs
