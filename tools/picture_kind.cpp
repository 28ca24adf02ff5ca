/*
 * Judges a picture file from its head, without decoding it. picture_kind_of() turns an export's
 * name into a kind, and picture_problem() checks that the path exists, is no folder and opens,
 * then reads up to 4096 bytes and hands them to the test for that kind. The tests read fields only
 * after a length check, and the bitmap and icon tests hold offsets against the whole file's size,
 * as the data may lie past the bytes read.
 */
#include "picture_kind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace vartelix_run {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t u32(const Bytes &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t u16(const Bytes &b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

bool is_bitmap(const Bytes &b, uint64_t total) {
    if (b.size() < 30 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t header = u32(b, 14), offset = u32(b, 10);
    int64_t width, height;
    uint16_t planes, bits;
    // The 12-byte header stores unsigned 16-bit sizes; the longer ones are read as signed 32-bit
    // sizes, where a negative height means rows from the top down.
    if (header == 12) {
        width = u16(b, 18), height = u16(b, 20), planes = u16(b, 22), bits = u16(b, 24);
    } else if (header == 40 || header == 52 || header == 56 || header == 64 || header == 108 ||
               header == 124) {
        width = int32_t(u32(b, 18)), height = int32_t(u32(b, 22));
        planes = u16(b, 26), bits = u16(b, 28);
    } else {
        return false;
    }
    const bool depth = bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 ||
                       bits == 24 || bits == 32;
    return width > 0 && height != 0 && height != INT32_MIN && planes == 1 && depth &&
           offset < total;
}

bool is_icon(const Bytes &b, uint64_t total) {
    if (b.size() < 22 || u16(b, 0) != 0 || (u16(b, 2) != 1 && u16(b, 2) != 2)) return false;
    const uint32_t count = u16(b, 4);
    if (count == 0 || 6 + 16 * uint64_t(count) > total) return false;
    // Checks the entries that lie whole in the head, at most the first 255 for 4096 bytes; the
    // directory's full length was held against the file above.
    for (size_t i = 0; i < count && 22 + 16 * i <= b.size(); ++i) {
        const uint64_t size = u32(b, 14 + 16 * i), offset = u32(b, 18 + 16 * i);
        // At most 40 bytes of an image have to be there: 1000 bytes stated at offset 22 pass from
        // a file size of 62. The 64-bit sum cannot wrap.
        if (size == 0 || offset + (size < 40 ? size : 40) > total) return false;
    }
    return true;
}

bool is_enhanced(const Bytes &b) {
    return b.size() >= 88 && u32(b, 0) == 1 && u32(b, 4) >= 88 && u32(b, 40) == 0x464D4520;
}

bool is_windows(const Bytes &b) {
    size_t start = 0;
    if (b.size() >= 4 && u32(b, 0) == 0x9AC6CDD7) start = 22;  // the placeable header
    if (b.size() < start + 18) return false;
    // The header field counts 16-bit words, so 9 is the 18 bytes required above; behind a
    // placeable header the file needs 40.
    const uint16_t type = u16(b, start), header = u16(b, start + 2), version = u16(b, start + 4);
    return (type == 1 || type == 2) && header == 9 && (version == 0x100 || version == 0x300);
}

}  // namespace

std::string picture_problem(const std::string &path, PictureKind kind) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    std::ifstream in(path, std::ios::binary);
    // A failed stream need not set errno, and EACCES then gives the message.
    if (!in) return std::strerror(errno ? errno : EACCES);
    Bytes head(4096);
    in.read(reinterpret_cast<char *>(head.data()), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    const uint64_t total = uint64_t(st.st_size);
    switch (kind) {
    case PictureKind::Bitmap: return is_bitmap(head, total) ? "" : "not a BMP file";
    case PictureKind::Icon: return is_icon(head, total) ? "" : "not an icon or cursor file";
    case PictureKind::Enhanced: return is_enhanced(head) ? "" : "not an EMF file";
    case PictureKind::Windows: return is_windows(head) ? "" : "not a WMF file";
    }
    return "";
}

bool picture_kind_of(const std::string &name, PictureKind &kind) {
    if (name == "ImageDrawBitmap" || name == "ImageBitmapFill" || name == "ImageLoadImageList")
        kind = PictureKind::Bitmap;
    else if (name == "ImageDrawIcon")
        kind = PictureKind::Icon;
    else if (name == "ImageDrawEMF")
        kind = PictureKind::Enhanced;
    else if (name == "ImageDrawWMF")
        kind = PictureKind::Windows;
    else
        return false;
    return true;
}

}  // namespace vartelix_run
