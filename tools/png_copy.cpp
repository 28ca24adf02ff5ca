// The PNG copy of a BMP file, written with zlib alone so that the Linux and
// the Windows hosts write the same files: the signature, IHDR (8-bit RGB),
// one IDAT of the rows each led by filter type 0, and IEND, every chunk with
// its CRC-32.
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "picture_files.h"

namespace vartelix_run {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t u32(const Bytes &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

uint16_t u16(const Bytes &b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

void put_be32(Bytes &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void put_chunk(Bytes &out, const char *kind, const Bytes &body) {
    put_be32(out, uint32_t(body.size()));
    // The CRC covers the kind and the body but not the length, so it starts here; the length
    // counts the body alone.
    const size_t start = out.size();
    out.insert(out.end(), kind, kind + 4);
    out.insert(out.end(), body.begin(), body.end());
    put_be32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

// Nothing is written until the whole PNG stands in memory, so a BMP that is refused leaves an
// existing file at png_path untouched.
std::string write_png_copy(const std::string &bmp_path, const std::string &png_path) {
    std::ifstream in(bmp_path, std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    // Rows are padded to 4 bytes: 3 pixels of 24 bits take 9 bytes and a stride of 12.
    const uint64_t step = bits / 8, stride = (uint64_t(width) * step + 3) & ~uint64_t(3);
    // The offset is tested first so the subtraction cannot wrap, and dividing avoids the product
    // of stride and height. With a stride of 12 and 2 rows, 24 bytes pass and 23 do not.
    if (offset > b.size() || (b.size() - offset) / stride < height) return "the BMP file is cut short";
    const uint64_t row_bytes = 1 + uint64_t(width) * 3;
    // Half of uLong's range leaves room for what compressBound() adds, also where uLong has 32
    // bits, as on Windows.
    if (row_bytes * height > std::numeric_limits<uLong>::max() / 2) return "the picture is too large";

    Bytes raw;
    try {
        raw.resize(size_t(row_bytes * height));
    } catch (const std::bad_alloc &) {
        return "out of memory";
    }
    for (uint64_t y = 0; y < height; ++y) {
        // A bottom-up file stores the top row last: with a height of 2, y = 0 reads stored row 1.
        const uint8_t *src = &b[offset + stride * (top_down ? y : height - 1 - y)];
        uint8_t *row = &raw[size_t(row_bytes * y)];
        row[0] = 0;  // no filter
        for (int32_t x = 0; x < width; ++x) {
            // Blue comes first in the BMP and red in the PNG; the fourth byte of a 32-bit pixel is
            // passed over.
            row[1 + size_t(x) * 3] = src[x * step + 2];
            row[2 + size_t(x) * 3] = src[x * step + 1];
            row[3 + size_t(x) * 3] = src[x * step];
        }
    }
    Bytes packed(compressBound(uLong(raw.size())));
    // Goes in as the room in the buffer and comes back as the bytes used, which the resize below
    // cuts it to.
    uLongf packed_size = uLongf(packed.size());
    if (compress2(packed.data(), &packed_size, raw.data(), uLong(raw.size()), 6) != Z_OK)
        return "zlib could not compress it";
    packed.resize(packed_size);

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put_be32(header, uint32_t(width));
    put_be32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", packed);
    put_chunk(file, "IEND", {});

    FILE *out = std::fopen(png_path.c_str(), "wb");
    if (!out) return std::string("cannot create it: ") + std::strerror(errno);
    std::string error;
    if (std::fwrite(file.data(), 1, file.size(), out) != file.size())
        error = std::string("cannot write it: ") + std::strerror(errno);
    // Buffered bytes may fail only when closing flushes them, so this result counts too; an
    // earlier error is kept, and after either one the partial file is removed.
    if (std::fclose(out) != 0 && error.empty())
        error = std::string("cannot write it: ") + std::strerror(errno);
    if (!error.empty()) std::remove(png_path.c_str());
    return error;
}

}  // namespace vartelix_run
