// The swatch files: 24-bit BMP pictures of 1 x 1, 1 x 2 and 2 x 2 pixels.
//
// Each export starts from its fixed template (headers and padding) and writes
// the colours it is given: red, green and blue of each pixel, pixels in
// reading order (top row first, left to right), each value clamped to 0..255.
// The file is written whole in one call.
#include <algorithm>
#include <array>

#include "canvas/bmp_header.h"
#include "pictures/file_gate.h"
#include "canvas/export_boundary.h"
#include "vartelix.h"
#include "vxp/platform.h"

namespace {

constexpr size_t kHeaders = vartelix::kBmpFileHeaderSize + vartelix::kBmpInfoHeaderSize;

// A file of N bytes: the headers of a 24-bit picture of the given size at
// 2834 pixels per metre, the rows left zero.
template <size_t N>
std::array<BYTE, N> header_template(int width, int height) {
    std::array<BYTE, N> t{};
    BITMAPFILEHEADER file{};
    file.bfType = vartelix::kBmpSignature;
    file.bfSize = DWORD(N);
    file.bfOffBits = DWORD(kHeaders);
    BITMAPINFOHEADER info{};
    info.biSize = DWORD(vartelix::kBmpInfoHeaderSize);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = DWORD(N - kHeaders);
    info.biXPelsPerMeter = 2834;
    info.biYPelsPerMeter = 2834;
    vartelix::pack_bmp_file_header(file, t.data());
    vartelix::pack_bmp_info_header(info, t.data() + vartelix::kBmpFileHeaderSize);
    return t;
}

BYTE clamp_byte(int32_t v) { return BYTE(std::clamp<int32_t>(v, 0, 255)); }

// rgb holds red, green, blue per pixel in reading order.
template <size_t N>
void write_swatch(const char *file_name, int width, int height, const int32_t *rgb) {
    std::array<BYTE, N> file = header_template<N>(width, height);
    size_t row_size = ((size_t(width) * 24 + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        BYTE *row = file.data() + kHeaders + size_t(height - 1 - y) * row_size;  // bottom row first
        for (int x = 0; x < width; ++x) {
            const int32_t *p = rgb + 3 * (y * width + x);
            row[3 * x] = clamp_byte(p[2]);
            row[3 * x + 1] = clamp_byte(p[1]);
            row[3 * x + 2] = clamp_byte(p[0]);
        }
    }
    if (!vartelix::pictures::writable_file_name(file_name)) return;
    HANDLE h = CreateFileA(file_name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, 0);
    if (h == INVALID_HANDLE_VALUE) return;
    vartelix::AtExit close_file([&] { CloseHandle(h); });
    DWORD written = 0;
    WriteFile(h, file.data(), DWORD(N), &written, nullptr);
}

}  // namespace

extern "C" VX_API void VX_CALL MakeColor(const char *file_name, int32_t r, int32_t g, int32_t b) {
    vartelix::guarded([&] {
        const int32_t rgb[] = {r, g, b};
        write_swatch<58>(file_name, 1, 1, rgb);
    });
}

extern "C" VX_API void VX_CALL MakeColor2(const char *file_name, int32_t r1, int32_t g1,
                                          int32_t b1, int32_t r2, int32_t g2, int32_t b2) {
    vartelix::guarded([&] {
        const int32_t rgb[] = {r1, g1, b1, r2, g2, b2};
        write_swatch<62>(file_name, 1, 2, rgb);
    });
}

extern "C" VX_API void VX_CALL MakeColor4(const char *file_name, int32_t r1, int32_t g1,
                                          int32_t b1, int32_t r2, int32_t g2, int32_t b2,
                                          int32_t r3, int32_t g3, int32_t b3, int32_t r4,
                                          int32_t g4, int32_t b4) {
    vartelix::guarded([&] {
        const int32_t rgb[] = {r1, g1, b1, r2, g2, b2, r3, g3, b3, r4, g4, b4};
        write_swatch<70>(file_name, 2, 2, rgb);
    });
}
