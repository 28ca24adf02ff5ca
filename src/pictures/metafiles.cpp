// Enhanced and Windows metafiles drawn into a box of the canvas.
//
// The picture plays in a fresh device context: nothing the metafile sets
// (pen, brush, mix mode, clip, mapping) reaches the canvas's own context,
// and the canvas's current tools, open path and clip play no part in the
// picture; only the canvas's clip bounds what of it comes back. Unclipped,
// the canvas's own bitmap goes into that context for the play, so a call
// costs its records and their pixels, not the canvas's size.
//
// A Windows metafile with the placeable header is read by hand: its 22-byte
// header, the METAHEADER behind it, and the 2 x mtSize bytes that size
// announces, made a metafile in memory. Without the key the file goes to the
// platform by name. Either way it is turned into an enhanced metafile, whose
// bounds the keep-aspect box uses.
#include "pictures/metafiles.h"

#include "canvas/canvas.h"
#include "canvas/export_boundary.h"
#include "canvas/wrapping.h"
#include "pictures/file_gate.h"
#include "vartelix.h"

using vartelix::g_canvas;

namespace vartelix::pictures {

namespace {

// Boxes and bounds at the ends of the range give a box, never undefined
// behaviour.
using vartelix::wrapping::add;
using vartelix::wrapping::mul;
using vartelix::wrapping::sub;
// Truncating division; the one quotient that does not fit wraps.
int32_t quot(int32_t a, int32_t b) { return b == -1 ? int32_t(0u - uint32_t(a)) : a / b; }

}  // namespace

bool fitted_box(const RECT &box, const RECT &bounds, bool keep_aspect, RECT &out) {
    out = box;
    if (!keep_aspect) return true;
    const int32_t w = sub(box.right, box.left), h = sub(box.bottom, box.top);
    const int32_t bw = sub(bounds.right, bounds.left), bh = sub(bounds.bottom, bounds.top);
    // Products first and truncating divisions, as the box has always been
    // worked out; only the divisions by zero are refused.
    if (bh == 0) return false;
    int32_t fw = quot(mul(bw, h), bh), fh = h;
    if (fw > w) {
        if (bw == 0) return false;
        fw = w;
        fh = quot(mul(bh, w), bw);
    }
    const int32_t dx = quot(sub(sub(box.right, fw), box.left), 2), dy = quot(sub(sub(box.bottom, fh), box.top), 2);
    const int32_t l = add(box.left, dx), t = add(box.top, dy);
    out = RECT{l, t, add(l, fw), add(t, fh)};
    return true;
}

namespace {

// Whether the canvas's context has a clip region.
bool canvas_is_clipped() {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) return true;
    AtExit delete_region([&] { DeleteObject(region); });
    return GetClipRgn(g_canvas.dc, region) != 0;
}

// Under a clip the picture plays unclipped on a copy of the whole canvas,
// and only the copy's pixels inside the clip come back: records that move
// the picture's own clip or flood-fill see the whole canvas, as they do
// when nothing is clipped.
void play_on_copy(HDC temp, HENHMETAFILE metafile, const RECT &target) {
    HBITMAP bitmap = CreateCompatibleBitmap(g_canvas.dc, g_canvas.width, g_canvas.height);
    AtExit delete_bitmap([&] { DeleteObject(bitmap); });
    HGDIOBJ previous = SelectObject(temp, bitmap);
    AtExit reselect([&] { SelectObject(temp, previous); });
    BitBlt(temp, 0, 0, g_canvas.width, g_canvas.height, g_canvas.dc, 0, 0, SRCCOPY);
    PlayEnhMetaFile(temp, metafile, &target);
    BitBlt(g_canvas.dc, 0, 0, g_canvas.width, g_canvas.height, temp, 0, 0, SRCCOPY);
}

void draw_fitted(HENHMETAFILE metafile, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 int32_t keep_aspect) {
    RECT bounds{0, 0, 0, 0};
    if (keep_aspect != 0) {
        const UINT size = GetEnhMetaFileHeader(metafile, 0, nullptr);
        if (size == 0) return;
        void *block = GlobalAlloc(GMEM_ZEROINIT, size);
        if (!block) return;
        AtExit free_block([&] { GlobalFree(block); });
        GetEnhMetaFileHeader(metafile, size, static_cast<ENHMETAHEADER *>(block));
        // Field by field: the header's rectangle type is not RECT everywhere.
        const auto &b = static_cast<ENHMETAHEADER *>(block)->rclBounds;
        bounds = RECT{b.left, b.top, b.right, b.bottom};
    }
    RECT target;
    if (!fitted_box(RECT{left, top, right, bottom}, bounds, keep_aspect != 0, target)) return;

    // Released in the reverse order of making, also when a step fails.
    HDC temp = CreateCompatibleDC(g_canvas.dc);
    if (!temp) return;
    AtExit delete_temp([&] { DeleteDC(temp); });
    if (canvas_is_clipped()) {
        play_on_copy(temp, metafile, target);
        return;
    }
    // The canvas's bitmap moves into the fresh context for the play and
    // back, which costs nothing whatever the canvas's size.
    HGDIOBJ canvas_bitmap = SelectObject(g_canvas.dc, g_canvas.previous_bitmap);
    if (!canvas_bitmap) return;
    AtExit give_back([&] { SelectObject(g_canvas.dc, canvas_bitmap); });
    HGDIOBJ previous = SelectObject(temp, canvas_bitmap);
    if (!previous) return;
    AtExit reselect([&] { SelectObject(temp, previous); });
    PlayEnhMetaFile(temp, metafile, &target);
}

uint32_t little_endian(const uint8_t *b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24); }

