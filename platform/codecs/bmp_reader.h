// Reading device-independent bitmaps: BMP files and the DIB entries of icon
// files.
//
// Every header a user meets is read: the OS/2 1.x core header (12 bytes),
// OS/2 2.x headers (16 to 64 bytes), the info header (40) and its 52- and
// 56-byte extensions with the masks inside, and the V4 (108) and V5 (124)
// headers. Depths 1, 4, 8, 16, 24 and 32; RLE4 and RLE8 with deltas; bit
// fields of any layout; top-down rows; colour tables shorter than the depth
// or missing. Size fields that lie are not trusted: the pixel data is sized
// from the width, height and depth, and what the file holds decides the rest.
//
// The steps are the same for every file: probe the header, check every size
// product against the limits of image.h, then decode. Nothing is allocated
// before the sizes are known to be allowed, and nothing is read past the end
// of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/byte_reader.h"
#include "codecs/image.h"
#include "codecs/read_status.h"

namespace vxp::codecs {

struct DibInfo {
    uint32_t header_size = 0;
    int64_t width = 0, height = 0;  // height as stored: negative for top-down
    int bits = 0;
    int planes = 0;
    uint32_t compression = 0;
    bool os2 = false;  // an OS/2 header, whose compression values differ
};

// An icon entry's DIB: the colour rows of the top half, then the AND mask
// (1 = transparent) of the bottom half.
struct IconDib {
    Image color;
    std::vector<uint8_t> mask;  // width x height, rows top to bottom
    DibInfo info;
};

// A BMP file ("BM", the file header, a DIB). `info` is filled as far as the
// header could be read, so a caller can apply its own policy on headers.
// Bytes the file lacks read as zeros, and pixels of a compression that does
// not fit the depth or orientation are zero bits, as the platform's loader
// gives them. `fourth_byte_alpha`: a 32-bit file's stored fourth byte is
// kept as alpha (`alpha` then says so) where its colours are in their usual
// places, without bit fields or with the usual ones, as image lists use it.
ReadStatus read_bmp(const uint8_t *data, size_t size, Image &out, DibInfo *info = nullptr,
              bool fourth_byte_alpha = false);

// A DIB that starts at the reader's position, its pixels at `bits_offset`
// from the start of the reader's block (or straight after the colour table
// when negative).
ReadStatus read_dib(ByteReader &file, int64_t bits_offset, Image &out, DibInfo *info = nullptr);

// An icon or cursor entry stored as a DIB (the whole reader is the entry).
ReadStatus read_icon_dib(ByteReader entry, IconDib &out);

}  // namespace vxp::codecs
