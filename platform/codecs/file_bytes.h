// The bytes of a picture file, read header first: a file whose header is not
// of its format costs the header's read, and the rest is read only as far as
// the header says the picture reaches, and never past the file's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vxp::codecs {

// Bytes read from a file into memory that is kept from one read to the
// next: a picture drawn again and again touches the same pages, and none is
// zeroed before the file overwrites it.
class FileBuffer {
public:
    const uint8_t *data() const { return p_.get(); }
    size_t size() const { return size_; }
    // Room for `count` bytes: a shrink keeps the first `count`, a growth
    // beyond what is held loses them all. False when memory runs out.
    bool resize(size_t count);
    // Gives its memory back when it holds more than `keep` bytes.
    void trim(size_t keep);
    uint8_t *data() { return p_.get(); }

private:
    struct Free {
        void operator()(uint8_t *p) const;
    };
    std::unique_ptr<uint8_t[], Free> p_;
    size_t size_ = 0, capacity_ = 0;
};

// A BMP file ("BM" first) up to the end of its pixel data, or false.
bool read_bmp_bytes(const char *path, std::vector<uint8_t> &out);
// The same into `out`, whose memory is kept for the next file.
bool read_bmp_into(const char *path, FileBuffer &out);
// An icon or cursor file up to the end of its last entry, or false.
bool read_icon_bytes(const char *path, std::vector<uint8_t> &out);

// How far a BMP file's pixel data can reach by its headers, the colour
// table at its longest and the rows sized from width, height and depth; the
// whole file where the headers do not bound it (run-length data).
uint64_t bmp_extent(const uint8_t *head, size_t head_size, uint64_t file_size);
// How far an icon file's entries reach by its directory.
uint64_t icon_extent(const uint8_t *head, size_t head_size, uint64_t file_size);

}  // namespace vxp::codecs
