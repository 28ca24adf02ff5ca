#include "codecs/file_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codecs/byte_reader.h"
#include "codecs/input_file.h"

namespace vxp::codecs {

namespace {

// The file header, the longest info header and the three masks after a
// 40-byte header.
constexpr uint64_t kBmpHead = 14 + 124 + 12;
constexpr uint64_t kLongestPalette = 256 * 4;
constexpr uint64_t kLargestFile = uint64_t(1) << 31;
// Files up to this size are read in one read.
constexpr uint64_t kReadWhole = 64 << 10;

}  // namespace

uint64_t bmp_extent(const uint8_t *head, size_t head_size, uint64_t file_size) {
    ByteReader r(head, head_size);
    r.skip(10);
    const uint64_t bits_offset = r.u32();
    const uint32_t header_size = r.u32();
    int64_t width, height;
    uint32_t bits, compression = 0;
    if (header_size == 12) {
        width = r.u16();
        height = r.u16();
        r.u16();
        bits = r.u16();
    } else {
        width = r.i32();
        height = r.i32();
        r.u16();
        bits = r.u16();
        compression = header_size >= 20 ? r.u32() : 0;
    }
    // Run-length data has no length of its own but its end code.
    const bool rows = compression == 0 || compression == 3;
    if (!r.ok() || !rows || width <= 0 || bits == 0 || bits > 32) return file_size;
    const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
    const uint64_t h = uint64_t(height < 0 ? -height : height);
    const uint64_t start = std::max(bits_offset, 14 + uint64_t(header_size) + 12 + kLongestPalette);
    if (h > kLargestFile / stride) return file_size;
    return std::min(file_size, start + stride * h);
}

uint64_t icon_extent(const uint8_t *head, size_t head_size, uint64_t file_size) {
    ByteReader r(head, head_size);
    r.skip(4);
    const uint16_t count = r.u16();
    uint64_t end = 6 + 16 * uint64_t(count);
    for (int i = 0; i < count; ++i) {
        r.skip(8);
        const uint64_t size = r.u32(), offset = r.u32();
        if (!r.ok()) return file_size;
        if (offset >= file_size) continue;  // no entry
        // An entry whose size lies runs to the end of the file.
        if (size < 40 || size > file_size - offset) return file_size;
        end = std::max(end, offset + size);
    }
    return std::min(end, file_size);
}

void FileBuffer::Free::operator()(uint8_t *p) const { std::free(p); }

bool FileBuffer::resize(size_t count) {
    if (count > capacity_) {
        p_.reset();
        size_ = capacity_ = 0;
        uint8_t *p = static_cast<uint8_t *>(std::malloc(count));
        if (!p) return false;
        p_.reset(p);
        capacity_ = count;
    }
    size_ = count;
    return true;
}

void FileBuffer::trim(size_t keep) {
    if (capacity_ <= keep) return;
    p_.reset();
    size_ = capacity_ = 0;
}

// A small file is read whole in one read: a second read for the rest costs
// more than the few bytes past the header's end. A larger one has its header
// read on its own, so a file that is no BMP costs no more, and the rest of
// the picture goes straight after it into `out`.
bool read_bmp_into(const char *path, FileBuffer &out) {
    auto fail = [&] {
        out.resize(0);
        return false;
    };
    InputFile file;
    if (!file.open(path) || file.size() >= kLargestFile) return fail();
    const uint64_t first = file.size() <= kReadWhole ? file.size() : std::min(kBmpHead, file.size());
    uint8_t head[kBmpHead];
    uint8_t *into = first > kBmpHead ? (out.resize(size_t(first)) ? out.data() : nullptr) : head;
    if (!into || first < 2 || !file.read_into(0, first, into) || into[0] != 'B' || into[1] != 'M') return fail();
    const uint64_t head_size = std::min(first, kBmpHead);
    const uint64_t end = std::max(head_size, bmp_extent(into, size_t(head_size), file.size()));
    if (into != head) return out.resize(size_t(end));  // no more than it held: the bytes stay
    if (!out.resize(size_t(end))) return false;
    std::memcpy(out.data(), head, size_t(first));
    return file.read_into(first, end - first, out.data() + first) || fail();
}

bool read_bmp_bytes(const char *path, std::vector<uint8_t> &out) {
    out.clear();
    InputFile file;
    if (!file.open(path) || file.size() >= kLargestFile) return false;
    if (!file.read_up_to(0, kBmpHead, out) || out.size() < 2 || out[0] != 'B' || out[1] != 'M') {
        out.clear();
        return false;
    }
    const uint64_t end = bmp_extent(out.data(), out.size(), file.size());
    if (!file.read_up_to(out.size(), end, out)) {
        out.clear();
        return false;
    }
    return true;
}

bool read_icon_bytes(const char *path, std::vector<uint8_t> &out) {
    out.clear();
    InputFile file;
    if (!file.open(path) || file.size() >= kLargestFile || !file.read_up_to(0, 6, out)) return false;
    ByteReader r(out.data(), out.size());
    const uint16_t reserved = r.u16(), type = r.u16(), count = r.u16();
    if (!r.ok() || reserved != 0 || (type != 1 && type != 2) || count == 0 ||
        !file.read_up_to(6, 6 + 16 * uint64_t(count), out)) {
        out.clear();
        return false;
    }
    const uint64_t end = icon_extent(out.data(), out.size(), file.size());
    if (!file.read_up_to(out.size(), end, out)) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace vxp::codecs
