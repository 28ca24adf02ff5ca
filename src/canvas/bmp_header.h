// The two headers that open a BMP file, in the file's little-endian byte
// layout: the 14-byte file header and the 40-byte info header. They are
// packed field by field, so the bytes are the same whatever the machine's
// byte order and structure padding.
#pragma once

#include <cstddef>

#include "vxp/platform.h"

namespace vartelix {

constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpInfoHeaderSize = 40;
constexpr WORD kBmpSignature = 0x4D42;  // "BM"

void pack_bmp_file_header(const BITMAPFILEHEADER &h, BYTE *out);
void pack_bmp_info_header(const BITMAPINFOHEADER &h, BYTE *out);

}  // namespace vartelix
