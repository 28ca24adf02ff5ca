// The canvas as a BMP file: file header, info header, colour table and the
// pixel rows, bottom row first, at the canvas's own depth.
//
// The info block is built from the bitmap's description with room for the
// colour table; GetDIBits then fills the rows (and the table for depths up to
// 8) and the file header is taken from the block as the fetch left it. The
// rows go to the file straight from the fetch buffer in pieces of at most
// 65535 bytes. Any failure ends the save; the caller is told nothing.

#include <initializer_list>

#include "canvas/bmp_header.h"
#include "pictures/file_gate.h"
#include "canvas/canvas.h"
#include "canvas/export_boundary.h"

namespace vartelix {
namespace {

constexpr DWORD kPieceSize = 0xFFFF;

int file_depth(int planes_times_bits) {
    for (int depth : {1, 4, 8, 16, 24})
        if (planes_times_bits <= depth) return depth;
    return 32;
}

BITMAPINFO *build_bitmap_info(HBITMAP bitmap) {
    BITMAP bm{};
    if (GetObjectW(bitmap, sizeof(BITMAP), &bm) == 0) return nullptr;
    int depth = file_depth(bm.bmPlanes * bm.bmBitsPixel);
    DWORD colours = depth < 24 ? DWORD(1) << depth : 0;
    // Unsigned 64-bit products: no bitmap the platform accepts wraps here.
    uint64_t row_size = ((uint64_t(uint32_t(bm.bmWidth)) * uint64_t(depth) + 31) / 32) * 4;
    uint64_t image_size = row_size * uint64_t(uint32_t(bm.bmHeight));
    if (image_size > 0xFFFFFFFFull) return nullptr;
    auto *info = static_cast<BITMAPINFO *>(LocalAlloc(LPTR, sizeof(BITMAPINFOHEADER) + 4 * colours));
    if (!info) return nullptr;
    BITMAPINFOHEADER &h = info->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = bm.bmWidth;
    h.biHeight = bm.bmHeight;
    h.biPlanes = bm.bmPlanes;
    h.biBitCount = bm.bmBitsPixel;
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(image_size);
    h.biClrUsed = colours;
    return info;
}

void write_bitmap_file(HDC dc, void *pixels, HANDLE file, BITMAPINFO *info, HBITMAP bitmap) {
    BITMAPINFOHEADER &h = info->bmiHeader;
    if (GetDIBits(dc, bitmap, 0, UINT(h.biHeight), pixels, info, DIB_RGB_COLORS) == 0) return;

    const DWORD headers = DWORD(kBmpFileHeaderSize) + h.biSize + 4 * h.biClrUsed;
    BITMAPFILEHEADER file_header{};
    file_header.bfType = kBmpSignature;
    file_header.bfSize = headers + h.biSizeImage;
    file_header.bfOffBits = headers;
    BYTE header[kBmpFileHeaderSize];
    pack_bmp_file_header(file_header, header);

    DWORD written = 0;
    if (!WriteFile(file, header, DWORD(kBmpFileHeaderSize), &written, nullptr)) return;
    if (!WriteFile(file, info, h.biSize + 4 * h.biClrUsed, &written, nullptr)) return;
    const BYTE *at = static_cast<const BYTE *>(pixels);
    DWORD remaining = h.biSizeImage;
    while (remaining > kPieceSize) {
        if (!WriteFile(file, at, kPieceSize, &written, nullptr)) return;
        remaining -= kPieceSize;
        at += kPieceSize;
    }
    WriteFile(file, at, remaining, &written, nullptr);
}

}  // namespace

void save_canvas_bitmap(const char *file_name) {
    BITMAPINFO *info = build_bitmap_info(g_canvas.bitmap);
    if (!info) return;
    AtExit free_info([&] { LocalFree(info); });
    if (!vartelix::pictures::writable_file_name(file_name)) return;
    HANDLE file = CreateFileA(file_name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE) return;
    AtExit close_file([&] { CloseHandle(file); });
    void *pixels = GlobalAlloc(GMEM_FIXED, info->bmiHeader.biSizeImage);
    if (!pixels) return;
    AtExit free_pixels([&] { GlobalFree(pixels); });
    write_bitmap_file(g_canvas.dc, pixels, file, info, g_canvas.bitmap);
}

}  // namespace vartelix