// The metafile of a placeable file, or 0; `read` tells whether the file gave
// what its header announced.
HMETAFILE read_placeable(HANDLE file, bool &read) {
    read = false;
    uint8_t header[22], meta[18];
    DWORD got = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    if (!ReadFile(file, header, sizeof header, &got, nullptr) || got != sizeof header) return 0;
    if (!ReadFile(file, meta, sizeof meta, &got, nullptr) || got != sizeof meta) return 0;
    const uint32_t size = 2u * little_endian(meta + 6);
    // The size is checked against what the file holds before anything is
    // allocated for it: an absurd size costs nothing.
    const DWORD file_size = GetFileSize(file, nullptr);
    if (file_size == INVALID_FILE_SIZE || file_size < 22 || size > file_size - 22) return 0;
    void *block = GlobalAlloc(GMEM_ZEROINIT, size);
    if (!block) return 0;
    AtExit free_block([&] { GlobalFree(block); });
    HMETAFILE metafile = 0;
    SetFilePointer(file, 22, nullptr, FILE_BEGIN);
    if (ReadFile(file, block, size, &got, nullptr) && got == size) {
        metafile = SetMetaFileBitsEx(size, static_cast<const BYTE *>(block));
        read = true;
    }
    return metafile;
}

}  // namespace
}  // namespace vartelix::pictures

using namespace vartelix::pictures;

extern "C" VX_API void VX_CALL ImageDrawEMF(const char *file_name, int32_t left, int32_t top, int32_t right,
                                            int32_t bottom, int32_t keep_aspect) {
    vartelix::guarded([&] {
        if (!g_canvas.active || !readable_picture_file(file_name, PictureKind::Emf)) return;
        HENHMETAFILE metafile = GetEnhMetaFileA(file_name);
        if (!metafile) return;
        vartelix::AtExit release([&] { DeleteEnhMetaFile(metafile); });
        draw_fitted(metafile, left, top, right, bottom, keep_aspect);
    });
}

extern "C" VX_API void VX_CALL ImageDrawWMF(const char *file_name, int32_t left, int32_t top, int32_t right,
                                            int32_t bottom, int32_t keep_aspect) {
    vartelix::guarded([&] {
        if (!g_canvas.active || !readable_picture_file(file_name, PictureKind::Wmf)) return;
        HANDLE file = CreateFileA(file_name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, 0);
        if (file == INVALID_HANDLE_VALUE) return;
        uint8_t key[4] = {0, 0, 0, 0};
        DWORD got = 0;
        HMETAFILE metafile = 0;
        {
            vartelix::AtExit close([&] { CloseHandle(file); });
            ReadFile(file, key, 4, &got, nullptr);
            if (little_endian(key) == 0x9AC6CDD7u) {
                bool read = false;
                metafile = read_placeable(file, read);
                if (!read) return;
            }
        }
        if (!metafile && little_endian(key) != 0x9AC6CDD7u) metafile = GetMetaFileA(file_name);
        if (!metafile) return;
        vartelix::AtExit release([&] { DeleteMetaFile(metafile); });
        const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
        if (size == 0) return;
        void *block = GlobalAlloc(GMEM_ZEROINIT, size);
        if (!block) return;
        vartelix::AtExit free_block([&] { GlobalFree(block); });
        if (!GetMetaFileBitsEx(metafile, size, block)) return;
        HENHMETAFILE enhanced = SetWinMetaFileBits(size, static_cast<const BYTE *>(block), 0, nullptr);
        if (!enhanced) return;
        vartelix::AtExit release_enhanced([&] { DeleteEnhMetaFile(enhanced); });
        draw_fitted(enhanced, left, top, right, bottom, keep_aspect);
    });
}
