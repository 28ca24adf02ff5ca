// The bytes of a picture file, read header first: a file whose header is not
// of its format costs the header's read, and the rest is read only as far as
// the header says the picture reaches, and never past the file's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vxp::codecs {

// A BMP file ("BM" first) up to the end of its pixel data, or false.
bool read_bmp_bytes(const char *path, std::vector<uint8_t> &out);
// An icon or cursor file up to the end of its last entry, or false.
bool read_icon_bytes(const char *path, std::vector<uint8_t> &out);

// How far a BMP file's pixel data can reach by its headers, the colour
// table at its longest and the rows sized from width, height and depth; the
// whole file where the headers do not bound it (run-length data).
uint64_t bmp_extent(const uint8_t *head, size_t head_size, uint64_t file_size);
// How far an icon file's entries reach by its directory.
uint64_t icon_extent(const uint8_t *head, size_t head_size, uint64_t file_size);

}  // namespace vxp::codecs
