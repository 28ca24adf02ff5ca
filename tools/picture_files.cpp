/*
 * Tells whether a call wrote a picture file, and makes PNG copies of BMP files. A WriteWatch must
 * be constructed before the call and asked afterwards: it stamps an existing file with a marker
 * time, and written() looks whether the marker is still there. The PNG writer reads the whole BMP
 * into memory, checks its header and size, then converts row by row, returning an empty string on
 * success and a message otherwise.
 */
#include "picture_files.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace vartelix_run {
namespace {

constexpr long kMarkNsec = 1;  // 1970-01-01 00:00:00.000000001, which no write gives

// Reads little-endian whatever the host's byte order; the caller must have checked that at + 3 is
// inside the buffer.
uint32_t u32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

uint16_t u16(const std::vector<uint8_t> &b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

}  // namespace

WriteWatch::WriteWatch(const std::string &path) : path_(path) {
    struct stat st;
    if (stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    existed_ = true;
    old_sec_ = st.st_mtim.tv_sec;
    old_nsec_ = st.st_mtim.tv_nsec;
    old_asec_ = st.st_atim.tv_sec;
    old_ansec_ = st.st_atim.tv_nsec;
    // Only the modification time is replaced; the access time is passed back as read. If the mark
    // cannot be set, the file is treated as new, so written() then only asks whether a regular
    // file is there.
    const timespec times[2] = {st.st_atim, {0, kMarkNsec}};
    if (utimensat(AT_FDCWD, path_.c_str(), times, 0) != 0) existed_ = false;
}

bool WriteWatch::written() {
    struct stat st;
    if (stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!existed_) return true;
    if (st.st_mtim.tv_sec != 0 || st.st_mtim.tv_nsec != kMarkNsec) return true;
    // The mark is still there, so the times saved by the constructor are put back. This makes a
    // second written() call see a changed time and return true: ask once.
    const timespec times[2] = {{time_t(old_asec_), long(old_ansec_)},
                               {time_t(old_sec_), long(old_nsec_)}};
    utimensat(AT_FDCWD, path_.c_str(), times, 0);
    return false;
}

std::string WriteWatch::reason() const {
    struct stat st;
    if (stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "it is a folder";
    size_t slash = path_.rfind('/');
    // A bare name gives ".", "/a.bmp" gives "/" rather than an empty string, and "d/a.bmp" gives
    // "d".
    std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash ? slash : 1);
    if (stat(folder.c_str(), &st) != 0) return "its folder " + folder + " does not exist";
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    return "";
}

// The dot must come after the last slash: "a.BMP" becomes "a.png", but "x.bmp/a" becomes
// "x.bmp/a.png".
std::string png_name(const std::string &bmp_path) {
    size_t slash = bmp_path.rfind('/');
    size_t dot = bmp_path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
        strcasecmp(bmp_path.c_str() + dot, ".bmp") == 0)
        return bmp_path.substr(0, dot) + ".png";
    return bmp_path + ".png";
}

std::string write_png_copy(const std::string &bmp_path, const std::string &png_path) {
    std::ifstream in(bmp_path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return "not a BMP file";
    const uint32_t offset = u32(b, 10);
    const int32_t width = int32_t(u32(b, 18)), signed_height = int32_t(u32(b, 22));
    const uint16_t bits = u16(b, 28);
    const uint32_t compression = u32(b, 30);
    if ((bits != 24 && bits != 32) || (compression != 0 && compression != 3) || width <= 0 ||
        signed_height == 0 || signed_height == INT32_MIN)
        return "a BMP file of a kind this host does not convert";
    const bool top_down = signed_height < 0;
    const uint64_t height = uint64_t(top_down ? -int64_t(signed_height) : signed_height);
    // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
    const uint64_t step = bits / 8, stride = (uint64_t(width) * step + 3) & ~uint64_t(3);
    // The offset is compared first so the subtraction cannot wrap, and dividing avoids a product
    // of stride and height.
    if (offset > b.size() || (b.size() - offset) / stride < height) return "the BMP file is cut short";

    FILE *out = std::fopen(png_path.c_str(), "wb");
    if (!out) return std::string("cannot create it: ") + std::strerror(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(size_t(width) * 3);
    std::string error;
    if (!info) {
        // A libpng error jumps back to the setjmp below, which then returns nonzero.
        error = "out of memory";
    } else if (setjmp(png_jmpbuf(png))) {
        error = "libpng could not write it";
    } else {
        png_init_io(png, out);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (uint64_t y = 0; y < height; ++y) {
            // A positive height means the bottom row is stored first, so y = 0 reads row height -
            // 1.
            const uint8_t *src = &b[offset + stride * (top_down ? y : height - 1 - y)];
            for (int32_t x = 0; x < width; ++x) {
                // BMP stores blue, green, red; a fourth byte is dropped.
                row[size_t(x) * 3] = src[x * step + 2];
                row[size_t(x) * 3 + 1] = src[x * step + 1];
                row[size_t(x) * 3 + 2] = src[x * step];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Buffered data may fail to reach the disk only at close; an earlier error is kept.
    if (std::fclose(out) != 0 && error.empty()) error = std::string("cannot write it: ") + std::strerror(errno);
    if (!error.empty()) std::remove(png_path.c_str());
    return error;
}

}  // namespace vartelix_run
